#pragma once
// The action of a menu item found by its text, in submenus too: how a test reaches the canvas menu's
// items as the user sees them. Header only.
#include <QAction>
#include <QMenu>
#include <QString>

namespace kav::vp::testing {

inline QAction* FindMenuAction(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu() != nullptr)
            if (QAction* inner = FindMenuAction(*action->menu(), text)) return inner;
    }
    return nullptr;
}

}  // namespace kav::vp::testing
