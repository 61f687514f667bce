/*
 * Computes where the displays lie and what an overlay draws, with no window involved. SetDisplays
 * must come first: Picture finds its display by the overlay's left edge in those records, then
 * converts the desktop position to the overlay's pixels. Without displays the picture stays empty.
 */
#include "mousepos/overlay_layout.h"

namespace kav::mousepos {

std::string PositionText(int32_t x, int32_t y) {
    return "X:" + std::to_string(x) + "  Y:" + std::to_string(y);
}

void StepPointer(ArrowKey key, int32_t& x, int32_t& y) {
    switch (key) {
        case ArrowKey::Left:
            if (x > 0) --x;
            break;
        case ArrowKey::Right:
            ++x;
            break;
        case ArrowKey::Up:
            if (y > 0) --y;
            break;
        case ArrowKey::Down:
            ++y;
            break;
        case ArrowKey::Other:
            break;
    }
}

void OverlayLayout::SetDisplays(std::span<const DisplayMode> modes) {
    displays_.clear();
    int32_t left = 0;
    for (const DisplayMode& mode : modes) {
        // Widths 1920, 1280 and 1024 give left edges 0, 1920 and 3200.
        displays_.push_back({left, 0, mode.width, mode.height});
        left += mode.width;
    }
}

int OverlayLayout::DisplayIndexAt(int32_t overlayLeft) const {
    if (overlayLeft < 0) return 0;
    for (size_t i = 0; i < displays_.size(); ++i)
        if (displays_[i].dmx == overlayLeft) return static_cast<int>(i);
    return 0;
}

OverlayPicture OverlayLayout::Picture(int32_t overlayLeft, const std::string& text, bool crosshair, int32_t x,
                                      int32_t y) const {
    OverlayPicture picture;
    // Needed because DisplayIndexAt answers 0 even for an empty list.
    if (displays_.empty()) return picture;
    const DisplayRecord& d = displays_[static_cast<size_t>(DisplayIndexAt(overlayLeft))];
    picture.fill = {0, 0, d.dmWidth, d.dmHeight};
    picture.crosshair = crosshair;
    if (!crosshair) return picture;

    const int32_t localX = x - d.dmx;
    // Top edges are all 0, so y needs no conversion.
    const int32_t localY = y;
    int32_t labelX = localX + kLabelOffset;
    int32_t labelY = localY + kLabelOffset;
    // On the display from 3200 to 4224, x = 4100 gives 4235, which is too far: the label moves
    // from 915 to 900 - 135 = 765.
    if (x + kLabelOffset + kLabelWidth > d.dmx + d.dmWidth) labelX = localX - (kLabelOffset + kLabelWidth);
    if (y + kLabelOffset + kLabelHeight > d.dmHeight) labelY = localY - (kLabelOffset + kLabelHeight);
    picture.label = {labelX, labelY, kLabelWidth, kLabelHeight};
    picture.text = text;
    picture.horizontal = {0, localY, d.dmWidth, localY};
    picture.vertical = {localX, d.dmHeight, localX, 0};
    return picture;
}

}  // namespace kav::mousepos
