#pragma once
// The records of the layout canvas: its input from the console, one image area, the placement of the
// canvas picture, and the messages with which it tells the console what the user selected and moved.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/videoproc/ui/scheme/color_scheme.h"
#include "platform/win/messages.h"

namespace kav::vp {

// Left/top/right/bottom; right and bottom exclusive (width = right - left).
struct TCanvasRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const TCanvasRect&) const = default;
};

struct TCanvasPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TCanvasPoint&) const = default;
};

// x/y/width/height.
struct TCanvasXYWH {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TCanvasXYWH&) const = default;
};

// The edge or corner a drag changes; sbNone moves the whole area.
enum class TSizingBorder : uint8_t {
    sbNone = 0,
    sbLeft = 1,
    sbTopLeft = 2,
    sbTop = 3,
    sbTopRight = 4,
    sbRight = 5,
    sbBottomRight = 6,
    sbBottom = 7,
    sbBottomLeft = 8,
};

// Splicing modes of the canvas input.
enum class TCanvasInputMode : int32_t { Single = 0, Cross = 1, Vertical = 2, Horizontal = 3, Copy = 4 };

// The canvas input, filled by the console and passed whole.
struct tinputinfo {
    win::WindowHandle parenthandle = 0;  // receives the canvas messages
    int32_t basicwidth = 0;              // LED screen, screen pixels
    int32_t basicheight = 0;
    std::array<TCanvasRect, 4> inputrect{};  // OUT1..OUT4, screen pixels
    int32_t inputmode = 0;                   // TCanvasInputMode
    TColor backcolor = 0;                    // fill of the screen
    TColor framecolor = 0;                   // outline of the outputs
    uint16_t protocolNum = 0;                // protocol generation of the model
    uint16_t manualrect = 0;                 // non-zero: inputrect is given (unequal splicing)
    uint16_t outcount = 1;                   // outputs of the model, 1..4
    int32_t areaminw = 0;
    int32_t areaminh = 0;
    int32_t backminw = 0;
    int32_t backminh = 0;
    TColor fareabackcolor = 0;
    TColor fareaframecolor = 0;  // grab points and drag outline
    TColor fareafontcolor = 0;   // output labels, captions with signal, drag text
    TColor fareafontnosignalcolor = 0;
};

// One image area.
struct areainputrect {
    int32_t id = 0;            // the console's image number 0..3
    TCanvasRect originalrect;  // screen pixels (authoritative)
    TCanvasRect showrect;      // canvas pixels
    std::string msg;           // caption, may hold line breaks
    TColor backcolor = 0;
    TColor fontcolor = 0;
    TColor fontnosingalcolor = 0;
    bool singalvisible = false;
    int32_t mirrormode = 0;  // 0 normal, 1 horizontal, 2 vertical, 3 both
};

// Placement of the canvas picture in its parent, canvas pixels, and the scale in percent.
struct showrectinfo {
    int32_t imgleft = 0;
    int32_t imgtop = 0;
    int32_t imgwidth = 0;
    int32_t imgheight = 0;
    int32_t imgscale = 0;
    std::vector<TCanvasRect> caprect;  // not filled by the canvas
};

// The drawn rectangles of OUT1..OUT4, canvas pixels.
struct showspltrectinfo {
    std::array<TCanvasXYWH, 4> caprect{};
};

// Messages to the console window.
// Posted after every press on the picture: wParam the selected area's id (0 when none), lParam 0.
inline constexpr uint32_t WM_CANVAS_SELECT = 0x1789;  // 6025
// Sent after every release while an area is selected: lParam points to a TCanvasMoveRecord that is
// valid only during the call.
inline constexpr uint32_t WM_CANVAS_MOVE = 0x178A;  // 6026

struct TCanvasMoveRecord {
    int32_t id = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace kav::vp
