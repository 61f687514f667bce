/*
 * Holds the pure arithmetic of the frame window: classifying a mouse position, pushing a rectangle
 * back onto the display, and formatting its place as text.
 */
#include "capture-sender/core/frame_geometry.h"

namespace kav::fencel {

// With a 400 × 300 frame and margin 10, (10, 150) is Left, (390, 150) is Right and (395, 5) is
// TopRight. In a frame only 20 wide, x = 10 is near both sides, and the order of the tests makes
// it Left.
FrameZone ZoneAt(int x, int y, int width, int height, int margin) {
    const bool nearLeft = x <= margin;
    const bool nearRight = x >= width - margin;
    const bool nearTop = y <= margin;
    const bool nearBottom = y >= height - margin;
    const bool middleX = x > margin && x < width - margin;
    const bool middleY = y > margin && y < height - margin;
    if (nearLeft && middleY) return FrameZone::Left;
    if (nearRight && middleY) return FrameZone::Right;
    if (middleX && nearTop) return FrameZone::Top;
    if (nearLeft && nearTop) return FrameZone::TopLeft;
    if (nearRight && nearTop) return FrameZone::TopRight;
    if (middleX && nearBottom) return FrameZone::Bottom;
    if (nearLeft && nearBottom) return FrameZone::BottomLeft;
    if (nearRight && nearBottom) return FrameZone::BottomRight;
    return FrameZone::Move;
}

FrameRect KeepOnDisplay(FrameRect frame, int displayWidth, int displayHeight) {
    if (frame.left < 0) frame.left = 0;
    if (frame.top < 0) frame.top = 0;
    // A frame 400 wide at left 1700 on a 1920 display moves to 1520. Its size never changes.
    if (frame.left + frame.width > displayWidth) frame.left = displayWidth - frame.width;
    if (frame.top + frame.height > displayHeight) frame.top = displayHeight - frame.height;
    return frame;
}

std::string PositionText(const FrameRect& frame) {
    return "X:" + std::to_string(frame.left) + "/Y:" + std::to_string(frame.top) +
           "/W:" + std::to_string(frame.width) + "/H:" + std::to_string(frame.height);
}

}  // namespace kav::fencel
