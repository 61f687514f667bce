#include "player/render/renderer/play_timer_driver.h"

#include <QTimer>

namespace kav::render {

PlayTimerDriver::PlayTimerDriver(std::function<void()> onTimer)
    : onTimer_(std::move(onTimer)), timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
}

PlayTimerDriver::~PlayTimerDriver() = default;

void PlayTimerDriver::Follow(const kav::render::playback::PlayTimer& record) {
    // A timer without an interval never fires (as a zero-interval window timer).
    if (!record.enabled || record.interval.count() <= 0) {
        timer_->stop();
        seenStarts_ = record.starts;
        return;
    }
    const int interval = static_cast<int>(record.interval.count());
    if (!timer_->isActive() || record.starts != seenStarts_ || timer_->interval() != interval) {
        timer_->start(interval);
    }
    seenStarts_ = record.starts;
}

void PlayTimerDriver::Stop() {
    timer_->stop();
}

bool PlayTimerDriver::Active() const {
    return timer_->isActive();
}

std::chrono::milliseconds PlayTimerDriver::Interval() const {
    return std::chrono::milliseconds(timer_->interval());
}

void PlayTimerDriver::Fire() {
    if (!timer_->isActive()) return;
    // Held while the handler runs (it may pump events); the handler's record restarts it.
    timer_->stop();
    if (onTimer_) onTimer_();
}

}  // namespace kav::render
