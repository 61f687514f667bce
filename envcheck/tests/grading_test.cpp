/*
 * Pins the grading functions to exact inputs: memory and processor figures go in, and a Passed,
 * Warning or Failed state or a display text comes out. The cases need no readings from a machine,
 * so a moved limit or a changed number format shows up here directly.
 */
#include "envcheck/probe/grading.h"

#include <gtest/gtest.h>

namespace kav::envcheck {
namespace {

TEST(Grading, MemoryBoundsAreOneAndTwoGigabytesLessFiveMegabytes) {
    struct Case {
        int mb;
        CheckState state;
    };
    const Case cases[] = {
        {0, CheckState::Failed},     {1018, CheckState::Failed}, {1019, CheckState::Warning},
        {2042, CheckState::Warning}, {2043, CheckState::Passed}, {4096, CheckState::Passed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoryGrade(c.mb), c.state) << c.mb;
}

TEST(Grading, MemoryTextHasTwoDecimalsOfGigabytes) {
    EXPECT_EQ(MemoryText(4096), "4.00 GB");
    // 1019 / 1024 is 0.995, which rounds up, so the lowest amount graded Warning already reads as
    // 1.00 GB.
    EXPECT_EQ(MemoryText(1019), "1.00 GB");
    EXPECT_EQ(MemoryText(3000), "2.93 GB");
    EXPECT_EQ(MemoryText(0), "0.00 GB");
}

TEST(Grading, ProcessorGradeByCountAndClock) {
    struct Case {
        int count;
        double ghz;
        CheckState state;
    };
    const Case cases[] = {
        {1, 1.49, CheckState::Warning},  // one processor below 1.5 GHz
        {1, 1.50, CheckState::Passed},
        {2, 1.20, CheckState::Passed},  // two processors pass at any clock from 1.0
        {2, 0.50, CheckState::Passed},
        {0, 0.99, CheckState::Failed},   // nothing counted and below 1 GHz
        {0, 1.99, CheckState::Warning},  // nothing counted and below 2 GHz
        {0, 2.00, CheckState::Passed},
        {4, 3.60, CheckState::Passed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorGrade(c.count, c.ghz), c.state) << c.count << " @ " << c.ghz;
}

TEST(Grading, ProcessorTextNamesTheProcessorOrFallsBackToCountAndClock) {
    // The 4.1 leaves no trace in the text: when a name is given, only the count of 6 is added to
    // it.
    EXPECT_EQ(ProcessorText("Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz", 6, 4.1),
              "Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz 6核");
    EXPECT_EQ(ProcessorText("", 4, 1.5), "4 CPU @ 1.50");
}

}  // namespace
}  // namespace kav::envcheck
