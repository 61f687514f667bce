#pragma once
// Every frame output a screen's renderer hands its frames to, made in one table.
#include <cstdint>

#include "player/output/sink/frame_sink_list.h"

namespace kav::output {

class GigabitFeed;

// What the outputs of one screen are made with.
struct FrameSinkContext {
    int32_t screen = 0;
    GigabitFeed* gigabit = nullptr;  // null: the screen feeds no gigabit output
};

FrameSinkList MakeFrameSinks(const FrameSinkContext& context);

}  // namespace kav::output
