#include "config/videoproc/ui/effects/repeat_pump.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

#include "config/videoproc/ui/effects/effects_presenter.h"

namespace kav::vp {
namespace {

// After a write was queued, the next due timer waits this long so that the worker has taken the
// request and the busy guard sees it.
constexpr int kAfterFireMs = 50;

}  // namespace

TQIVRepeatPump::TQIVRepeatPump(TQIVEffectsPresenter& presenter, QObject* parent)
    : QObject(parent), presenter_(presenter) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("tmr_Effect_Repeat"));
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { Arm(presenter_.Poll()); });
}

void TQIVRepeatPump::Arm(bool fired) {
    const auto due = presenter_.timers().NextDueIn();
    if (!due) {
        timer_->stop();
        return;
    }
    int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due).count());
    if (fired) ms = std::max(ms, kAfterFireMs);
    timer_->start(ms);
}

}  // namespace kav::vp
