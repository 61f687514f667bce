#pragma once
// Edit-canvas content drawn by the canvas subsystems into the renderer's current render target.
#include <cstdint>
#include <functional>

#include "platform/d3d/device.h"

namespace kav::render {

struct CanvasPainters {
    std::function<void(kav::d3d::Device&)> preview;  // canvas content of the edit pass
    std::function<void(kav::d3d::Device&)> screen;   // the canvas background's screen view
    std::function<void()> devicelost;
    std::function<void()> devicereset;
    // The screen's size changed (under the frame lock): the canvas starts again at screen level.
    std::function<void(int32_t width, int32_t height)> aftersize;
};

}  // namespace kav::render
