#include "player/editors/celltable/widgets/digit_key_filter.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace kav::editors::celltable {

bool PassesDigitFilter(int key, const QString& text, const std::vector<int>& extra) {
    if (key == Qt::Key_Backspace) return true;
    if (std::find(extra.begin(), extra.end(), key) != extra.end()) return true;
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

DigitKeyFilter::DigitKeyFilter(QWidget* box, std::vector<int> extra, std::function<void()> onRelease)
    : QObject(box), extra_(std::move(extra)), onRelease_(std::move(onRelease)) {
    box->installEventFilter(this);
}

namespace {

// Keys that type no character: cursor movement and selection carry no text, while Tab, Escape,
// Delete and the Ctrl shortcuts (select all, copy, undo) carry a control character. They belong to
// the box or its dialog; Backspace, Return and Enter stay with the filter.
bool TypesNoCharacter(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return false;
    const QString text = key.text();
    if (text.isEmpty() || key.modifiers().testFlag(Qt::ControlModifier)) return true;
    const char16_t code = text[0].unicode();
    return text.size() == 1 && (code < 0x20 || code == 0x7f);
}

}  // namespace

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!TypesNoCharacter(*key) && !PassesDigitFilter(key->key(), key->text(), extra_)) return true;
        if (key->matches(QKeySequence::Paste)) return true;
    } else if (event->type() == QEvent::KeyRelease && onRelease_) {
        const bool handled = QObject::eventFilter(watched, event);
        onRelease_();
        return handled;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kav::editors::celltable
