/*
 * Checks row by row which mode ChooseStart picks for a StartState and which program index goes
 * with it. The mode it returned is then fed to PlayTimerArmed, ChangeThreadCreated and
 * ControllerProgramCount, so one row pins both the decision and what follows from it. Rows share
 * no state.
 */
#include "player/render/playback/start_mode.h"

#include <gtest/gtest.h>

#include "player/model/core/play_page.h"

namespace kav::render::playback {
namespace {

struct StartCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    StartState state;
    // Braced as program index first, then mode: {1, kStartScheduled} expects program 1.
    StartChoice expected;
    bool timerForFixedTime;  // a program that ends after its play time arms the play timer
    bool changeThread;
    int32_t controllerCount;  // FProCount with 3 available programs
};

class StartModeTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartModeTest, ChoosesTheModeAndWhatItStarts) {
    const StartCase& c = GetParam();
    const StartChoice choice = ChooseStart(c.state);
    EXPECT_EQ(choice.mode, c.expected.mode);
    EXPECT_EQ(choice.program, c.expected.program);
    EXPECT_EQ(PlayTimerArmed(kav::model::kPlayFixedTime, choice.mode), c.timerForFixedTime);
    // Needs no column: the timer must stay unarmed for kPlayFixedArea in every row.
    EXPECT_FALSE(PlayTimerArmed(kav::model::kPlayFixedArea, choice.mode));
    EXPECT_EQ(ChangeThreadCreated(choice.mode), c.changeThread);
    EXPECT_EQ(ControllerProgramCount(choice.mode, 3), c.controllerCount);
}

// Related rows differ in few fields to show what tips the choice. With one rewinding program,
// kStartLoopOne turns into kStartOnlyEligible once periodsInUse is set, and into kStartScheduled
// once proOneRewind is dropped. The urgent row expects program 0 although curPlayListIndex is 2,
// while the scheduled rows expect curPlayListIndex itself, even the -1 of the free-time row. With
// three programs, proOneRewind does not change the mode.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartModeTest,
    ::testing::Values(
        StartCase{"urgent_whatever_the_schedule",
                  {.spotProgram = true,
                   .programCount = 3,
                   .curPlayListIndex = 2,
                   .periodsInUse = true,
                   .eligibleNow = 1},
                  {0, kStartUrgent},
                  false,
                  false,
                  1},
        StartCase{"null_program",
                  {.nothingToPlay = true, .programCount = 2},
                  {0, kStartNullProgram},
                  false,
                  false,
                  1},
        StartCase{"one_program_rewinds",
                  {.programCount = 1, .proOneRewind = true, .curPlayListIndex = 0, .eligibleNow = 1},
                  {0, kStartLoopOne},
                  false,
                  false,
                  1},
        StartCase{"one_program_with_period_only_eligible",
                  {.programCount = 1,
                   .proOneRewind = true,
                   .curPlayListIndex = 0,
                   .periodsInUse = true,
                   .eligibleNow = 1},
                  {0, kStartOnlyEligible},
                  false,
                  true,
                  1},
        StartCase{"one_program_without_rewind",
                  {.programCount = 1, .curPlayListIndex = 0, .eligibleNow = 1},
                  {0, kStartScheduled},
                  true,
                  true,
                  3},
        StartCase{"one_program_rewinds_in_free_time",
                  {.programCount = 1,
                   .proOneRewind = true,
                   .curPlayListIndex = -1,
                   .periodsInUse = true,
                   .eligibleNow = -1},
                  {-1, kStartScheduled},
                  true,
                  true,
                  3},
        StartCase{"several_scheduled",
                  {.programCount = 3, .curPlayListIndex = 1, .periodsInUse = true, .eligibleNow = 2},
                  {1, kStartScheduled},
                  true,
                  true,
                  3},
        StartCase{"several_without_periods",
                  {.programCount = 3, .proOneRewind = true, .curPlayListIndex = 0, .eligibleNow = 1},
                  {0, kStartScheduled},
                  true,
                  true,
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::render::playback
