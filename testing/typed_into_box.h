#pragma once
// Types into a date or time box as an operator does: a mouse click on a character of its text, then
// the keys, which go where the click put the focus. Needs Qt6::Test.
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace kav::testing {

// Clicks the left half of character `pos` of the box's text (the caret lands before it) and types
// `keys`, then Enter when `enter`.
inline void TypeIntoBox(QDateTimeEdit* box, int pos, const QString& keys, bool enter = false) {
    auto* line = box->findChild<QLineEdit*>();
    if (!line) return;
    const QRect caret = [&] {
        const QSignalBlocker quiet(line);  // the box does not follow this caret
        const int kept = line->cursorPosition();
        line->setCursorPosition(pos);
        const QRect at = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        line->setCursorPosition(kept);
        return at;
    }();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(caret.center().x() + 2, line->height() / 2));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus ? focus : box, keys);
    if (enter) QTest::keyClick(focus ? focus : box, Qt::Key_Enter);
}

}  // namespace kav::testing
