#include "player/foundation/richtext/rich_styles.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <functional>

#include "player/foundation/richtext/rich_document.h"

namespace kav::foundation {

namespace {

// Applies `change` to the format of every run of characters and to every paragraph's own character
// format (which empty paragraphs are laid out with).
void ChangeCharFormats(QTextDocument& doc, const std::function<void(QTextCharFormat&)>& change) {
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextCharFormat blockFormat = block.charFormat();
        change(blockFormat);
        // The first paragraph of a table cell carries the cell's own format (its colour) in the
        // same place: that stays as it is.
        if (const QTextTable* table = cursor.currentTable();
            table && table->cellAt(block.position()).firstPosition() == block.position()) {
            const QTextCharFormat cellFormat = block.charFormat();
            if (cellFormat.hasProperty(QTextFormat::BackgroundBrush))
                blockFormat.setBackground(cellFormat.background());
            else
                blockFormat.clearBackground();
        }
        cursor.setBlockCharFormat(blockFormat);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QTextCharFormat format = fragment.charFormat();
            change(format);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void ChangeBlockFormats(QTextDocument& doc, const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// Pictures become white where they are opaque: in a mask a picture covers what it covers.
void WhitenImages(QTextDocument& doc) {
    ChangeCharFormats(doc, [&doc](QTextCharFormat& format) {
        if (!format.isImageFormat()) return;
        QTextImageFormat image = format.toImageFormat();
        const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        if (picture.isNull()) return;
        QImage white = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < white.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(white.scanLine(y));
            for (int x = 0; x < white.width(); ++x)
                row[x] = qRgba(255, 255, 255, qAlpha(row[x]));
        }
        const QString name = QStringLiteral("mask:") + image.name();
        doc.addResource(QTextDocument::ImageResource, QUrl(name), white);
        image.setName(name);
        format = image;
    });
}

bool IsBlack(const QBrush& brush) {
    return brush.style() != Qt::NoBrush && brush.color().rgb() == qRgb(0, 0, 0);
}

}  // namespace

void SetNonAntialiased(RichDocument& document) {
    QTextDocument& doc = document.document();
    QFont font = doc.defaultFont();
    font.setStyleStrategy(QFont::NoAntialias);
    doc.setDefaultFont(font);
    ChangeCharFormats(doc, [](QTextCharFormat& format) { format.setFontStyleStrategy(QFont::NoAntialias); });
}

void SetParagraphsNoWrap(RichDocument& document) {
    ChangeBlockFormats(document.document(),
                       [](QTextBlockFormat& format) { format.setNonBreakableLines(true); });
}

void SetParagraphAlignment(RichDocument& document, Qt::Alignment alignment) {
    ChangeBlockFormats(document.document(),
                       [alignment](QTextBlockFormat& format) { format.setAlignment(alignment); });
}

void SetFontFamily(RichDocument& document, const QString& family) {
    ChangeCharFormats(document.document(),
                      [&family](QTextCharFormat& format) { format.setFontFamilies({family}); });
}

void PrepareTextMaskStyles(RichDocument& colour, RichDocument& mask) {
    ChangeCharFormats(colour.document(), [](QTextCharFormat& format) {
        if (format.hasProperty(QTextFormat::BackgroundBrush)) format.setBackground(Qt::black);
    });
    ChangeCharFormats(mask.document(), [](QTextCharFormat& format) {
        format.setForeground(Qt::white);
        format.setBackground(Qt::black);
    });
    WhitenImages(mask.document());
}

void PrepareTableMaskStyles(RichDocument& colour, RichDocument& mask) {
    ChangeCharFormats(colour.document(), [](QTextCharFormat& format) {
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush &&
            format.background().color().rgb() == qRgb(255, 255, 255))
            format.clearBackground();
    });
    ChangeCharFormats(mask.document(), [](QTextCharFormat& format) {
        format.setForeground(Qt::white);
        format.clearBackground();
    });
    WhitenImages(mask.document());
}

void PrepareTableMaskCells(RichDocument& mask) {
    QTextDocument& doc = mask.document();
    auto first = doc.rootFrame()->begin();
    if (first.atEnd()) return;
    auto* table = qobject_cast<QTextTable*>(first.currentFrame());
    if (!table) {
        // A document that starts with a table has an empty paragraph before it.
        QTextBlock block = first.currentBlock();
        ++first;
        if (block.length() > 1 || first.atEnd()) return;
        table = qobject_cast<QTextTable*>(first.currentFrame());
        if (!table) return;
    }
    QTextTableFormat tableFormat = table->format();
    tableFormat.setBorderBrush(Qt::white);
    table->setFormat(tableFormat);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
            QTextCharFormat format = cell.format();
            if (format.background().style() != Qt::NoBrush && !IsBlack(format.background()))
                format.setBackground(Qt::white);
            else
                format.clearBackground();
            cell.setFormat(format);
        }
    }
}

void WhitenDarkTextStyles(RichDocument& document) {
    ChangeCharFormats(document.document(), [](QTextCharFormat& format) {
        if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush ||
            format.foreground().color().rgb() == qRgb(0, 0, 0))
            format.setForeground(Qt::white);
    });
}

}  // namespace kav::foundation
