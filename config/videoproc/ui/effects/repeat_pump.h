#pragma once
// Runs the value-repeat timers of an effects presenter from the event loop: after each change the pump
// is armed for the next timer that is due, fires it through the presenter, and arms itself again
// while timers are left.
#include <QObject>

class QTimer;

namespace kav::vp {

class TQIVEffectsPresenter;

class TQIVRepeatPump : public QObject {
  public:
    // `presenter` outlives the pump (both belong to the page).
    TQIVRepeatPump(TQIVEffectsPresenter& presenter, QObject* parent);

    // A value changed: the pump waits for the next timer that is due.
    void Arm() { Arm(false); }

  private:
    void Arm(bool fired);

    // User-interface thread.
    TQIVEffectsPresenter& presenter_;
    QTimer* timer_ = nullptr;  // fires when the next repeat timer is due
};

}  // namespace kav::vp
