#pragma once
// The desktop-capture thread: while the play windows are hidden for another application, it grabs the
// first screen's desktop rectangle and hands it to the gigabit sender as that screen's frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "player/output/gigabit/frame_packing.h"

namespace kav::output {

struct DesktopRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Reads a desktop rectangle as B G R A bytes; false when it cannot.
class DesktopGrabber {
  public:
    virtual ~DesktopGrabber() = default;
    virtual bool Grab(const DesktopRect& rect, std::span<uint8_t> bgra) = 0;
};

// The X server's screen; null when there is no X display.
std::unique_ptr<DesktopGrabber> OpenX11DesktopGrabber();

class DesktopCaptureThread {
  public:
    using GrabberFactory = std::function<std::unique_ptr<DesktopGrabber>()>;
    // Takes screen 0's frame as grabbed.
    using Deliver = std::function<void(const BgraFrame& frame)>;
    // Whether a round may be taken now (link connected, GigE mode, no test pattern).
    using Ready = std::function<bool()>;

    DesktopCaptureThread(DesktopRect rect, GrabberFactory grabber, Deliver deliver, Ready ready,
                         kav::win::Clock& clock);
    // Stops and joins.
    ~DesktopCaptureThread();
    DesktopCaptureThread(const DesktopCaptureThread&) = delete;
    DesktopCaptureThread& operator=(const DesktopCaptureThread&) = delete;

    // Idle without capturing while set (f_over).
    void SetOver(bool over) { over_ = over; }
    int64_t FramesGrabbed() const { return frames_; }

  private:
    void Execute(std::stop_token stop);

    // Set in the constructor, then read by the thread only.
    DesktopRect rect_;
    GrabberFactory grabberFactory_;
    Deliver deliver_;
    Ready ready_;
    kav::win::Clock& clock_;
    // Written by the main thread, read by the capture thread.
    std::atomic<bool> over_{false};
    std::atomic<int64_t> frames_{0};
    std::jthread thread_;
};

}  // namespace kav::output
