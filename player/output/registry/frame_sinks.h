#pragma once
// Every frame output a screen's renderer hands its frames to, made in one table.
#include <cstdint>
#include <functional>

#include "player/foundation/settings/splitter_file.h"
#include "player/output/sink/frame_sink_list.h"

namespace kav::output {

class GigabitFeed;

// What the outputs of one screen are made with.
struct FrameSinkContext {
    int32_t screen = 0;
    GigabitFeed* gigabit = nullptr;  // null: the screen feeds no gigabit output
    // The screen's split settings, read when play starts; null: none.
    std::function<kav::foundation::TScreenSplitShow()> readSplit = nullptr;
};

FrameSinkList MakeFrameSinks(const FrameSinkContext& context);

}  // namespace kav::output
