#pragma once
// Where the art-text picture goes in the element: one window of the (turned) text picture, the size
// of the inner rectangle, copied 1:1 from a source corner to a destination corner chosen by the
// placement (0 start, 1 centre, 2 end) and the rotation code.
#include <QPoint>
#include <cstdint>
#include <optional>

namespace kav::model {

struct ArtTextPlacementInput {
    int32_t position = 0;  // 0 start, 1 centre, 2 end
    int32_t rotation = 0;  // 0 none, 1 half turn, 2 and 3 quarter turns clockwise
    int32_t W = 0;         // element size
    int32_t H = 0;
    int32_t b = 0;   // border width
    int32_t pw = 0;  // text picture size after turning
    int32_t ph = 0;
    int32_t s = 0;  // ink offsets of the text picture before turning
    int32_t t = 0;
};

struct ArtTextPlacement {
    QPoint destination;
    QPoint source;
    bool operator==(const ArtTextPlacement&) const = default;
};

// The copy for the input; nothing for a placement or rotation code outside 0..2 and 0..3. Halves
// are integer divisions rounding toward zero.
std::optional<ArtTextPlacement> PlaceArtText(const ArtTextPlacementInput& in);

}  // namespace kav::model
