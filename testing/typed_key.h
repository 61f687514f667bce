#pragma once
// Types one key as a keyboard sends it, for letters of any script. Needs Qt6::Test.
#include <QApplication>
#include <QChar>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kav::testing {

// Presses and releases `key` on `target`. QTest types only ASCII keys; another letter (a Cyrillic
// capital's code as `key`) goes as the events a keyboard of its script sends, with its small letter as text.
inline void TypeKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (key < 0x80) {
        QTest::keyClick(target, key, modifiers);
        return;
    }
    const QString text(QChar(static_cast<char16_t>(key)).toLower());
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace kav::testing
