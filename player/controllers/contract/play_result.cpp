/*
 * Turns the play mode and counts into one decision at the end of a list, and provides the bounded
 * wait that a waitForStop decision calls for.
 */
#include "player/controllers/contract/play_result.h"

namespace kav::controllers {

PlayResultStep DecidePlayResult(const PlayCountState& s) {
    PlayResultStep step;
    step.FPlayTimes = s.FPlayTimes;
    if (s.FPlaymode == 0) return step;
    if (s.FPlaymode == 1) {
        if (s.fPlayZoneUsid != s.fzoneid) return step;
        step.FPlayTimes = s.FPlayTimes + 1;
        // With FZoneTimes = 3, arrivals count 1, 2, 3 and the third is play-over. The count stays
        // at 3 here, whereas the branch for other modes returns it to 0.
        if (step.FPlayTimes < s.FZoneTimes) {
            return step;
        }
        step.playOver = true;
        return step;
    }
    if (s.FPlayTimes + 1 < s.FmainTimes) {
        step.FPlayTimes = s.FPlayTimes + 1;
        return step;
    }
    step.FPlayTimes = 0;
    step.playOver = true;
    if (s.FProCount <= 1) return step;
    if (s.FAreaCount == 1) {
        step.answer = true;
        return step;
    }
    step.waitForStop = true;
    return step;
}

}  // namespace kav::controllers

#include "player/controllers/contract/controller_environment.h"

namespace kav::controllers {

bool WaitForStopAfterPlayOver(const ControllerEnvironment& env, int32_t formid) {
    for (int round = 0; round < 1000; ++round) {
        if (env.StopFlagSet(formid)) return true;
        env.PumpMessages();
        env.Clock().SleepFor(std::chrono::milliseconds(1));
    }
    // Catches a flag set during the last sleep.
    return env.StopFlagSet(formid);
}

}  // namespace kav::controllers
