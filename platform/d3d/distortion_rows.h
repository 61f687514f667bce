#pragma once
// Whole rows of a transition drawn from its looks (look_rows.h) when the transition knows how its looks
// run along a row: a wave shifts every pixel of a row by one amount, a blur scales a row by a few
// fixed factors. Such a row is sampled and mixed a run of pixels at a time instead of one look at a
// time; where the row does not take that shape the caller draws it from its looks.
#include <cstdint>

#include "platform/d3d/look_rows.h"

namespace kav::d3d {

// One row of a draw as its looks are resolved, with how the row is laid onto the target.
struct DistortionRowArgs {
    LookRowArgs look;
    uint32_t* row;      // the target's row look.y
    uint32_t alpha;     // "Alpha" as a level
    bool over;          // laid over the target, else copied onto it
    bool opaqueTarget;  // every pixel drawn is given full alpha
};

class RowDistortion {
  public:
    virtual ~RowDistortion() = default;
    // Draws columns x0 .. x1 of row y as its looks show them, each channel within two levels; false,
    // with nothing drawn, where the row is not of the shape this draws.
    virtual bool Draw(const DistortionRowArgs& row) const = 0;
};

}  // namespace kav::d3d
