/*
 * Gives controllers the program's services and settings, testing the optional ones before use so
 * that an environment with empty members still works. ProgramControllerEnvironment fills one from
 * the program's global objects. The settings are copied at that moment, so a later change in the
 * store does not reach an environment already made.
 */
#include "player/controllers/contract/controller_environment.h"

#include <spdlog/logger.h>
#include <QCoreApplication>
#include <QThread>

#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/settings/settings_store.h"
#include "player/model/core/app_context.h"

namespace kav::controllers {

bool ControllerEnvironment::StopFlagSet(int32_t formid) const {
    return stopFlags && stopFlags->IsSet(formid);
}

void ControllerEnvironment::Log(std::string_view text) const {
    if (logInfo) logInfo(text);
}

void ControllerEnvironment::PumpMessages() const {
    if (processMessages) processMessages();
}

bool ControllerEnvironment::PickTransition(int effect, int direction,
                                           kav::foundation::PickedTransition& picked) const {
    // Both are needed: a list given without a random source is passed over, and the program's own
    // choice is used instead.
    if (transitions && random)
        return kav::foundation::PickTransition(*transitions, effect, direction, *random, picked);
    return kav::foundation::PickTransition(effect, direction, picked);
}

ControllerEnvironment ProgramControllerEnvironment() {
    // Static, so that repeated calls hand out the same mutex; one per environment would let two
    // areas work on videos at the same time.
    static const auto videoLock = std::make_shared<std::mutex>();
    ControllerEnvironment env;
    env.clock = &kav::win::SystemClock();
    env.stopFlags = &gPlayStopFlags();
    // The text goes in as an argument and not as the format, so braces inside it are logged as
    // they are.
    env.logInfo = [](std::string_view text) { kav::foundation::ProgramLogger()->info("{}", text); };
    env.processMessages = [] {
        // Only the thread that owns the application's events may pump them.
        auto* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
    };
    const auto& settings = kav::foundation::GlobalSettings();
    env.areaNullTime = settings.AreaNullTime;
    env.gStaticTime = settings.gStaticTime;
    env.gStaticCapTime = settings.gStaticCapTime;
    env.videoLoadBefore = settings.Videoloadbefore;
    env.deinterlace = settings.Deinterlace;
    // The layers count frames of the period the render pacer ticks at.
    if (settings.displayCaps.framePeriodMs > 0) env.framePeriod = settings.displayCaps.framePeriodMs;
    env.cacheFolder = kav::model::CurrentAppContext().CacheFolderPath();
    env.videoLock = videoLock;
    env.uiIdle = ProgramUiIdleTick();
    return env;
}

}  // namespace kav::controllers
