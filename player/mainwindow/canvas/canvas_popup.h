#pragma once
// The canvas popup menu of a play window as a Qt menu: built from the canvas's item list (captions,
// separators, submenus, greyed and checked items) and shown at a desktop point.
#include <cstdint>
#include <optional>
#include <vector>

#include <QPoint>

#include "player/render/canvas/canvas_menu.h"

class QMenu;

namespace kav::mainwindow {

// Fills `menu` with the items; each command action carries its id as data.
void BuildCanvasMenu(QMenu& menu, const std::vector<kav::render::canvas::CanvasMenuItem>& items);

// Shows the menu modally at `at` and answers the chosen command id.
std::optional<int32_t> ExecCanvasMenu(const std::vector<kav::render::canvas::CanvasMenuItem>& items,
                                      QPoint at);

}  // namespace kav::mainwindow
