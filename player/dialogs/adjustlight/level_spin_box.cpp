#include "player/dialogs/adjustlight/level_spin_box.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kav::dialogs {
namespace {

// The most digits a level may be typed with: enough to type a number beyond the range.
constexpr int kMaxDigits = 4;

bool AllDigits(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxDigits) return false;
    for (const QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

int TLevelSpinBox::TypedValue() const {
    if (hasAcceptableInput()) return value();
    const QString text = cleanText().trimmed();
    return AllDigits(text) ? text.toInt() : -1;
}

QValidator::State TLevelSpinBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid) return state;
    return AllDigits(input.trimmed()) ? QValidator::Intermediate : state;
}

bool TLevelSpinBox::OutOfRange() const {
    const QString text = cleanText().trimmed();
    if (!AllDigits(text)) return false;
    const int typed = text.toInt();
    return typed < minimum() || typed > maximum();
}

void TLevelSpinBox::focusOutEvent(QFocusEvent* event) {
    // The text stays as typed for the check; the base would put the last valid value back.
    if (OutOfRange()) {
        QWidget::focusOutEvent(event);
        return;
    }
    QSpinBox::focusOutEvent(event);
}

void TLevelSpinBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OutOfRange()) {
        event->ignore();  // to the dialog's default button, whose check names the range
        return;
    }
    QSpinBox::keyPressEvent(event);
}

}  // namespace kav::dialogs
