#pragma once
// The end of an area's element list: whether the list runs again, how the run is counted and when
// the area reports that it has played its share of the program page.
#include <cstdint>
#include <string>

namespace kav::controllers {

struct PlayCountState {
    int32_t FPlaymode = 2;
    std::string fzoneid;        // the area's own unique id
    std::string fPlayZoneUsid;  // the area that governs the page's count in play mode 1
    int32_t FPlayTimes = 0;
    int32_t FZoneTimes = 1;
    int32_t FmainTimes = 1;
    int32_t FProCount = 1;
    int32_t FAreaCount = 1;
};

struct PlayResultStep {
    int32_t FPlayTimes = 0;  // the new run count
    bool playOver = false;   // set F_finish and FPlayOver
    // The area waits for the stop flag (up to 1000 rounds of 1 ms) and answers true when it saw it.
    bool waitForStop = false;
    // The answer when no wait is made: true leaves the area on its last picture; on false the list
    // starts again at element 0.
    bool answer = false;
};

// The decision for one arrival at the end of the list, from the play mode and the counts.
PlayResultStep DecidePlayResult(const PlayCountState& state);

}  // namespace kav::controllers

namespace kav::controllers {
struct ControllerEnvironment;
// The wait of the last case: up to 1000 rounds of a 1 ms sleep on the environment's clock with
// message processing, ending early when the play window's stop flag is set. True when it was seen.
bool WaitForStopAfterPlayOver(const ControllerEnvironment& env, int32_t formid);
}  // namespace kav::controllers
