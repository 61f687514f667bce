/*
 * Checks the high-refresh timing, first as bare arithmetic and then through the screen parameters.
 * CalcHRTiming gets its inputs from a prepared structure whose entry total and largest OE code
 * come from FillGrayTableBlock, so the lines given to both must be the same. The fixture tests let
 * CalcHighRefreshParams build the gray table itself and check that the results are also stored in
 * the screen's parameters. Those tests need the library catalogs open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/tables/gray_table_block.h"
#include "config/model/tables/hr_timing.h"
#include "config/model/tables/scan_channel.h"

namespace kav::cfg {
namespace {

std::vector<std::string> DefaultFourGroupLines() {
    tag_Scan_CH ch;
    std::string text;
    EXPECT_TRUE(BuildScanChText(pugi::xml_node(), ch, text));
    std::string table;
    BuildRowOrderText(4, ch, table, true);
    std::vector<std::string> lines;
    SplitGrayTable(table, lines);
    return lines;
}

TEST(UserFreqFactorHR, PositionOrResetToThree) {
    struct Case {
        std::uint32_t factor;
        int index;
        std::uint32_t after;
    };
    // Factors 1 to 16 map to the position one below them. Outside that range the stored factor
    // itself is changed to 3, so the call is not a pure query.
    for (const Case c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{16, 15, 16}, Case{17, 2, 3}, Case{0, 2, 3}}) {
        TRxc_DPARA d;
        d.User_Freq_Factor_HR = c.factor;
        EXPECT_EQ(Get_User_Freq_Factor_HR_Index(d), c.index) << c.factor;
        EXPECT_EQ(d.User_Freq_Factor_HR, c.after) << c.factor;
    }
    TRxc_DPARA d;
    d.Gray_Scale_HR = 14;
    EXPECT_EQ(GetGrayScaleHR(d), 14);
}

// Fills the caller's object and returns it, so that it can be passed on in the same expression.
TRxc_DPARA& ExampleDPara(TRxc_DPARA& d) {
    d.Freq_L_HR = 3;
    d.Freq_H_HR = 3;
    d.H_Forward_HR = 6;
    d.H_En_HR = 6;
    d.H_Back_HR = 6;
    return d;
}

THRTimingInput ExampleInput(const std::vector<std::string>& lines) {
    THRTimingInput in;
    in.R = 60;
    in.b = 4;
    // Factor 2 x 60 frames x rate 4 is 480; divided by R x b = 240 it gives the ScanNum of 2.
    in.a = 2 * 60 * 4;
    in.Scan = 16;
    in.Fold = 1;
    in.g = 0 + 20;
    // Sets h to the number of entries and o to the largest OE code; the block it returns is not
    // needed here.
    FillGrayTableBlock(lines, in.h, in.o);
    return in;
}

TEST(HRTiming, FourGroupDefaultTableAtSixtyFrames) {
    TRxc_DPARA d;
    const auto lines = DefaultFourGroupLines();
    const THRTimingInput in = ExampleInput(lines);
    ASSERT_EQ(in.h, 48u);
    ASSERT_EQ(in.o, 7u);
    const THRTiming t = CalcHRTiming(ExampleDPara(d), in, lines);
    EXPECT_EQ(t.ScanNum, 2u);
    // The time per entry is 0.98e9 / 60 / 2 / 16 / 48 = 10633.68. Less 120 and the blanking of 20
    // x 8 it is 10353.68, and a division by 8 gives 1294.
    EXPECT_EQ(t.SceneTime, 1294);
    // The largest OE code is 7, so the unit is 1294.2 / 128 = 10.1, truncated to 10.
    EXPECT_EQ(t.OEMin, 10);
    EXPECT_EQ(t.MaxLoad, 161);
    // The OE times of all 48 entries add up to 41392, which times 8 is 64.88 % of the line time;
    // being below 95, it is raised by 5.
    EXPECT_EQ(t.DutyText, "69.88%");
}

TEST(HRTiming, DutyIsRaisedByFiveOnlyBelowNinetyFiveAndCapped) {
    // One group with one entry of OE code 0: the duty is the share of the OE time in the line.
    TRxc_DPARA d;
    ExampleDPara(d);
    d.H_Forward_HR = d.H_En_HR = d.H_Back_HR = 0;
    struct Case {
        std::string line;
        std::string text;
    };
    // With H timing 0: line = 0.98e9 / 60 / 2 / 16 = 510416.67 and net = gross - 120. One entry of code
    // 0: u = net / 8 = 63787.08, J = 63787, duty = 63787 x 8 / 510416.67 = 99.976 %, not raised and
    // below the cap of 100 %; codes 1 and 0 in two groups fill 74.96 %, raised by 5.
    for (const Case& c : {Case{"[00-00]", "99.98%"}, Case{"[01-01],[00-00]", "79.96%"}}) {
        const std::vector<std::string> lines = {c.line};
        THRTimingInput in = ExampleInput(lines);
        in.g = 0;
        const THRTiming t = CalcHRTiming(d, in, lines);
        EXPECT_EQ(t.DutyText, c.text) << c.line;
        EXPECT_LT(t.Duty, 100.0);
    }
    // Blanking makes the duty land between 95 and 100: it is reported unraised.
    const std::vector<std::string> lines = {"[00-00]"};
    THRTimingInput in = ExampleInput(lines);
    // Blanking of 100 takes 800 off the net time: 509496.67 / 8 gives 63687, and 63687 x 8 /
    // 510416.67 is about 99.82 %.
    in.g = 100;
    const THRTiming t = CalcHRTiming(d, in, lines);
    EXPECT_GE(t.Duty, 95.0);
    EXPECT_LT(t.Duty, 99.9);
    EXPECT_EQ(t.DutyText.size(), 6u);
}

TEST(HRTiming, ZeroDivisorsGiveZeroTimes) {
    TRxc_DPARA d;
    const auto lines = DefaultFourGroupLines();
    for (int which = 0; which < 4; ++which) {
        // The input is rebuilt in each round so that only one divisor is zero at a time.
        THRTimingInput in = ExampleInput(lines);
        if (which == 0) in.R = 0;
        if (which == 1) in.b = 0;
        if (which == 2) in.h = 0;
        if (which == 3) in.Fold = 0;
        const THRTiming t = CalcHRTiming(ExampleDPara(d), in, lines);
        EXPECT_EQ(t.MaxLoad, 0) << which;
        // Fold enters only the load, so the scene time survives a Fold of 0.
        if (which != 3) {
            EXPECT_EQ(t.SceneTime, 0) << which;
        }
    }
}

class HighRefreshParams : public ::testing::Test {
  protected:
    void SetUp() override { OpenLibraryCatalogs(); }
    void TearDown() override { CloseLibraryCatalogs(); }
    // As a member, the folder exists before SetUp opens the catalogs and is removed only after
    // TearDown has closed them.
    testing::TempProgramFolder folder;
};

TEST_F(HighRefreshParams, DefaultCatalogEntrySetsTheDisplayParameters) {
    TTx tx;
    tx.AddScreen(std::make_unique<TScreen>());
    TScreen& screen = tx.GetScreen(0);
    screen.RouteSeq = 1;
    TRxc_DPARA& d = screen.DPara();
    ExampleDPara(d);
    d.Display_Mode_HR = Display_RefreshRate_HR;
    d.Gray_Scale_HR = 12;
    d.Scan_Rate_HR = 4;
    d.User_Freq_Factor_HR = 2;
    d.Blanking = 20;
    ScanJson scan = test::MakeScan(16);
    scan["MPARA"][0]["Decode"] = 0;
    const THighRefreshParams p = CalcHighRefreshParams(tx, d, 0, scan);
    EXPECT_EQ(p.ScanChText.substr(0, 10), "Gray = 48\r");
    // The generated table text is also stored in the screen's parameters, as are the minimum OE
    // time, scan number and scene time checked below.
    EXPECT_EQ(d.Custom_GrayTable_HR, p.GrayTableText);
    EXPECT_EQ(p.Lines.size(), 4u);
    EXPECT_EQ(p.OEMin, 10);
    EXPECT_EQ(d.OE_Min_HR, 10);
    EXPECT_EQ(d.Scan_Num_HR, 2u);
    EXPECT_EQ(d.Scene_Time_HR, 1294u);
    EXPECT_EQ(p.MaxLoad, 161);
    EXPECT_EQ(p.DutyText, "69.88%");

    // A 74HC595 decoder adds 512 to the blanking; half frame rate halves R.
    scan["MPARA"][0]["Decode"] = 2;
    const THighRefreshParams decoded = CalcHighRefreshParams(tx, d, 0, scan);
    // The 512 extra steps cost 4096 of the time per entry, which leaves 6257.68 / 8 / 128, about
    // 6.
    EXPECT_LT(decoded.OEMin, 10);
    tx.FPS_Half_Flag = 1;
    scan["MPARA"][0]["Decode"] = 0;
    CalcHighRefreshParams(tx, d, 0, scan);
    EXPECT_EQ(d.Scan_Num_HR, 2u) << "a = factor x R x rate, divided by R x rate again";
    EXPECT_GT(d.Scene_Time_HR, 1294u);
}

TEST_F(HighRefreshParams, LoadIsLimitedByTheModuleTypeDoorWidth) {
    TTx tx;
    tx.AddScreen(std::make_unique<TScreen>());
    TRxc_DPARA& d = tx.GetScreen(0).DPara();
    // One scan line at rate 1 and factor 1 leaves so much time that the limit decides the load,
    // not the timing.
    d.Scan_Rate_HR = 1;
    d.User_Freq_Factor_HR = 1;
    for (int moduleType : {0, 2, 7}) {
        ScanJson scan = test::MakeScan(1, moduleType);
        const THighRefreshParams p = CalcHighRefreshParams(tx, d, 0, scan);
        EXPECT_EQ(p.MaxLoad, moduleType == 2 ? 1024 : 384) << moduleType;
    }
}

}  // namespace
}  // namespace kav::cfg
