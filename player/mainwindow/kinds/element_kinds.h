#pragma once
// Registers every element kind with the program's element factory, so that projects and new areas
// can create elements of any type string.

namespace kav::mainwindow {

// Safe to call more than once (a kind registered again replaces itself).
void RegisterElementKinds();

}  // namespace kav::mainwindow
