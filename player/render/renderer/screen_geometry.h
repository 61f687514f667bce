#pragma once
// Where a renderer's screen sits on the desktop, its size and its turn. Written by the main thread
// (creation, moves and resizes; a resize that remakes the device holds the frame lock), read by every
// thread.
#include <atomic>
#include <cstdint>

namespace kav::render {

struct ScreenGeometry {
    std::atomic<int32_t> left{0};
    std::atomic<int32_t> top{0};
    std::atomic<int32_t> width{0};
    std::atomic<int32_t> height{0};
    std::atomic<int32_t> rotate{0};  // degrees
};

}  // namespace kav::render
