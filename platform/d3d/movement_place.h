#pragma once
// Where a continuous movement takes a pixel from: the outgoing page shifted by "Progress" of
// "PlayLength" (a share of the page's extent, so any number of texels, whole or not), the incoming
// page adjoining it where the shifted coordinate leaves the outgoing one. The pixel program and the
// device's rows of the movement both place their pixels through these, so that they agree on the
// page of every pixel, the seam included.
#include "platform/d3d/effect_library.h"

namespace kav::d3d {

// The shift along the movement, as a share of the page's extent.
[[gnu::always_inline]] inline float MovementShift(const EffectValues& values) {
    const int length = values.playLength;
    return length > 0 ? values.progress / static_cast<float>(length) : 0.0f;
}

// A coordinate along the movement moved onto its page.
struct MovedCoordinate {
    float along;  // 0..1 on the page
    int page;     // 0: the outgoing page; -1 or 1: the incoming one, before or after it
};

// `along` is the pixel's texture coordinate along the movement (u across, v up and down); a forward
// movement moves the pictures towards lower coordinates.
[[gnu::always_inline]] inline MovedCoordinate MoveAlong(float along, float shift, bool forward) {
    const float pos = forward ? along + shift : along - shift;
    if (pos >= 1) return MovedCoordinate{pos - 1, 1};
    if (pos < 0) return MovedCoordinate{pos + 1, -1};
    return MovedCoordinate{pos, 0};
}

}  // namespace kav::d3d
