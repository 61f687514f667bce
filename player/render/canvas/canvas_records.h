#pragma once
// The records and message numbers with which the edit canvas of a screen tells the main window what
// the operator selected, moved or chose in the canvas menu.
#include <cstdint>

#include "platform/win/messages.h"

namespace kav::render::canvas {

// Sent to the main window, lParam the record below, wParam 0.
inline constexpr uint32_t kMsgAreaSelect = 42769;
inline constexpr uint32_t kMsgAreaRect = 42770;
// Posted to the main window: wParam 0 brings the selected area to the front, 1 sends it to the back.
inline constexpr uint32_t kMsgAreaLayer = 42773;
// Sent to the main window, wParam the renderer's window: a click into a screen that is not in edit mode.
inline constexpr uint32_t kMsgShowScreenPage = 42774;
// Posted to the main window, wParam the screen index: open that screen's split settings.
inline constexpr uint32_t kMsgSplitSettings = 2062;
// Accepted by the play window procedure.
inline constexpr uint32_t kMsgAreaBitmap = 2029;

enum class SelectLevel : int32_t { Screen = 0, Program = 1, Area = 2 };

// Message 42769. `PlayWnd` names the screen: the renderer's message window handle.
struct TAreaSelectMsg {
    char16_t SelText[256] = {};  // the program's unique id at program level, else empty
    int32_t SelLevel = 0;
    kav::win::WindowHandle PlayWnd = 0;
    int32_t AreaIndex = -1;
};

// Message 42770: an area's new rectangle; right and bottom are exclusive.
struct TAreaRectMsg {
    kav::win::WindowHandle PlayWnd = 0;
    int32_t AreaIndex = 0;
    uint8_t SizeChanged = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

}  // namespace kav::render::canvas
