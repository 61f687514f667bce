/*
 * Checks the mode and resolution tables at their borders, and the two resets of TQIVSharedState.
 * Each reset test first moves the state away from its defaults, because a fresh object would pass
 * the timing checks without any reset.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"

namespace kav::vp {
namespace {

TEST(QIVTablesTest, ModeTableListsUserCurrentAndFixedModesInOrder) {
    const auto table = QIVModeTable();
    ASSERT_EQ(table.size(), 13u);
    // Indexes 0, 7, 8 and 12 are the edges of the three groups: user modes fill 0 to 7, the
    // current mode is 8, and fixed modes fill 9 to 12.
    EXPECT_EQ(table[0], (cfg::tag_ModeType{cfg::QIVMode_User, 1, "User mode 1", "User mode"}));
    EXPECT_EQ(table[7], (cfg::tag_ModeType{cfg::QIVMode_User, 8, "User mode 8", "User mode"}));
    EXPECT_EQ(table[8], (cfg::tag_ModeType{cfg::QIVMode_Current, 0, "Current mode", "Current mode"}));
    EXPECT_EQ(table[12], (cfg::tag_ModeType{cfg::QIVMode_Fixed, 4, "Fixed mode 4", "Fixed mode"}));
}

TEST(QIVTablesTest, ResolutionPresetsAreNumberedFromOne) {
    EXPECT_EQ(QIVOutputResolutionText(1), "Custom");
    EXPECT_EQ(QIVOutputResolutionText(8), "1920*1080@60Hz");
    EXPECT_EQ(QIVOutputResolutionText(17), "DVI");
    // 0 and 18 lie just outside the valid numbers and give an empty text, not the nearest preset.
    EXPECT_EQ(QIVOutputResolutionText(0), "");
    EXPECT_EQ(QIVOutputResolutionText(18), "");
}

TEST(QIVSharedStateTest, TimingDefaultsComeBackAfterEdits) {
    TQIVSharedState state;
    state.QIVFrameWaitTimeout = 10;
    state.QIVFrameGap = 0;
    state.QIVIdlePollCount = 3;
    state.QIVSendUnitLen = 64;
    state.ResetTimingDefaults();
    EXPECT_EQ(state.QIVFrameWaitTimeout, 1500);
    EXPECT_EQ(state.QIVFrameGap, 50);
    EXPECT_EQ(state.QIVIdlePollCount, 30);
    EXPECT_EQ(state.QIVSendUnitLen, 64);  // not a timing setting
}

TEST(QIVSharedStateTest, ResetLeavesNothingOfAnEarlierProfile) {
    TQIVSharedState state;
    EXPECT_EQ(state.Profile().QIV_Name, "");  // all zero before the first reset
    tag_QIVRange applied = state.Profile();
    applied.QIV_Name = "Model X";
    applied.QIV_Protocol = 3;
    // Nine names are more than the seven of the unconnected profile, so a reset that only
    // overwrote the leading entries would leave "H" and "I" behind.
    applied.Source_NameArray = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    applied.Reso_Array = {2, 3};
    state.SetProfile(applied);
    state.ResetQIVState();
    const tag_QIVRange p = state.Profile();
    EXPECT_EQ(p.QIV_Name, "Unconnected");
    EXPECT_EQ(p.QIV_Protocol, 1);
    EXPECT_EQ(p.Range_WinCount, 2);
    EXPECT_EQ(p.Source_NameArray,
              (std::vector<std::string>{"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"}));
    EXPECT_TRUE(p.Reso_Array.empty());
}

}  // namespace
}  // namespace kav::vp
