#pragma once
// The pacing and the play-time count of the clock thread of clock and timer areas: one cycle per
// second (or per building time when that is longer), one counted second per cycle while not
// paused, and the area's play-over once the counted seconds reach the area's share of the page.
#include <chrono>
#include <cstdint>

namespace kav::controllers {

inline constexpr std::chrono::milliseconds kTimeShowPeriod{1000};

// Seconds per run U: "gStaticTime" unless the play mode is 0 (timed play), then 1.
int32_t TimeShowSecondsPerRun(int32_t playmode, int32_t gStaticTime);

// The sleep that ends a cycle whose picture took `elapsed` to build: the rest of the second, or
// nothing when the building took a second or more.
std::chrono::milliseconds TimeShowCycleSleep(std::chrono::milliseconds elapsed);

// Whether the cycle reports the play-over: play modes 1 and 2 only, once per report (not while the
// owner's play-over is still set), when the counted seconds have reached U x R.
bool TimeShowPlayOverDue(int32_t playmode, bool playOverSet, int32_t counted, int32_t secondsPerRun,
                         int32_t runTimes);

}  // namespace kav::controllers
