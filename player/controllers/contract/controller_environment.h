#pragma once
// What a controller takes from the program around it: the clock that paces its threads and bounds
// its waits, the play windows' stop flags, the logger line, the settings it reads, the page-cache
// folder, the transition choice, and the lock that serialises video work across areas.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/win/clock.h"
#include "player/controllers/contract/play_stop_flags.h"
#include "player/controllers/contract/ui_idle_tick.h"
#include "player/foundation/shared/random_source.h"
#include "player/foundation/shared/transition_list.h"

namespace kav::model {
class TElement;
struct ElementBackground;
}  // namespace kav::model

namespace kav::controllers {

struct ControllerEnvironment {
    kav::win::Clock* clock = nullptr;
    PlayStopFlags* stopFlags = nullptr;
    // One information-level line of the program's logger.
    std::function<void(std::string_view)> logInfo;
    // Pumps the calling (main) thread's pending events while it waits; may be empty.
    std::function<void()> processMessages;
    // "AreaNullTime": seconds per run of an area without elements.
    int32_t areaNullTime = 5;
    // "gStaticTime": seconds per run of a clock, timer or sensor area in play modes 1 and 2.
    int32_t gStaticTime = 30;
    // "gStaticCapTime": seconds of running live capture after which a capture area's play is over.
    int32_t gStaticCapTime = 10;
    // "Videoloadbefore": the video texture may ask for the next video early.
    bool videoLoadBefore = true;
    // "Deinterlace": the video player's deinterlacing filter.
    bool deinterlace = false;
    // Whole milliseconds per drawn frame.
    int32_t framePeriod = 16;
    // The page-cache folder.
    std::filesystem::path cacheFolder;
    // Transition list and random source of the transition choice (the program's own when null).
    const kav::foundation::TransitionList* transitions = nullptr;
    std::shared_ptr<kav::foundation::RandomSource> random;
    // Serialises creating, opening, starting and freeing videos across every area.
    std::shared_ptr<std::mutex> videoLock;
    // The own background settings of a text or cell element; null for none (and when empty).
    std::function<const kav::model::ElementBackground*(const kav::model::TElement&)> elementBackground;
    // When the user-interface thread was last idle; null: never counted as busy.
    std::shared_ptr<const UiIdleTick> uiIdle;
    // The longest any wait of a controller on a flag or a thread lasts before it gives up.
    std::chrono::milliseconds waitBound{10000};

    kav::win::Clock& Clock() const { return clock ? *clock : kav::win::SystemClock(); }
    bool StopFlagSet(int32_t formid) const;
    void Log(std::string_view text) const;
    void PumpMessages() const;
    // Picks the transition of an element's effect and direction from the environment's list and
    // random source, or from the program's own when either is missing; false for none.
    bool PickTransition(int effect, int direction, kav::foundation::PickedTransition& picked) const;
};

// The environment of the running program: the system clock, the program's stop flags and logger,
// the settings store, the page-cache folder, and one video lock shared by all areas.
ControllerEnvironment ProgramControllerEnvironment();

}  // namespace kav::controllers
