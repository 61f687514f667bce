/*
 * Runs a thread that repeatedly grabs a desktop rectangle and passes the pixels to a callback. The
 * constructor starts the thread and the destructor stops and joins it, so whatever the callbacks
 * use must live until the destructor returns. Between grabs, the over flag and the ready callback
 * decide whether a round takes place.
 */
#include "player/output/gigabit/desktop_capture_thread.h"

#include <chrono>

#include "common/x11grab/x11_screen_grabber.h"

namespace kav::output {

namespace {

class X11DesktopGrabber final : public DesktopGrabber {
  public:
    explicit X11DesktopGrabber(std::unique_ptr<kav::common::X11ScreenGrabber> grabber)
        : grabber_(std::move(grabber)) {}
    bool Grab(const DesktopRect& rect, std::span<uint8_t> bgra) override {
        return grabber_->Grab({rect.x, rect.y, rect.width, rect.height}, bgra);
    }

  private:
    std::unique_ptr<kav::common::X11ScreenGrabber> grabber_;
};

}  // namespace

std::unique_ptr<DesktopGrabber> OpenX11DesktopGrabber() {
    auto grabber = kav::common::X11ScreenGrabber::Open();
    if (!grabber) return nullptr;
    return std::make_unique<X11DesktopGrabber>(std::move(grabber));
}

DesktopCaptureThread::DesktopCaptureThread(DesktopRect rect, GrabberFactory grabber, Deliver deliver,
                                           Ready ready, kav::win::Clock& clock)
    : rect_(rect),
      grabberFactory_(grabber ? std::move(grabber) : GrabberFactory(OpenX11DesktopGrabber)),
      deliver_(std::move(deliver)),
      ready_(std::move(ready)),
      clock_(clock) {
    // Started last, when the members that Execute reads are set.
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

DesktopCaptureThread::~DesktopCaptureThread() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void DesktopCaptureThread::Execute(std::stop_token stop) {
    using namespace std::chrono_literals;
    // The grabber's connection belongs to this thread.
    std::unique_ptr<DesktopGrabber> grabber = grabberFactory_();
    // Without a grabber or a positive size the thread simply ends. The size test also keeps
    // negative values out of the multiplication below.
    if (!grabber || rect_.width <= 0 || rect_.height <= 0) return;
    const auto pixels = static_cast<std::size_t>(rect_.width) * static_cast<std::size_t>(rect_.height);
    // One buffer serves all rounds, so the frame passed to deliver_ is overwritten by the next
    // grab.
    std::vector<uint8_t> bgra(pixels * 4, 0);
    while (!stop.stop_requested()) {
        if (over_) {
            clock_.SleepFor(16ms, stop);
            continue;
        }
        // This pause also keeps the loop from spinning when ready_ refuses or a grab fails.
        if (!clock_.SleepFor(1ms, stop)) break;
        if (ready_ && !ready_()) continue;
        if (!grabber->Grab(rect_, bgra)) continue;
        deliver_(BgraFrame{bgra.data(), rect_.width, rect_.height, rect_.width * 4});
        ++frames_;
    }
}

}  // namespace kav::output
