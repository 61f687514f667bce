#pragma once
// Small helpers of the firmware pages' widgets.
#include "platform/win/qt_text.h"

class QLineEdit;
class QWidget;

namespace kav::cfgwin::firmware {

using win::Tr;

// A box that shows a value the user does not type.
QLineEdit* ReadOnlyBox(QWidget* parent);

// Shows the box's text in red (a file or controller that does not fit) or in the normal colour.
void SetRed(QLineEdit* box, bool red);

}  // namespace kav::cfgwin::firmware
