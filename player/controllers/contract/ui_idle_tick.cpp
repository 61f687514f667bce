/*
 * Records the clock's tick whenever the application's event dispatcher is about to block, so that
 * a reader can tell how long ago the user interface was last idle.
 */
#include "player/controllers/contract/ui_idle_tick.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace kav::controllers {

UiIdleTick::UiIdleTick(kav::win::Clock& clock) : clock_(clock), tick_(clock.TickCount()) {}

UiIdleTick::~UiIdleTick() {
    // The connected lambda holds a bare this, so the connection must end before the object does.
    QObject::disconnect(idle_);
}

void UiIdleTick::FollowApplication() {
    QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    // A repeated call keeps the one connection.
    if (!dispatcher || idle_) return;
    // Direct: the stamp is taken on the user-interface thread, as it turns to wait.
    idle_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { Stamp(); });
}

void UiIdleTick::Stamp() {
    tick_ = clock_.TickCount();
}

std::shared_ptr<const UiIdleTick> ProgramUiIdleTick() {
    // Built on the first call, which must come once the application exists: the dispatcher is
    // looked up only then.
    static const std::shared_ptr<UiIdleTick> tick = [] {
        auto made = std::make_shared<UiIdleTick>(kav::win::SystemClock());
        made->FollowApplication();
        return made;
    }();
    return tick;
}

}  // namespace kav::controllers
