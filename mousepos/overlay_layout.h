#pragma once
// What the mouse position overlays show, apart from any window: the displays taken side by side from
// left to right with their top edges level, and for one overlay the picture to draw (crosshair lines,
// label box and text) in the overlay's own pixels.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kav::mousepos {

// One display in desktop pixels.
struct DisplayRecord {
    int32_t dmx = 0;  // left edge: the widths of the displays before it, summed
    int32_t dmy = 0;  // top edge: always 0
    int32_t dmWidth = 0;
    int32_t dmHeight = 0;
    bool operator==(const DisplayRecord&) const = default;
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
};

struct OverlayRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const OverlayRect&) const = default;
};

struct OverlayLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const OverlayLine&) const = default;
};

// The label box's size and its distance from the crosshair.
inline constexpr int32_t kLabelWidth = 120;
inline constexpr int32_t kLabelHeight = 22;
inline constexpr int32_t kLabelOffset = 15;
// The label font: family and pixel size.
inline constexpr const char* kLabelFontFamily = "tahoma";
inline constexpr int32_t kLabelFontPixels = 18;

// One overlay's picture in its own pixels: the nearly transparent fill of the display, and with the
// crosshair the label box with its text and the two lines through the mouse position.
struct OverlayPicture {
    OverlayRect fill;
    bool crosshair = false;
    OverlayRect label;
    std::string text;
    OverlayLine horizontal;
    OverlayLine vertical;
};

enum class ArrowKey { Left, Right, Up, Down, Other };

// "X:<x>  Y:<y>" (two blanks before the Y).
std::string PositionText(int32_t x, int32_t y);

// The mouse position after an arrow key: one pixel in its direction, never below 0 to the left or top.
void StepPointer(ArrowKey key, int32_t& x, int32_t& y);

class OverlayLayout {
  public:
    // The records of displays enumerated in this order: each to the right of the one before, at top 0.
    void SetDisplays(std::span<const DisplayMode> modes);
    const std::vector<DisplayRecord>& displays() const { return displays_; }
    int count() const { return static_cast<int>(displays_.size()); }

    // The display of an overlay with that left edge: the first whose dmx equals it; display 0 when
    // none does (a negative left edge matches none).
    int DisplayIndexAt(int32_t overlayLeft) const;

    // The picture of the overlay at `overlayLeft` for the mouse at desktop (x, y). The label sits 15
    // pixels right of and below the crosshair, and goes to its left when x + 135 is beyond the
    // display's right edge, above it when y + 37 is beyond the display's height.
    OverlayPicture Picture(int32_t overlayLeft, const std::string& text, bool crosshair, int32_t x,
                           int32_t y) const;

  private:
    // The owner's thread.
    std::vector<DisplayRecord> displays_;
};

}  // namespace kav::mousepos
