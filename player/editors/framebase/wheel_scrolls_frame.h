#pragma once
// The mouse wheel over a property frame scrolls the frame: a combo or spin box that the pointer
// passes over while the operator scrolls keeps its value and hands the wheel on to the scroll area.
// A box takes the wheel once the operator has clicked or tabbed into it.
class QWidget;

namespace kav::editors::framebase {

// Applies to every combo and spin box under `root` that exists when it is called (GUI thread).
void LeaveWheelToScrolling(QWidget* root);

}  // namespace kav::editors::framebase
