#pragma once
// The window messages every element property frame sends to the area's owner window (the main
// window), and the one the transparency popup sends back to its frame.
#include <cstdint>

#include "player/foundation/messages/area_change_records.h"
#include "player/foundation/messages/main_window_messages.h"

namespace kav::editors::framebase {

// wParam the area's 1-based index; lParam 0, or 1 after a width or height commit.
inline constexpr uint32_t WM_AREA_GEOMETRY = 2026;
// wParam the area's 1-based index; lParam 0.
inline constexpr uint32_t WM_AREA_ROTATE = 2028;
// wParam the area's 1-based index; lParam 0.
inline constexpr uint32_t WM_AREA_BORDER = 2031;
// wParam 0; lParam the address of a TAreaUpdateRec, valid only during the send.
inline constexpr uint32_t WM_AREA_PROPERTIES = kav::foundation::kMsgAreaPropertyChanged;
// From the transparency popup: wParam its style, lParam the track bar's position 0-100.
inline constexpr uint32_t WM_GAUGE_VALUE = 2924;

// The record of WM_AREA_PROPERTIES: area index (0-based), change-file and change-background flags.
using TAreaUpdateRec = kav::foundation::TAreaChangeMsg;

// Styles of the transparency popup.
enum class GaugeStyle : int32_t { AreaAlpha = 0, BackgroundAlpha = 1 };

}  // namespace kav::editors::framebase
