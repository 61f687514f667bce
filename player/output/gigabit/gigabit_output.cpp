/*
 * Takes one GigabitSender through its life on the main thread while other threads hand it frames.
 * Pausing only clears rendererFeed_ or the sender's run flag, so the opened adapter and the plan
 * last until stopgibitsend. Renderer frames pass only while rendererFeed_ is set; desktop capture
 * frames skip that flag and go to screen 0 of the same sender. feedMutex_ keeps the sender alive
 * during each hand-over.
 */
#include "player/output/gigabit/gigabit_output.h"

#include <mutex>

namespace kav::output {

GigabitOutput::GigabitOutput(GigabitOutputDeps deps) : deps_(std::move(deps)), host_(*deps_.host) {}

GigabitOutput::~GigabitOutput() {
    Close();
}

// The capture is joined before feedMutex_ is taken: its thread may be waiting in PutCapturedFrame
// for the shared lock, and joining it under the exclusive one would never end. The destructor's
// repeated call finds nothing left to stop.
void GigabitOutput::Close() {
    StopCapture();
    stopgibitsend();
    std::unique_lock lock(feedMutex_);
    closed_ = true;
}

// closed_ is tested first, so once it is set host_ is no longer read.
bool GigabitOutput::Usable() const {
    return !closed_ && host_.gigabitMode && !host_.gigabitAdapterName().empty() && deps_.transport != nullptr;
}

bool GigabitOutput::StartCommon() {
    auto sender = std::make_unique<GigabitSender>(
        host_, *deps_.transport, deps_.mainWindow,
        deps_.clock != nullptr ? *deps_.clock : kav::win::SystemClock(), deps_.log);
    const auto [maxPacket, minPacket] =
        deps_.packetSizes ? deps_.packetSizes() : std::pair<int32_t, int32_t>{1500, 64};
    const std::vector<GigabitScreenSize> screens =
        deps_.screenSizes ? deps_.screenSizes() : std::vector<GigabitScreenSize>{};
    if (screens.empty()) return false;
    // Opens the adapter, plans, sends the start frame and starts the thread.
    if (!sender->Start(host_.gigabitAdapterName(), screens, maxPacket, minPacket)) return false;
    if (deps_.log) deps_.log("gibigtthread create");
    {
        // The sender is published only after it has started, so no renderer meets one without a
        // plan.
        std::unique_lock lock(feedMutex_);
        sender_ = std::move(sender);
    }
    rendererFeed_ = true;
    return true;
}

// An existing sender is only switched back on; screen and packet sizes are read again only after a
// stop. If a new start fails, rendererFeed_ stays false.
void GigabitOutput::startgibitsend() {
    if (!Usable()) return;
    rendererFeed_ = false;
    if (sender_) {
        rendererFeed_ = true;
        sender_->SetRun(host_.connected);
        return;
    }
    if (StartCommon()) sender_->SetRun(host_.connected);
}

void GigabitOutput::StartAtProgramStart() {
    if (!Usable() || sender_) return;
    // Sets the run flag whatever host_.connected says, unlike the other starts.
    if (StartCommon()) sender_->SetRun(true);
}

void GigabitOutput::stopgibitsend() {
    rendererFeed_ = false;
    if (!sender_) return;
    std::unique_ptr<GigabitSender> sender;
    {
        // Waits for a frame being handed over.
        std::unique_lock lock(feedMutex_);
        // Only the pointer moves under the lock. The join below runs without it, so renderers find
        // no sender and return instead of waiting.
        sender = std::move(sender_);
    }
    sender->Stop();  // wakes and joins the thread, frees the plan
}

void GigabitOutput::WMGigabitRoundSent() {
    if (sender_) sender_->OpenNextCycle();
}

void GigabitOutput::WMGigabitPause() {
    if (!Usable()) return;
    rendererFeed_ = false;
    // SetRun(false) returns only after a cycle being transmitted has ended, so the sender is off
    // the adapter when this handler returns.
    if (sender_) sender_->SetRun(false);
}

void GigabitOutput::WMGigabitResume() {
    if (!Usable()) return;
    if (sender_) {
        rendererFeed_ = true;
        sender_->SetRun(host_.connected);
        return;
    }
    if (StartCommon()) sender_->SetRun(host_.connected);
}

void GigabitOutput::SetRun(bool run) {
    if (sender_) sender_->SetRun(run);
}

bool GigabitOutput::Active() const {
    std::shared_lock lock(feedMutex_);
    return Usable() && sender_ != nullptr && rendererFeed_;
}

void GigabitOutput::PutScreenFrame(int32_t screen, const BgraFrame& frame) {
    std::shared_lock lock(feedMutex_);
    if (sender_ && rendererFeed_) sender_->PutGigabitScreenFrame(screen, frame);
}

void GigabitOutput::RepeatScreenFrame(int32_t screen) {
    std::shared_lock lock(feedMutex_);
    if (sender_ && rendererFeed_) sender_->RepeatGigabitScreenFrame(screen);
}

bool GigabitOutput::NeedsComposedFrame(int32_t screen) const {
    std::shared_lock lock(feedMutex_);
    return sender_ && sender_->NeedsComposedFrame(screen);
}

void GigabitOutput::PutCapturedFrame(const BgraFrame& frame) {
    std::shared_lock lock(feedMutex_);
    // rendererFeed_ is not checked, as it is cleared when the capture replaces the renderers. The
    // sender refuses a frame whose size differs from screen 0's plan.
    if (sender_) sender_->PutGigabitScreenFrame(0, frame);
}

void GigabitOutput::StartCapture() {
    if (capture_ || !sender_) return;
    const DesktopRect rect = deps_.firstScreenRect ? deps_.firstScreenRect() : DesktopRect{};
    // The sender may be stopped and started again while the capture runs.
    capture_ = std::make_unique<DesktopCaptureThread>(
        rect, deps_.grabberFactory, [this](const BgraFrame& frame) { PutCapturedFrame(frame); },
        [this] {
            return host_.connected && host_.gigabitMode && !(deps_.testRunning && deps_.testRunning());
        },
        deps_.clock != nullptr ? *deps_.clock : kav::win::SystemClock());
}

void GigabitOutput::StopCapture() {
    if (!capture_) return;
    capture_->SetOver(true);
    capture_.reset();  // stops and joins
}

void GigabitOutput::gibitcapdestop_hide(bool playWindowsHidden, int32_t screenCount) {
    if (screenCount != 1 || !Usable()) return;
    if (!playWindowsHidden) {
        if (sender_) {
            rendererFeed_ = true;
            sender_->SetRun(host_.connected);
        }
        StopCapture();
        return;
    }
    // Without a sender there is nothing to switch, and StartCapture returns at once too.
    if (sender_) {
        rendererFeed_ = false;
        // One black frame marks the switch; the desktop capture then feeds the same sender.
        sender_->SendBlankFrame();
        sender_->SetRun(host_.connected);
    }
    StartCapture();
}

void GigabitOutput::PauseForOtherOutput(bool startCapture) {
    if (!Usable()) return;
    if (sender_) {
        rendererFeed_ = false;
        // When false, the sender stays open with the renderers shut out, and no black frame is
        // sent.
        if (startCapture) {
            sender_->SendBlankFrame();
            StartCapture();
        }
        sender_->SetRun(host_.connected);
    }
}

void GigabitOutput::ResumeAfterOtherOutput(bool stopCapture) {
    if (!Usable()) return;
    if (sender_) {
        rendererFeed_ = true;
        sender_->SetRun(host_.connected);
    }
    if (stopCapture) StopCapture();
}

}  // namespace kav::output
