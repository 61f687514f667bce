#include "player/editors/textedit/editing_rules.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kav::editors::textedit {

int32_t FontSizeConfirmed(const QString& text) {
    bool ok = false;
    int32_t size = text.trimmed().toInt(&ok);
    if (!ok) size = 10;
    if (size > 200 || size < 7) size = 12;
    return size;
}

int32_t FontSizeLeft(const QString& text) {
    bool ok = false;
    const int32_t size = text.trimmed().toInt(&ok);
    return ok ? size : 12;
}

QString NormalisePageBox(const QString& text, int32_t pageCount) {
    bool ok = false;
    const int32_t page = text.trimmed().toInt(&ok);
    if (!ok || page < 1 || page > pageCount) return QStringLiteral("1");
    return QString::number(page);
}

QTextCharFormat TextColourFormat(QColor colour) {
    QTextCharFormat change;
    change.setForeground(colour);
    if (colour == Qt::black)
        change.setBackground(Qt::white);
    else
        change.setBackground(Qt::NoBrush);
    return change;
}

void MergeFormat(QTextCursor& cursor, const QTextCharFormat& change) {
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(change);
        return;
    }
    // No selection: the format of the text typed next at this cursor.
    QTextCharFormat next = cursor.charFormat();
    next.merge(change);
    cursor.setCharFormat(next);
}

bool PastePlainText(QTextCursor& cursor, const QString& text, bool oneLine) {
    if (text.trimmed().isEmpty()) return false;
    QString plain = text;
    if (oneLine) plain.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar::ParagraphSeparator);
    cursor.insertText(plain, cursor.charFormat());
    return true;
}

void TrimTrailingEmptyParagraphs(QTextDocument& document) {
    while (document.blockCount() > 1) {
        const QTextBlock last = document.lastBlock();
        if (!last.text().isEmpty()) break;  // a picture counts as text (U+FFFC)
        QTextCursor cursor(&document);
        cursor.setPosition(last.previous().position() + last.previous().length() - 1);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

}  // namespace kav::editors::textedit
