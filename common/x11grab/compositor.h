#pragma once
// Whether a compositing manager blends see-through windows with the desktop of an X display. Without
// one a see-through window shows its own pixels (nearly transparent black shows as black), so a program
// that means to let the desktop show through must show it itself.
#include <string>

namespace kav::common {

// True when the display's default screen has a compositing manager (the owner of its "_NET_WM_CM_S<n>"
// selection); false when it has none or when `display` (the DISPLAY variable when empty) cannot be
// reached.
bool X11CompositorRunning(const std::string& display = {});

}  // namespace kav::common
