#pragma once
// The play-time account of the sensor thread: each cycle counts 200 ms of sleep plus the time its
// picture took to build, and the area reports its play-over once that sum reaches its share of the
// page less one cycle.
#include <chrono>
#include <cstdint>

namespace kav::controllers {

inline constexpr std::chrono::milliseconds kSensorCyclePeriod{200};

// Whether the cycle reports the play-over: play modes 1 and 2 only, not while the owner's play-over
// is still set, once `cycles` x 200 ms + `buildTime` reaches U x R seconds less 200 ms.
bool SensorPlayOverDue(int32_t playmode, bool playOverSet, int32_t cycles,
                       std::chrono::milliseconds buildTime, int32_t secondsPerRun, int32_t runTimes);

}  // namespace kav::controllers
