#include "player/mainwindow/busy/wait_thread.h"

#include "player/mainwindow/busy/busy_messages.h"

namespace kav::mainwindow {

TWaitForm::TWaitForm(TFrmwait& form, WaitThreadSettings settings,
                     std::shared_ptr<const std::vector<QByteArray>> frames, kav::win::Clock& clock)
    : fwaitform(&form), settings_(settings), frames_(std::move(frames)), clock_(clock) {
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

TWaitForm::~TWaitForm() {
    Terminate();
}

void TWaitForm::Terminate() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void TWaitForm::Execute(std::stop_token stop) {
    std::this_thread::yield();
    int ticks = 0;
    int steps = 0;
    while (!stop.stop_requested()) {
        ++ticks;
        ++steps;
        if (steps > 4) {
            steps = 0;
            if (ticks > settings_.circleTimers / 25 && !f_showbk_) {
                f_showbk_ = true;
                if (settings_.opcode != -1) {
                    // Fails quietly when the window is gone.
                    kav::win::PostMessage(settings_.f_messagehandle, kMsgBusyVisible,
                                          static_cast<kav::win::WParam>(settings_.opcode),
                                          static_cast<kav::win::LParam>(settings_.opcode2));
                }
            }
            NextBusyFrame();
        }
        clock_.SleepFor(kBusyTick, stop);
    }
    f_showbk_ = false;
    DrawBusyFrame(f_index);
    f_over_ = true;
}

void TWaitForm::NextBusyFrame() {
    const int count = frames_ ? static_cast<int>(frames_->size()) : 0;
    if (f_index > count - 1) f_index = 0;
    DrawBusyFrame(f_index);
    ++f_index;
}

void TWaitForm::DrawBusyFrame(int index) {
    const QByteArray* frame = nullptr;
    if (f_showbk_ && frames_ && index >= 0 && index < static_cast<int>(frames_->size())) {
        frame = &(*frames_)[static_cast<size_t>(index)];
    }
    fwaitform->PostFrame(ComposeBusyFrame(frame));
}

}  // namespace kav::mainwindow
