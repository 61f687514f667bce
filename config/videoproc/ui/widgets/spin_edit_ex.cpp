/*
 * Keeps cut, paste, drops and the minus sign out of a spin box. The inner line edit can receive
 * input directly, so the same test guards two places: keyPressEvent for the spin box and the event
 * filter for the line edit.
 */
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace kav::vp {

TRzSpinEditEx::TRzSpinEditEx(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->installEventFilter(this);
    setAcceptDrops(false);
    lineEdit()->setAcceptDrops(false);
}

bool TRzSpinEditEx::IsCutOrPaste(const QKeyEvent* event) {
    // Shift+Insert is tested by hand as well, so that it counts as a paste even where the
    // platform's key bindings do not list it.
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
           (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier));
}

void TRzSpinEditEx::keyPressEvent(QKeyEvent* event) {
    if (event->text() == QStringLiteral("-") || IsCutOrPaste(event)) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TRzSpinEditEx::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, without cut and paste.
    QMenu* menu = lineEdit()->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QStringLiteral("edit-cut") || name == QStringLiteral("edit-paste"))
            action->setEnabled(false);
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TRzSpinEditEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        // Accepting ShortcutOverride keeps the key from firing a shortcut elsewhere; it then
        // arrives as a KeyPress, which is swallowed here too.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsCutOrPaste(key) || key->text() == QStringLiteral("-")) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;  // the X11 selection paste
    }
    return QSpinBox::eventFilter(watched, event);
}

}  // namespace kav::vp
