#pragma once
// The decisions of the single-line text areas that depend on nothing but numbers: the scroll layer's
// effect by run direction and area rotation, how the joined strip appends the element files, and
// what the end of the element list does by the page's play mode.
#include <cstdint>
#include <optional>
#include <string>

#include "player/controllers/contract/play_result.h"

namespace kav::controllers {

// Effect numbers the single-line controller gives the scroll layer.
inline constexpr int32_t kScrollStuntStaticArt = 19;
inline constexpr int32_t kScrollStuntLeft = 20;
inline constexpr int32_t kScrollStuntRight = 22;

struct ScrollEffect {
    std::string fxname;
    int32_t stunt = 0;
    bool operator==(const ScrollEffect&) const = default;
};

// The effect of an element's run direction (0 left, 1 right, 2 page by page) in an area of the given
// rotation; none where the layer keeps the effect it had (quarter turns with directions 0 and 1,
// unknown directions).
std::optional<ScrollEffect> ScrollEffectFor(int32_t direction, int32_t rotate);

// How the joined strip appends each element file, by element 0's run direction.
enum class HeadTailAppend { LeftToRight, RightToLeft, Nothing };
HeadTailAppend HeadTailAppendFor(int32_t direction);

struct ScrollPlayResult {
    int32_t FPlayTimes = 0;
    bool playOver = false;  // set the area's PlayOver
    // True: the area stays on its last picture; false: the list starts again at element 0.
    bool answer = false;
};

// The end of the element list of a single-line or vertical text area. `stopFlag` is the play window's
// stop flag at that moment (answered without waiting when the page has several areas).
ScrollPlayResult DecideScrollPlayResult(const PlayCountState& state, bool stopFlag);

}  // namespace kav::controllers
