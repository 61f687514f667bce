#pragma once
// The main window's texts as Qt strings.
#include <QString>

#include <string>

namespace kav::mainwindow {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace kav::mainwindow
