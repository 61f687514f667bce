#pragma once
// Rules the text page editors share: the font size box, the page box, text colour, paste from other
// programs and the trailing empty paragraphs dropped on close.
#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>

class QTextCursor;
class QTextDocument;

namespace kav::editors::textedit {

// A size confirmed by a click in the list or Enter: 10 for a non-number, 12 outside 7-200.
int32_t FontSizeConfirmed(const QString& text);
// A size left in the box: 12 for a non-number, else the number as it stands.
int32_t FontSizeLeft(const QString& text);

// The page box's text after a change: "1" for a blank or a number outside 1..pageCount, else the
// number in decimal.
QString NormalisePageBox(const QString& text, int32_t pageCount);

// The change a text colour makes: the colour, with no text background (white for black text, so
// that it shows in the black editor).
QTextCharFormat TextColourFormat(QColor colour);

// Applies `change` to the selection, or to the text typed next at the cursor.
void MergeFormat(QTextCursor& cursor, const QTextCharFormat& change);

// Plain text from another program: inserted at the cursor in the current format when it is not
// blank after trimming; false when nothing was inserted. With `oneLine` line breaks are dropped.
bool PastePlainText(QTextCursor& cursor, const QString& text, bool oneLine = false);

// Deletes empty paragraphs at the end of the document (never the first).
void TrimTrailingEmptyParagraphs(QTextDocument& document);

}  // namespace kav::editors::textedit
