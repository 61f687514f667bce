#pragma once
// When the user-interface thread was last idle: the tick (milliseconds on the clock's tick counter)
// at which its event loop last turned to wait for more events. The live capture drops frames while
// this lies more than a second back, so that a busy user interface is not buried in frames.
#include <QMetaObject>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/win/clock.h"

namespace kav::controllers {

class UiIdleTick {
  public:
    // Stamped with the clock's time now.
    explicit UiIdleTick(kav::win::Clock& clock);
    ~UiIdleTick();
    UiIdleTick(const UiIdleTick&) = delete;
    UiIdleTick& operator=(const UiIdleTick&) = delete;

    // Stamps the tick each time the application's user-interface thread goes idle (any thread; without
    // an application nothing follows).
    void FollowApplication();
    // The user-interface thread is idle now.
    void Stamp();
    // Any thread.
    uint32_t IdleEventTick() const { return tick_.load(); }

  private:
    kav::win::Clock& clock_;
    std::atomic<uint32_t> tick_;
    QMetaObject::Connection idle_;  // made and broken by the owner's thread
};

// The running program's one tick, following the application's user-interface thread.
std::shared_ptr<const UiIdleTick> ProgramUiIdleTick();

}  // namespace kav::controllers
