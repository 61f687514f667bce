/*
 * Turns the key presses, edits and focus changes of the row's line edits into calls on row_ and
 * carries out the answers. A key press in an octet passes through eventFilter first, which asks
 * KeyDown about Enter and the arrows and KeyPress about characters. An edit that gets through
 * raises textEdited, and OnEdited puts the new text to Changed. Apart from a commit, the
 * OctetAction that comes back goes to Apply, which changes text, caret and focus. Moving the focus
 * leads back to eventFilter as a FocusOut, which queues the commit call.
 */
#include "config/videoproc/ui/widgets/octet_row_edit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace kav::vp {

OctetRowEdit::OctetRowEdit(OctetRowKind kind, const QString& objectPrefix, QWidget* parent)
    : QWidget(parent), row_(kind) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int width = kind == OctetRowKind::IPv4 ? 36 : 30;
    for (int i = 0; i < row_.Count(); ++i) {
        if (i > 0) {
            auto* separator = new QLineEdit(QString(QChar(row_.Separator())), this);
            separator->setReadOnly(true);
            separator->setEnabled(false);
            separator->setFocusPolicy(Qt::NoFocus);
            separator->setAlignment(Qt::AlignCenter);
            separator->setFixedWidth(12);
            separator->setFrame(false);
            separators_.push_back(separator);
            layout->addWidget(separator);
        }
        auto* octet = new QLineEdit(this);
        octet->setObjectName(objectPrefix + QString::number(i + 1));
        octet->setMaxLength(static_cast<int>(row_.MaxLength()));
        octet->setAlignment(Qt::AlignCenter);
        octet->setFixedWidth(width);
        // Only the first octet is reached with Tab; the others with the keys of the row.
        octet->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        octet->installEventFilter(this);
        // textEdited comes from the user's typing, pasting and deleting, not from setText, so the
        // corrections Apply makes do not come back to OnEdited.
        connect(octet, &QLineEdit::textEdited, this, [this, i] { OnEdited(i); });
        octets_.push_back(octet);
        layout->addWidget(octet);
    }
    layout->addStretch();
}

std::vector<std::string> OctetRowEdit::Texts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* octet : octets_)
        texts.push_back(octet->text().toStdString());
    return texts;
}

void OctetRowEdit::SetTexts(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < octets_.size(); ++i) {
        const QSignalBlocker block(octets_[i]);
        // Missing texts empty their octets and surplus ones are ignored: {"10", "1"} in an IPv4
        // row clears the last two.
        octets_[i]->setText(i < texts.size() ? QString::fromStdString(texts[i]) : QString());
    }
}

void OctetRowEdit::FocusOctet(int octet, bool selectAll) {
    QLineEdit* edit = Octet(octet);
    edit->setFocus(Qt::OtherFocusReason);
    if (selectAll) {
        edit->selectAll();
    } else {
        edit->deselect();
        edit->setCursorPosition(static_cast<int>(row_.MaxLength()));
    }
}

bool OctetRowEdit::HasFocusInside() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    // Tested after the null check, so a row without a companion, where companion_ is null, never
    // matches here.
    if (focus == companion_) return true;
    return IndexOf(const_cast<QWidget*>(focus)) >= 0;
}

int OctetRowEdit::IndexOf(QObject* object) const {
    for (std::size_t i = 0; i < octets_.size(); ++i)
        if (octets_[i] == object) return static_cast<int>(i);
    return -1;
}

// The order matters: the text goes in first, so that the caret's end position is measured on the
// corrected text, and the focus moves last, when this octet is finished.
void OctetRowEdit::Apply(int octet, const OctetAction& action) {
    QLineEdit* edit = Octet(octet);
    if (action.text) {
        const QSignalBlocker block(edit);
        edit->setText(QString::fromStdString(*action.text));
    }
    if (action.caretToEnd) {
        edit->setCursorPosition(edit->text().size());
        edit->setFocus(Qt::OtherFocusReason);
    }
    if (action.clearSelection) {
        const int caret = edit->cursorPosition();
        edit->deselect();
        edit->setCursorPosition(caret);
    }
    if (action.focus >= 0) FocusOctet(action.focus, action.focusSelectAll);
}

void OctetRowEdit::OnEdited(int octet) {
    QLineEdit* edit = Octet(octet);
    Apply(octet,
          row_.Changed(octet, edit->text().toStdString(), static_cast<std::size_t>(edit->cursorPosition())));
}

bool OctetRowEdit::eventFilter(QObject* watched, QEvent* event) {
    const int octet = IndexOf(watched);
    if (octet < 0) return QWidget::eventFilter(watched, event);
    QLineEdit* edit = Octet(octet);
    // With a selection the caret counts as its left end: "12" wholly selected gives 0, although
    // the cursor may stand at 2.
    const auto caret =
        static_cast<std::size_t>(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    const std::string text = edit->text().toStdString();
    if (event->type() == QEvent::FocusOut) {
        // Qt has already moved the focus: whether it stayed in the row is known now; the commit (and a
        // warning box) runs once the focus change is over.
        const bool inside = HasFocusInside();
        // The timer is bound to this, so a row destroyed in the meantime gets no call, and a row
        // hidden by then reports nothing.
        QTimer::singleShot(0, this, [this, inside] {
            if (onCommit && isVisible()) onCommit(true, inside);
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    OctetKey nav = OctetKey::Other;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) nav = OctetKey::Enter;
    if (key->key() == Qt::Key_Left) nav = OctetKey::Left;
    if (key->key() == Qt::Key_Right) nav = OctetKey::Right;
    if (nav != OctetKey::Other) {
        const OctetAction action = row_.KeyDown(octet, nav, text, caret);
        if (action.commit) {
            // Enter is swallowed here, so it does not travel on to the dialog and press its
            // default button.
            if (onCommit) onCommit(false, true);
            return true;
        }
        Apply(octet, action);
        // Swallowed only when the row acted; otherwise the line edit moves its own caret, as for
        // Left in the middle of a text.
        return action.focus >= 0 || action.clearSelection;
    }
    // These keep their usual effect. They must be sorted out before the character test, since Tab,
    // Escape and Ctrl+V can carry control characters as text; what a paste puts in is checked
    // afterwards by OnEdited.
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::SelectAll) ||
        key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Escape)
        return false;
    // Stays 0 for a key whose text is not a single ASCII character, such as "é"; KeyPress is still
    // asked about it.
    char c = 0;
    if (key->key() == Qt::Key_Backspace) {
        c = '\b';
    } else if (key->text().size() == 1 && key->text()[0].unicode() < 128) {
        c = static_cast<char>(key->text()[0].unicode());
    } else if (key->text().isEmpty()) {
        return false;  // modifiers and other keys without a character
    }
    const OctetAction action = row_.KeyPress(octet, c, text, caret, edit->hasSelectedText());
    Apply(octet, action);
    return action.discard;
}

}  // namespace kav::vp
