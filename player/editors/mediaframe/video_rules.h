#pragma once
// The rules of the video page's settings: the picture cut kept inside the video, the time cut kept
// inside the duration, the play speed steps, and the position and time shown while a preview plays.
#include <cstdint>
#include <string>

namespace kav::editors::mediaframe {

// Smallest side of a picture cut, in video pixels.
inline constexpr int32_t kMinCropSide = 16;

struct CropRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const CropRect&, const CropRect&) = default;
};

struct CropRanges {
    int32_t leftMax = 0;    // left 0..leftMax
    int32_t topMax = 0;     // top 0..topMax
    int32_t widthMax = 0;   // width kMinCropSide..widthMax
    int32_t heightMax = 0;  // height kMinCropSide..heightMax
    friend bool operator==(const CropRanges&, const CropRanges&) = default;
};

// The up-down ranges of a video of W x H.
CropRanges CropRangesOf(int32_t videoWidth, int32_t videoHeight);
// The cut "Picture Cut" starts with: the top left quarter, W / 2 x H / 2.
CropRect CropOnSwitch(int32_t videoWidth, int32_t videoHeight);

// The Enter key in one of the four edits. `text` is what the edit holds; the result is the value the
// edit shows afterwards and whether it is stored.
struct CropEntry {
    int32_t value = 0;
    bool store = true;
    friend bool operator==(const CropEntry&, const CropEntry&) = default;
};
enum class CropEdge { Left, Top, Width, Height };
CropEntry CropEnter(CropEdge edge, const std::string& text, const CropRect& crop, int32_t videoWidth,
                    int32_t videoHeight);
// A step of one of the four up-downs to `value`: the value kept inside the video.
int32_t CropStep(CropEdge edge, int32_t value, const CropRect& crop, int32_t videoWidth, int32_t videoHeight);

// The time cut, in whole seconds: a start at or after the total or the end goes back to 0; an end
// after the total or before the start becomes the total.
int64_t TimeCutStart(int64_t start, int64_t end, int64_t total);
int64_t TimeCutEnd(int64_t end, int64_t start, int64_t total);
// Seconds as the time text of the settings, "hh:mm:ss".
std::string SecondsText(int64_t seconds);

// Play speed steps, in percent.
inline constexpr int32_t kMinSpeedPercent = 25;
inline constexpr int32_t kMaxSpeedPercent = 400;
inline constexpr int32_t kSpeedStep = 25;
inline constexpr int32_t kNormalSpeedPercent = 100;
// The label of a speed step: "0.25x" ... "4.00x".
std::string SpeedLabel(int32_t percent);

// The time shown while a preview plays: elapsed when `elapsed` is set, otherwise what is left up to
// `end` (the cut's end, or the duration), both "hh:mm:ss".
std::string PreviewTimeText(int64_t position, int64_t end, bool elapsed);
// The position bar's place for a position (0 when the duration is unknown).
int32_t PositionBarValue(int64_t position, int64_t duration, int32_t maximum);
// The position a bar value seeks to.
int64_t SeekPosition(int32_t value, int64_t duration, int32_t maximum);

}  // namespace kav::editors::mediaframe
