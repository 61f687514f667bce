#pragma once
// The message numbers a play window receives beside the standard ones (WM_COMMAND, a canvas menu
// choice), under one name each.
#include <cstdint>

namespace kav::foundation {

// The canvas hands an area's picture to the play window (wParam the area, lParam the picture).
inline constexpr uint32_t kMsgAreaBitmap = 2029;
// Program change request: while it stands the frame pass shows only the notification banner.
inline constexpr uint32_t kMsgPlayWindowChangeProgram = 2045;
// The notification banner finished its passes (posted by its watcher): the banner is stopped and freed.
inline constexpr uint32_t kMsgPlayWindowNotificationDone = 5025;

}  // namespace kav::foundation
