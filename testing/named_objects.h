#pragma once
// A window's widgets, actions and timers as a user (or an accessibility tool) finds them: by their
// object names in the window's object tree. A name that several objects of the kind share is a
// test failure, as the caller could not tell which one it got.
#include <gtest/gtest.h>

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>

#include <string>
#include <string_view>

namespace kav::testing {

// The one object of type T named `name` among the descendants of `root`; null when there is none.
template <typename T>
T* Named(const QObject& root, std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const QList<T*> found = root.findChildren<T*>(text);
    if (found.size() > 1) ADD_FAILURE() << found.size() << " objects are named " << std::string(name);
    return found.isEmpty() ? nullptr : found.front();
}

// A menu item by its name: an action of that name, or the item that opens the sub-menu of that name.
inline QAction* NamedMenuItem(const QObject& root, std::string_view name) {
    if (QAction* action = Named<QAction>(root, name)) return action;
    if (const QMenu* menu = Named<QMenu>(root, name)) return menu->menuAction();
    return nullptr;
}

}  // namespace kav::testing
