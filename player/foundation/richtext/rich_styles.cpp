/*
 * Rewrites the formats of a document in place before it is drawn: smoothing, wrapping, alignment,
 * font, colours for a picture and its mask, and turned characters for vertical text. The simpler
 * functions pass a small change to ChangeCharFormats or ChangeBlockFormats, which carry it through
 * the whole document, table cells included. The mask functions change a colour document and a mask
 * document differently, so the two must be separate objects. SetVerticalFontVariants turns
 * characters into pictures, which later font or text colour changes no longer reach, so such
 * changes belong before it.
 */
#include "player/foundation/richtext/rich_styles.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

#include "player/foundation/richtext/rich_document.h"

namespace kav::foundation {

namespace {

// Applies `change` to the format of every run of characters and to every paragraph's own character
// format (which empty paragraphs are laid out with). One edit of the document: laid out once after
// it, not again after every run (which cost the square of the runs of a paragraph).
void ChangeCharFormats(QTextDocument& doc, const std::function<void(QTextCharFormat&)>& change) {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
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
            // The first call drops the old selection, the second stretches a new one over the run,
            // since setCharFormat works on the selection.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Replaces the format instead of merging, so a property that `change` cleared is
            // really gone.
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

// Hands `change` a copy of each paragraph's full format and writes it back whole, so properties it
// does not touch keep their values. The single edit block puts off the new layout until the end.
void ChangeBlockFormats(QTextDocument& doc, const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// Pictures become white where they are opaque: in a mask a picture covers what it covers.
void WhitenImages(QTextDocument& doc) {
    ChangeCharFormats(doc, [&doc](QTextCharFormat& format) {
        if (!format.isImageFormat()) return;
        QTextImageFormat image = format.toImageFormat();
        const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        // A name that gives no picture keeps its format as it was.
        if (picture.isNull()) return;
        // ARGB32 is not premultiplied, so full white can stand beside any alpha: a pixel with
        // alpha 100 becomes 255, 255, 255, 100.
        QImage white = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < white.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(white.scanLine(y));
            for (int x = 0; x < white.width(); ++x)
                row[x] = qRgba(255, 255, 255, qAlpha(row[x]));
        }
        // A new name leaves the original picture in the document's resources untouched.
        const QString name = QStringLiteral("mask:") + image.name();
        doc.addResource(QTextDocument::ImageResource, QUrl(name), white);
        image.setName(name);
        // An image format keeps its values as properties of the base format, so nothing is lost in
        // assigning it back.
        format = image;
    });
}

// The style is tested because a brush that paints nothing still reports black as its colour. rgb()
// leaves alpha out, so translucent black counts as black.
bool IsBlack(const QBrush& brush) {
    return brush.style() != Qt::NoBrush && brush.color().rgb() == qRgb(0, 0, 0);
}

}  // namespace

void SetNonAntialiased(RichDocument& document) {
    QTextDocument& doc = document.document();
    // The default font is changed along with the runs, for text that takes its font from the
    // document.
    QFont font = doc.defaultFont();
    font.setStyleStrategy(QFont::NoAntialias);
    doc.setDefaultFont(font);
    ChangeCharFormats(doc, [](QTextCharFormat& format) { format.setFontStyleStrategy(QFont::NoAntialias); });
}

// Long lines then run past the page width, and FormatReportPages widens drawWidth to take them in.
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

// In the colour document a run's background turns black where it has one; in the mask all text
// becomes white on black. A red word on yellow ends up red on black in the first and white on
// black in the second. Cell backgrounds stay as they are in both, because ChangeCharFormats puts
// them back.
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

// Unlike the text variant, this drops white run backgrounds from the colour document and keeps
// other colours, and the mask's runs lose their backgrounds altogether. The mask's cells still
// have their own colours after this; PrepareTableMaskCells deals with those.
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

// Works on a table that opens the document, directly or after one empty paragraph, and returns
// without a change for other content. Coloured cells become white, black ones and those without a
// fill end up with no background, and the table border turns white.
void PrepareTableMaskCells(RichDocument& mask) {
    QTextDocument& doc = mask.document();
    auto first = doc.rootFrame()->begin();
    if (first.atEnd()) return;
    auto* table = qobject_cast<QTextTable*>(first.currentFrame());
    if (!table) {
        // A document that starts with a table has an empty paragraph before it.
        QTextBlock block = first.currentBlock();
        ++first;
        // The length of a block counts its paragraph separator, so an empty paragraph has length 1
        // and anything longer holds text.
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
            // Takes a merged cell once, at its top-left position.
            if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
            QTextCharFormat format = cell.format();
            // A yellow cell becomes white here, a black one loses its background. IsBlack ignores
            // the brush style's absence, hence the separate NoBrush test.
            if (format.background().style() != Qt::NoBrush && !IsBlack(format.background()))
                format.setBackground(Qt::white);
            else
                format.clearBackground();
            cell.setFormat(format);
        }
    }
}

// Both ends of a range belong to it, and a character outside all of them gives false. U+3042 falls
// in 0x3040 to 0x31FF and is upright; the letter A is not, nor is half-width U+FF71, which lies
// between the two full-width ranges.
bool StandsUprightInVerticalText(char32_t ch) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kUpright[] = {
        {0x1100, 0x11FF},   // hangul jamo
        {0x2E80, 0x303F},   // CJK radicals, punctuation
        {0x3040, 0x31FF},   // kana, bopomofo
        {0x3200, 0x4DBF},   // enclosed CJK, extension A
        {0x4E00, 0x9FFF},   // unified ideographs
        {0xA960, 0xA97F},   // hangul jamo extended
        {0xAC00, 0xD7AF},   // hangul syllables
        {0xF900, 0xFAFF},   // compatibility ideographs
        {0xFE30, 0xFE4F},   // compatibility forms
        {0xFF00, 0xFF60},   // full-width forms
        {0xFFE0, 0xFFE6},   // full-width signs
        {0x20000, 0x3FFFF}  // supplementary ideographs
    };
    for (const Range& range : kUpright)
        if (ch >= range.first && ch <= range.last) return true;
    return false;
}

