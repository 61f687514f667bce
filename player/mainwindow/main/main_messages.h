#pragma once
// Window messages the main window receives that no other module names.
#include <cstdint>

namespace kav::mainwindow {

// The link check finished.
inline constexpr uint32_t kMsgLinkChecked = 2033;
// The busy indicator became visible; wParam names the operation to continue with.
inline constexpr uint32_t kMsgBusyShown = 2034;
// Play after a start with the play-start marker.
inline constexpr uint32_t kMsgPlayAppStart = 2040;
// A play window's pop-up menu asks for the split-screen dialog; wParam = screen index.
inline constexpr uint32_t kMsgSplitScreen = 2062;
// Raise a play window; wParam = the play window's screen index.
inline constexpr uint32_t kMsgRaisePlayWindow = 2068;
// Copy data from another process: accepted and ignored.
inline constexpr uint32_t kMsgCopyData = 74;

}  // namespace kav::mainwindow
