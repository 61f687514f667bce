/*
 * Turns the canvas's item list into a QMenu, recursing for submenus, and runs it; the command id
 * travels in the action's data from building to the answer.
 */
#include "player/mainwindow/canvas/canvas_popup.h"

#include <QAction>
#include <QMenu>

namespace kav::mainwindow {

using kav::render::canvas::CanvasMenuItem;

void BuildCanvasMenu(QMenu& menu, const std::vector<CanvasMenuItem>& items) {
    for (const CanvasMenuItem& item : items) {
        // Tested first, so the id and children of an item without a caption are ignored.
        if (item.caption.empty()) {
            menu.addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(item.caption);
        if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(caption);
            sub->setEnabled(item.enabled);
            BuildCanvasMenu(*sub, item.children);
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setData(item.id);
        action->setEnabled(item.enabled);
        // Has to come before setChecked, which has no effect on an action that is not checkable.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
}

std::optional<int32_t> ExecCanvasMenu(const std::vector<CanvasMenuItem>& items, QPoint at) {
    QMenu menu;
    BuildCanvasMenu(menu, items);
    const QAction* chosen = menu.exec(at);
    // The result is null when the menu is dismissed; an action without data has no id to answer.
    if (!chosen || !chosen->data().isValid()) return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace kav::mainwindow
