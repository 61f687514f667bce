#pragma once
// How play of a screen starts: the urgent program, the null program, one program looping, one
// program eligible now, or several programs taking turns.
#include <cstdint>

namespace kav::render::playback {

// Start modes; the same numbers travel with the program-change message.
enum StartMode : int32_t {
    kStartScheduled = 0,     // several programs take turns
    kStartLoopOne = 1,       // one program loops, or one chosen from the play list
    kStartUrgent = 2,        // the urgent program
    kStartNullProgram = 3,   // nothing can be played
    kStartOnlyEligible = 4,  // exactly one program is eligible now and periods are in use
};

struct StartState {
    bool spotProgram = false;       // an urgent program exists
    bool nothingToPlay = false;     // no available program and no urgent program
    int32_t programCount = 0;       // programs of the project
    bool proOneRewind = false;      // setting: a single program loops
    int32_t curPlayListIndex = -1;  // the program the schedule chose
    bool periodsInUse = false;
    int32_t eligibleNow = 0;  // programs eligible now in the group with priority
};

struct StartChoice {
    int32_t program = 0;
    StartMode mode = kStartScheduled;
};

StartChoice ChooseStart(const StartState& s);

// The play timer runs only for a program that ends after its play time, started by schedule.
bool PlayTimerArmed(int32_t programPlayMode, StartMode mode);
// The program-change thread watches programs started by schedule or as the only eligible one.
bool ChangeThreadCreated(StartMode mode);
// Each controller's program count: the available program count in scheduled play, else 1.
int32_t ControllerProgramCount(StartMode mode, int32_t availableCount);

}  // namespace kav::render::playback
