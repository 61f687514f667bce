#pragma once
// FrameSink: one place a screen's finished frame goes (the play window, the monitor window, the split
// screens, the BMP capture, the gigabit sender). The renderer keeps its screen's sinks in a
// FrameSinkList and hands each frame to them at the stage each one asks for.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/d3d/device.h"

namespace kav::output {

// When in a frame a sink takes it. Every stage runs on the play-window thread under the frame lock.
enum class FrameStage {
    // Play with outputs that show the program elsewhere: the program frame was kept and is drawn again
    // into each of their targets before the play window's own pass.
    Program,
    // The frame is complete (before the statistics line): what the LED screen shows.
    Composed,
    // No frame was composed in this round (a mode that draws nothing, an operation under way): outputs
    // that send at their own pace repeat the last one.
    Unchanged,
    // The frame as the play window shows it, just before it is presented.
    Shown,
    // Put on the play window.
    Presented,
};

// One finished frame of a screen. The references live for the call only.
struct FinishedFrame {
    FrameStage stage = FrameStage::Composed;
    int32_t screen = 0;
    kav::d3d::Device* device = nullptr;
    // The frame itself; null when the screen has no swap chain.
    std::shared_ptr<kav::d3d::Surface> backBuffer;
    std::shared_ptr<kav::d3d::SwapChain> swapChain;
    // Program stage: draws the kept program frame into the device's current render target.
    std::function<void()> drawProgram;
    // Shown and Presented: the back buffer still holds the frame handed over the round before,
    // unchanged (nothing in the program moved), so an output that keeps what it shows may skip it.
    bool still = false;
};

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The stages at which the sink takes frames.
    virtual bool Takes(FrameStage stage) const = 0;
    // Whether the sink takes frames now; an inactive sink is skipped.
    virtual bool Active() const = 0;
    virtual void Deliver(const FinishedFrame& frame) = 0;
};

}  // namespace kav::output
