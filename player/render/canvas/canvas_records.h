#pragma once
// The records and message numbers with which the edit canvas of a screen tells the main window what
// the operator selected, moved or chose in the canvas menu.
#include <cstdint>

#include "platform/win/messages.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/messages/play_window_messages.h"

namespace kav::render::canvas {

// What the canvas sends the main window and the play windows, under the receivers' names.
using kav::foundation::kMsgAreaBitmap;
using kav::foundation::kMsgAreaLayer;
using kav::foundation::kMsgAreaRect;
using kav::foundation::kMsgAreaSelect;
using kav::foundation::kMsgShowScreenPage;
using kav::foundation::kMsgSplitSettings;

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
