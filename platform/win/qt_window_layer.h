#pragma once
// Moves a top-level widget's window into a stacking layer without making the window anew: a window
// that exists keeps its place, size, visibility and the windows embedded in it, and the window manager
// is told of the change at once; a window not made yet takes the layer when it is made.
#include "platform/win/window_layer.h"

class QWidget;

namespace kav::win {

void SetWindowLayer(QWidget& window, WindowLayer layer);

// Whether a click gives the window the keyboard focus (changed on the live window as the layer is).
void SetWindowTakesFocus(QWidget& window, bool value);

// The layer the widget's window flags put it in.
WindowLayer LayerOf(const QWidget& window);

}  // namespace kav::win
