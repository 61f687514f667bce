#pragma once
// What a renderer hands its frames to for the gigabit output.
#include <cstdint>

#include "player/output/gigabit/frame_packing.h"

namespace kav::output {

class GigabitFeed {
  public:
    virtual ~GigabitFeed() = default;
    // The output takes rendered frames now: gigabit mode on, an adapter chosen, the sender running and
    // the renderer feed set. Any thread.
    virtual bool Active() const = 0;
    // A screen's finished frame, packed straight into its row packets (a renderer's thread).
    virtual void PutScreenFrame(int32_t screen, const BgraFrame& frame) = 0;
    // The screen drew nothing new in this round: its last frame goes out again.
    virtual void RepeatScreenFrame(int32_t screen) = 0;
    // The output no longer holds the screen's last frame (it was not packed while the adapter had no
    // link): the screen must compose its next frame rather than repeat the last one.
    virtual bool NeedsComposedFrame(int32_t /*screen*/) const { return false; }
};

}  // namespace kav::output
