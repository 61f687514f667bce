// The debug panel's link timing edits: each starts at its setting's default and stores into it.
#include "config/videoproc/ui/debugpanel/link_timing.h"

#include <gtest/gtest.h>

#include <string>

namespace kav::vp {
namespace {

const TQIVLinkTiming& Timing(const std::string& edit) {
    for (const TQIVLinkTiming& t : QIVLinkTimings())
        if (edit == t.edit) return t;
    throw std::invalid_argument(edit);
}

TEST(QIVLinkTimingTest, EditsStartAtTheDefaultsWithTheirStepsAndMaxima) {
    struct Case {
        const char* edit;
        int initial, step, maximum;
    };
    const Case cases[] = {
        {"RzSpinEditEx1", 50, 10, 4096},     {"RzSpinEditEx2", 1530, 10, 4096},
        {"RzSpinEditEx5", 800, 10, 4096},    {"RzSpinEditEx3", 30, 1, 4096},
        {"RzSpinEditEx4", 150, 10, 4096},    {"RzSpinEditEx6", 500, 10, 4096},
        {"RzSpinEditEx8", 3600, 10, 100000}, {"RzSpinEditEx7", 30000, 10, 100000},
        {"RzSpinEditEx9", 8000, 10, 100000},
    };
    ASSERT_EQ(QIVLinkTimings().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        const TQIVLinkTiming& t = Timing(c.edit);
        EXPECT_EQ(t.initial, c.initial);
        EXPECT_EQ(t.step, c.step);
        EXPECT_EQ(t.maximum, c.maximum);
    }
}

TEST(QIVLinkTimingTest, AChangeGoesIntoItsSetting) {
    TQIVSharedState state;
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx1"), state, 120));
    EXPECT_EQ(state.QIVFrameGap, 120);
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx3"), state, 7));
    EXPECT_EQ(state.QIVIdlePollCount, 7);
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx4"), state, 40));
    EXPECT_EQ(state.QIVIdlePollInterval, 40);
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx6"), state, 900));
    EXPECT_EQ(state.QIVIdlePollIntervalSpecial, 900);
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx7"), state, 45000));
    EXPECT_EQ(state.QIVMcuRestartWait, 45000);
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx9"), state, 9000));
    EXPECT_EQ(state.QIVTxcRestartWait, 9000);
    // The live-set interval: the repeat timers are to take it.
    EXPECT_TRUE(StoreQIVLinkTiming(Timing("RzSpinEditEx5"), state, 300));
    EXPECT_EQ(state.QIVLiveSetInterval, 300);
    // A 16-bit wait takes at most 65535 ms, not what is left of 100000 in 16 bits (34464).
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx8"), state, 100000));
    EXPECT_EQ(state.QIVCmd84WaitTimeout, 65535);
    // The frame wait edit only shows its value.
    EXPECT_FALSE(StoreQIVLinkTiming(Timing("RzSpinEditEx2"), state, 2000));
    EXPECT_EQ(state.QIVFrameWaitTimeout, kDefaultFrameWaitTimeout);
}

}  // namespace
}  // namespace kav::vp
