#pragma once
// The frame window's geometry rules: which edge or corner the mouse is over, keeping the frame on the
// primary display, and the position text.
#include <cstdint>
#include <string>

namespace kav::fencel {

struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The system's move-or-size commands: size (0xF000) plus the edge code, or move.
enum class FrameZone : std::uint16_t {
    Left = 0xF001,
    Right = 0xF002,
    Top = 0xF003,
    TopLeft = 0xF004,
    TopRight = 0xF005,
    Bottom = 0xF006,
    BottomLeft = 0xF007,
    BottomRight = 0xF008,
    Move = 0xF009,
};

inline constexpr int kFrameMargin = 10;

// The zone at (x, y) relative to a width × height frame; the first matching zone of
// left, right, top, top-left, top-right, bottom, bottom-left, bottom-right wins, else move.
FrameZone ZoneAt(int x, int y, int width, int height, int margin = kFrameMargin);

// Pushes the frame back onto a display of the given size: left and top not below 0, then the right
// and bottom edges not beyond the display (a frame larger than the display ends at its far side
// minus the frame's size).
FrameRect KeepOnDisplay(FrameRect frame, int displayWidth, int displayHeight);

// "X:<left>/Y:<top>/W:<width>/H:<height>".
std::string PositionText(const FrameRect& frame);

}  // namespace kav::fencel