// Replaces each upright character with a picture of itself turned a quarter to the left. It takes
// two passes: the first only collects positions, texts and formats, because inserting pictures
// would change the runs being walked.
void SetVerticalFontVariants(RichDocument& document) {
    QTextDocument& doc = document.document();
    struct Upright {
        int position;
        QString text;
        QTextCharFormat format;
    };
    std::vector<Upright> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat()) continue;
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size();) {
                // QString holds UTF-16, so a character above U+FFFF takes two units, which are
                // joined before the test and stored together. A lone surrogate is tested by its
                // own value, falls in no range and stays as text.
                const bool pair =
                    text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                const char32_t ch = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
                const qsizetype length = pair ? 2 : 1;
                // Document positions count UTF-16 units too, so the index in the run can be added
                // directly.
                if (StandsUprightInVerticalText(ch))
                    found.push_back({fragment.position() + static_cast<int>(i), text.mid(i, length),
                                     fragment.charFormat()});
                i += length;
            }
        }
    }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    int serial = 0;
    // From the end, so that earlier positions stay valid.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        QFont font = it->format.font();
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetrics metrics(font);
        // At least one pixel each way, since a character without an advance would give a null
        // image that cannot be painted on.
        const int advance = std::max(1, metrics.horizontalAdvance(it->text));
        QImage glyph(advance, std::max(1, metrics.height()), QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is read for turning.
            QPainter painter(&glyph);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            // The colour is fixed in the pixels here; text without one gets black, as DrawPage
            // would give it.
            painter.setPen(it->format.hasProperty(QTextFormat::ForegroundBrush)
                               ? it->format.foreground().color()
                               : QColor(Qt::black));
            // drawText places the baseline, so going down by the ascent puts the top of the line
            // at row 0.
            painter.drawText(QPoint(0, metrics.ascent()), it->text);
        }
        // A negative angle turns counterclockwise, and the sides swap: 20 wide and 24 high becomes
        // 24 by 20. A clockwise quarter turn of the finished line stands the character upright
        // again.
        const QImage turned = glyph.transformed(QTransform().rotate(-90));
        const QString name = QStringLiteral("vglyph:%1").arg(++serial);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), turned);
        QTextImageFormat image;
        // Merged first, so that the name and size set below are the ones that hold.
        image.merge(it->format);
        image.setName(name);
        image.setWidth(turned.width());
        image.setHeight(turned.height());
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + static_cast<int>(it->text.size()), QTextCursor::KeepAnchor);
        // Replaces the selected character. The picture takes one position even where a surrogate
        // pair took two.
        cursor.insertImage(image);
    }
    cursor.endEditBlock();
}

// Text with no colour counts as dark because DrawPage draws it in black. The test is for exact
// black: 0, 0, 0 turns white, while 1, 1, 1 keeps its colour.
void WhitenDarkTextStyles(RichDocument& document) {
    ChangeCharFormats(document.document(), [](QTextCharFormat& format) {
        if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush ||
            format.foreground().color().rgb() == qRgb(0, 0, 0))
            format.setForeground(Qt::white);
    });
}

}  // namespace kav::foundation
