/*
 * Runs the spinner on its own thread: Execute counts ticks, NextBusyFrame picks a frame, and
 * DrawBusyFrame composes it, paints it directly where there is a painter and posts it to the
 * window. f_showbk_ decides whether the circle is drawn. Terminate or the destructor ends the loop
 * and joins.
 */
#include "common/busyframes/busy_animation.h"

#include "common/busyframes/circle_frames.h"

namespace kav::common {

BusyAnimation::BusyAnimation(BusyFrameWindow& window, std::shared_ptr<const std::vector<QByteArray>> frames,
                             kav::win::Clock& clock, BusyAnimationTiming timing,
                             std::function<void()> onVisible)
    : window_(&window),
      frames_(std::move(frames)),
      clock_(clock),
      timing_(timing),
      onVisible_(std::move(onVisible)),
      painter_(DirectFramePainter::ForWindow(window)) {
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

BusyAnimation::~BusyAnimation() {
    Terminate();
}

void BusyAnimation::Terminate() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void BusyAnimation::Execute(std::stop_token stop) {
    std::this_thread::yield();
    int ticks = 0;
    while (!stop.stop_requested()) {
        ++ticks;
        if (ticks % 5 == 0) {
            // With hiddenTicks 10 the test fails at tick 10 and passes at 15; f_index advanced at
            // ticks 5 and 10 while hidden, so a 12-frame circle starts at frame 2.
            if (ticks > timing_.hiddenTicks && !f_showbk_) {
                f_showbk_ = true;
                if (onVisible_) onVisible_();
            }
            NextBusyFrame();
        }
        clock_.SleepFor(timing_.tick, stop);
    }
    // Cleared before the last draw, so that no circle is drawn whatever f_index holds; f_over_
    // follows once that frame is posted.
    f_showbk_ = false;
    DrawBusyFrame(f_index);
    f_over_ = true;
}

void BusyAnimation::NextBusyFrame() {
    const int count = frames_ ? static_cast<int>(frames_->size()) : 0;
    if (f_index > count - 1) f_index = 0;
    DrawBusyFrame(f_index);
    ++f_index;
}

void BusyAnimation::DrawBusyFrame(int index) {
    const QByteArray* frame = nullptr;
    if (f_showbk_ && frames_ && index >= 0 && index < static_cast<int>(frames_->size())) {
        frame = &(*frames_)[static_cast<std::size_t>(index)];
    }
    QImage composed = ComposeBusyFrame(frame);
    // Must come before the post, which moves the image away.
    if (painter_) painter_->Paint(composed);
    window_->PostFrame(std::move(composed));
}

}  // namespace kav::common
