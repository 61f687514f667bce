/*
 * Works out the clock thread's timing from the arguments alone, so the caller keeps the count and
 * the play-over flag.
 */
#include "player/controllers/clock/time_show_cycle.h"

#include <algorithm>

namespace kav::controllers {

int32_t TimeShowSecondsPerRun(int32_t playmode, int32_t gStaticTime) {
    return playmode != 0 ? gStaticTime : 1;
}

std::chrono::milliseconds TimeShowCycleSleep(std::chrono::milliseconds elapsed) {
    // A negative elapsed counts as zero.
    const auto spent = std::max(elapsed, std::chrono::milliseconds::zero());
    return spent < kTimeShowPeriod ? kTimeShowPeriod - spent : std::chrono::milliseconds::zero();
}

bool TimeShowPlayOverDue(int32_t playmode, bool playOverSet, int32_t counted, int32_t secondsPerRun,
                         int32_t runTimes) {
    if (playmode != 1 && playmode != 2) return false;
    if (playOverSet) return false;
    // Multiplied in 64 bits, since 100000 x 30000 would overflow int32_t.
    return static_cast<int64_t>(counted) >= static_cast<int64_t>(secondsPerRun) * runTimes;
}

}  // namespace kav::controllers
