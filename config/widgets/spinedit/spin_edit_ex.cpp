#include "config/widgets/spinedit/spin_edit_ex.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace kav::cfgui {

TRzSpinEditEx::TRzSpinEditEx(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->installEventFilter(this);
    setAcceptDrops(false);
    lineEdit()->setAcceptDrops(false);
}

bool TRzSpinEditEx::IsCutOrPaste(const QKeyEvent* event) {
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

namespace {

// An entry of the line edit's standard menu: by its object name where Qt gives one, else by its
// caption (Qt's own translation, the shortcut after a tab left out).
bool IsMenuEntry(const QAction* action, QLatin1StringView objectName, const char* caption) {
    if (action->objectName() == objectName) return true;
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    return !text.isEmpty() && text == QLineEdit::tr(caption);
}

}  // namespace

void TRzSpinEditEx::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, without cut and paste.
    QMenu* menu = lineEdit()->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (IsMenuEntry(action, QLatin1StringView("edit-cut"), "Cu&t") ||
            IsMenuEntry(action, QLatin1StringView("edit-paste"), "&Paste"))
            action->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TRzSpinEditEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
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

}  // namespace kav::cfgui
