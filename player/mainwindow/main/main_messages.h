#pragma once
// Window messages the main window receives that no other module names. The others keep the name their
// sender gives them: kMsgBusyVisible (2034), kav::render::kMsgRefreshPlayButtons (2061),
// kav::render::kMsgMonitorFreed (4033) and kMsgMonitorClosed (4035), kav::foundation::WM_MUSIC_PIECE_ENDED
// (4030), the gigabit output's and the link state's messages.
#include <cstdint>

namespace kav::mainwindow {

// The link check finished.
inline constexpr uint32_t kMsgLinkChecked = 2033;
// Play after a start with the play-start marker.
inline constexpr uint32_t kMsgPlayAppStart = 2040;
// A play window's pop-up menu asks for the split-screen dialog; wParam = screen index.
inline constexpr uint32_t kMsgSplitScreen = 2062;
// Raise a play window; wParam = the play window's screen index.
inline constexpr uint32_t kMsgRaisePlayWindow = 2068;
// Copy data from another process: accepted and ignored.
inline constexpr uint32_t kMsgCopyData = 74;

}  // namespace kav::mainwindow
