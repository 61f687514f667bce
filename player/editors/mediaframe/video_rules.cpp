/*
 * Turns a requested setting or position into one that fits the video. The functions keep no state,
 * so the caller passes the current crop, total or duration each time and stores the result itself.
 * Crop values arrive as text through CropEnter or as steps through CropStep, and both pull the
 * changed value back to the border while the rest of the crop stays as it is. The preview
 * functions convert between a position and a bar value in 64-bit integers.
 */
#include "player/editors/mediaframe/video_rules.h"

#include <algorithm>
#include <cstdio>

#include "player/foundation/shared/duration_text.h"

namespace kav::editors::mediaframe {
namespace {

// stoi throws on text that doesn't start with a number and on a number too large for int; both
// then count like an empty edit.
int32_t NumberOr(const std::string& text, int32_t empty) {
    if (text.empty()) return empty;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return empty;
    }
}

}  // namespace

CropRanges CropRangesOf(int32_t videoWidth, int32_t videoHeight) {
    // A video side below 16 pixels would give a negative maximum, so 0 is used there.
    return {std::max(0, videoWidth - kMinCropSide), std::max(0, videoHeight - kMinCropSide), videoWidth,
            videoHeight};
}

CropRect CropOnSwitch(int32_t videoWidth, int32_t videoHeight) {
    return {0, 0, videoWidth / 2, videoHeight / 2};
}

CropEntry CropEnter(CropEdge edge, const std::string& text, const CropRect& crop, int32_t videoWidth,
                    int32_t videoHeight) {
    switch (edge) {
        case CropEdge::Left: {
            int32_t left = NumberOr(text, 0);
            if (left + crop.w >= videoWidth) left = videoWidth - crop.w;
            return {left, true};
        }
        case CropEdge::Top: {
            int32_t top = NumberOr(text, 0);
            if (top + crop.h >= videoHeight) top = videoHeight - crop.h;
            return {top, true};
        }
        case CropEdge::Width: {
            int32_t width = NumberOr(text, kMinCropSide);
            // At 16 or less the edit shows the widest cut that fits from crop.x, and the false
            // flag tells the caller not to store it.
            if (width <= kMinCropSide) return {videoWidth - crop.x, false};
            if (crop.x + width >= videoWidth) width = videoWidth - crop.x;
            return {width, true};
        }
        case CropEdge::Height: {
            int32_t height = NumberOr(text, kMinCropSide);
            if (crop.y + height >= videoHeight) height = videoHeight - crop.y;
            return {height, true};
        }
    }
    return {};
}

int32_t CropStep(CropEdge edge, int32_t value, const CropRect& crop, int32_t videoWidth,
                 int32_t videoHeight) {
    switch (edge) {
        case CropEdge::Left:
            return crop.w + value >= videoWidth ? videoWidth - crop.w : value;
        case CropEdge::Top:
            return crop.h + value >= videoHeight ? videoHeight - crop.h : value;
        case CropEdge::Width:
            return crop.x + value >= videoWidth ? videoWidth - crop.x : value;
        case CropEdge::Height:
            return crop.y + value >= videoHeight ? videoHeight - crop.y : value;
    }
    return value;
}

int64_t TimeCutStart(int64_t start, int64_t end, int64_t total) {
    // Both comparisons are strict: with an end of 120 a start of 119 stays and 120 becomes 0.
    return start < total && start < end ? start : 0;
}

int64_t TimeCutEnd(int64_t end, int64_t start, int64_t total) {
    return end <= total && end >= start ? end : total;
}

std::string SecondsText(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char text[32];
    // Hours don't wrap at a day: 90000 seconds give 25:00:00.
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::string SpeedLabel(int32_t percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", percent / 100.0);
    return text;
}

std::string PreviewTimeText(int64_t position, int64_t end, bool elapsed) {
    // A position past the end shows zero left, not a negative time.
    return kav::foundation::FormatDurationHms(elapsed ? position : std::max<int64_t>(0, end - position));
}

int32_t PositionBarValue(int64_t position, int64_t duration, int32_t maximum) {
    if (duration <= 0) return 0;
    // Multiplies before dividing, since position / duration in integers would be 0 all the way up
    // to the end.
    return static_cast<int32_t>(std::clamp<int64_t>(position * maximum / duration, 0, maximum));
}

int64_t SeekPosition(int32_t value, int64_t duration, int32_t maximum) {
    if (maximum <= 0) return 0;
    return duration * value / maximum;
}

}  // namespace kav::editors::mediaframe
