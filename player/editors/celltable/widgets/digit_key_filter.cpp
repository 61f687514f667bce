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

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Cursor movement and selection keys carry no text; they move within the box.
        const bool navigation = key->text().isEmpty() && key->key() != Qt::Key_Backspace &&
                                key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter;
        if (!navigation && !PassesDigitFilter(key->key(), key->text(), extra_)) return true;
        if (key->matches(QKeySequence::Paste)) return true;
    } else if (event->type() == QEvent::KeyRelease && onRelease_) {
        const bool handled = QObject::eventFilter(watched, event);
        onRelease_();
        return handled;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kav::editors::celltable
