#pragma once
// The art-text play mode: the element's direction and the area's rotation give the effect and the
// layer's stunt, and the colour bands of the colourful kinds' static pattern.
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

namespace kav::controllers {

struct ArtTextMode {
    std::string fxname;
    int32_t stunt = 0;
    bool operator==(const ArtTextMode&) const = default;
};

// Directions 0 left, 1 right, 2 upward, 3 downward, 4 static pages; rotation codes 0..3. Nothing for
// another direction or rotation.
std::optional<ArtTextMode> ArtTextModeOf(int32_t direction, int32_t rotation, bool colourful);

// The layer's scroll speed factor for a speed index: 17 less the text-area list's value; static pages
// take the index itself.
float ArtTextRunSpeed(int32_t direction, int32_t speedIndex);

// The static colour pattern of Wi x Hi: seven 64-pixel bands across the scroll axis filled by the
// brush mode (0 plain, 1 to black, 2 to the next band's colour), tiled, turned for rotation t.
QImage drawcolorbands(int32_t Wi, int32_t Hi, int32_t t, int32_t brushmode);

}  // namespace kav::controllers
