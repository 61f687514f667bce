/*
 * Compares the milliseconds counted so far with the area's share of the page, less one cycle.
 */
#include "player/controllers/sensor/sensor_cycle.h"

namespace kav::controllers {

bool SensorPlayOverDue(int32_t playmode, bool playOverSet, int32_t cycles,
                       std::chrono::milliseconds buildTime, int32_t secondsPerRun, int32_t runTimes) {
    if (playmode != 1 && playmode != 2) return false;
    if (playOverSet) return false;
    const int64_t accounted = static_cast<int64_t>(cycles) * kSensorCyclePeriod.count() + buildTime.count();
    // Widened before multiplying, so long shares fit; a share of zero is due at once.
    const int64_t share = static_cast<int64_t>(secondsPerRun) * runTimes * 1000 - kSensorCyclePeriod.count();
    return accounted >= share;
}

}  // namespace kav::controllers
