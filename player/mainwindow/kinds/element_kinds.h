#pragma once
// Registers every element kind with the program's element factory, so that projects and new areas
// can create elements of any type string; and the kinds' add-area menu items.
#include <vector>

#include "player/kinds/registry/add_area_items.h"

namespace kav::mainwindow {

// Safe to call more than once (a kind registered again replaces itself).
void RegisterElementKinds();

// The add-area items of the Edit menu and the program tree's pop-up menu, in the kinds' table order.
const std::vector<kav::kinds::AddAreaItem>& ProgramAddAreaItems();
// The add-area items with a button on the editing tool bar, in the bar's order.
const std::vector<kav::kinds::AddAreaItem>& ProgramAddAreaButtons();

}  // namespace kav::mainwindow
