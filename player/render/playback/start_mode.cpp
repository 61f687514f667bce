/*
 * Picks the program and mode a screen starts with, and derives from the mode whether the play
 * timer and change thread run and what program count controllers get. The checks in ChooseStart
 * run in order, so an urgent program wins over everything else.
 */
#include "player/render/playback/start_mode.h"

#include "player/model/core/play_page.h"

namespace kav::render::playback {

StartChoice ChooseStart(const StartState& s) {
    if (s.spotProgram) return {0, kStartUrgent};
    if (s.nothingToPlay) return {0, kStartNullProgram};
    // With periods in use a lone program must not loop here, since it has to stop when its period
    // ends.
    if (s.programCount == 1 && s.proOneRewind && s.curPlayListIndex != -1 && !s.periodsInUse)
        return {s.curPlayListIndex, kStartLoopOne};
    if (s.periodsInUse && s.eligibleNow == 1) return {s.curPlayListIndex, kStartOnlyEligible};
    return {s.curPlayListIndex, kStartScheduled};
}

bool PlayTimerArmed(int32_t programPlayMode, StartMode mode) {
    return programPlayMode == kav::model::kPlayFixedTime && mode == kStartScheduled;
}

bool ChangeThreadCreated(StartMode mode) {
    return mode == kStartScheduled || mode == kStartOnlyEligible;
}

int32_t ControllerProgramCount(StartMode mode, int32_t availableCount) {
    return mode == kStartScheduled ? availableCount : 1;
}

}  // namespace kav::render::playback
