#pragma once
// The statistics flag shared by every renderer, and the host form's keyboard commands.
#include <atomic>

#include "platform/win/messages.h"

namespace kav::render {

// On: the frame passes draw the frame-rate line. Off at start.
std::atomic<bool>& StatisticsFlag();

inline constexpr int kKeyF = 70;
inline constexpr int kKeyP = 80;

// Ctrl+F toggles the statistics flag; Ctrl+P posts the capture message to the renderer's message
// window. Returns true when the key was one of them.
bool hostformkeydown(int key, bool control, kav::win::WindowHandle rendererWindow);

}  // namespace kav::render
