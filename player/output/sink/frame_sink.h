#pragma once
// FrameSink: one place a screen's finished frame goes (the play window, the monitor window, the split
// screens, the BMP capture, the gigabit sender). The renderer keeps its screen's sinks in a
// FrameSinkList, hands each frame to them at the stage each one asks for, and passes the commands it
// gets for an output on to the sink of that id.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QRect>

#include "platform/d3d/device.h"
#include "platform/win/messages.h"

namespace kav::output {

// Which output a sink is; commands address it by this.
enum class FrameOutputId {
    PlayWindow,
    Monitor,
    Split,
    Capture,
    Gigabit,
};

// What the renderer asks an output to do. An output carries out those it knows.
enum class OutputCommand {
    Open,      // open its windows: the monitor window, the split screens of the screen's split settings
    Close,     // close them
    Show,      // show them again after Hide
    Hide,      // hide them with the screen
    Snapshot,  // save the next composed frame
};

// The screen as a command finds it. Main thread; it lives for the call only.
struct OutputScreen {
    int32_t screen = 0;
    std::string title;
    // The play window's size, and the LED screen's configured size (the play window's without one).
    int32_t width = 0;
    int32_t height = 0;
    int32_t ledWidth = 0;
    int32_t ledHeight = 0;
    kav::win::WindowHandle mainWindow = 0;
    std::function<QRect()> mainWindowRect;
    std::shared_ptr<kav::d3d::Device> device;
    // Runs `change` under the frame lock: what the play-window thread reads is swapped there, while
    // windows are made and closed outside it.
    std::function<void(const std::function<void()>& change)> underFrameLock;
    // Hides the play window's host form, for an output that shows the screen in its place.
    std::function<void()> hidePlayWindow;
};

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
    virtual FrameOutputId Id() const = 0;
    // The stages at which the sink takes frames.
    virtual bool Takes(FrameStage stage) const = 0;
    // Whether the sink takes frames now; an inactive sink is skipped.
    virtual bool Active() const = 0;
    virtual void Deliver(const FinishedFrame& frame) = 0;
    // Main thread: carries out `command` for `screen`; false when the sink had nothing to do (not one
    // of its commands; nothing to open, close, show or hide).
    virtual bool Control(OutputCommand /*command*/, const OutputScreen& /*screen*/) { return false; }
    // Any thread: the output's windows are open.
    virtual bool IsOpen() const { return false; }
};

}  // namespace kav::output
