#pragma once
// The spinner's animation thread. Every tick on the injected clock it counts; every fifth tick it
// composes the next frame (see ComposeBusyFrame) and posts it to the window. The circle shows from
// the first fifth tick after `hiddenTicks` ticks; at that moment `onVisible` runs once, on the
// animation thread. When ended the thread draws one last frame without the circle.
//
// On an X server each frame also goes straight into the window from the animation thread, so that
// the spinner turns while the GUI thread is blocked by the long work it shows; the frame posted to
// the window is then painted again when the GUI thread comes back to its events.
#include <QByteArray>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/busyframes/busy_frame_window.h"
#include "common/busyframes/direct_frame_painter.h"
#include "platform/win/clock.h"

namespace kav::common {

struct BusyAnimationTiming {
    std::chrono::milliseconds tick{25};
    int hiddenTicks = 0;
};

class BusyAnimation {
  public:
    // Starts the thread at once (GUI thread). The window must outlive the thread (its owner joins it
    // first).
    BusyAnimation(BusyFrameWindow& window, std::shared_ptr<const std::vector<QByteArray>> frames,
                  kav::win::Clock& clock, BusyAnimationTiming timing, std::function<void()> onVisible = {});
    // Stops the thread and waits for it.
    ~BusyAnimation();
    BusyAnimation(const BusyAnimation&) = delete;
    BusyAnimation& operator=(const BusyAnimation&) = delete;

    // Asks the thread to end and waits until it has drawn its last frame.
    void Terminate();

    bool f_showbk() const { return f_showbk_.load(); }
    bool f_over() const { return f_over_.load(); }

  private:
    void Execute(std::stop_token stop);
    void NextBusyFrame();
    void DrawBusyFrame(int index);

    // Set at construction.
    BusyFrameWindow* window_;  // not owned
    std::shared_ptr<const std::vector<QByteArray>> frames_;
    kav::win::Clock& clock_;
    BusyAnimationTiming timing_;
    std::function<void()> onVisible_;
    // Made at construction, then used by the animation thread only; null without an X server.
    std::unique_ptr<DirectFramePainter> painter_;
    // Animation thread.
    int f_index = 0;
    // Written by the animation thread, read anywhere.
    std::atomic<bool> f_showbk_{false};
    std::atomic<bool> f_over_{false};
    std::jthread thread_;
};

}  // namespace kav::common
