/*
 * Pins the timing arithmetic of the current-gain modes, first in the free functions and then
 * through the models. Frame budget, line time, blanking and register write time decide how many
 * scan sessions fit in a frame; refresh rate, gray depth and brightness follow from that count.
 * The model tests change the fixture's screen and display parameters and read the figures back,
 * including the fallbacks for an unknown scan rate and an absent library configuration.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/registers/current_gain_model.h"
#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode6.h"
#include "config/model/registers/register_timing.h"
#include "config/model/registers/tests/register_fixture.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {
namespace {

// The expected values fit 1e9 times the factor at 60, and 1e9 less 200,000 per unit of frame rate
// at 59 and 61, where the factor plays no part: 1e9 - 59 x 200,000 = 988,200,000.
TEST(RegisterTiming, FrameBudget) {
    EXPECT_DOUBLE_EQ(FrameBudget(60, 0.98), 980000000.0);
    EXPECT_DOUBLE_EQ(FrameBudget(60, 0.99), 990000000.0);
    EXPECT_DOUBLE_EQ(FrameBudget(59, 0.98), 988200000.0);
    EXPECT_DOUBLE_EQ(FrameBudget(61, 0.98), 987800000.0);
}

TEST(RegisterTiming, LineScanTimeAtTheGclkLevels) {
    struct Case {
        std::uint32_t F, L, H, ns;
    };
    // The figures fit (2^F + 33) clocks of (L + H + 2) x 8 ns. For F 8 and levels 3/3 that is 289
    // x 64 = 18496.
    for (const Case c : {Case{10, 3, 3, 67648}, Case{9, 3, 3, 34880}, Case{8, 3, 3, 18496},
                         Case{7, 3, 3, 10304}, Case{10, 1, 1, 33824}, Case{7, 0, 0, 2576}}) {
        EXPECT_EQ(LineScanTimeA(c.F, c.L, c.H), c.ns) << c.F << " " << c.L << "/" << c.H;
    }
    // Levels 3/3 give a 64 ns clock, hence 1000 / 64 = 15.625 MHz, and 20 blanking clocks take
    // 1280 ns.
    EXPECT_DOUBLE_EQ(GclkMHz(3, 3), 15.625);
    EXPECT_FLOAT_EQ(BlankingTime(20, 3, 3), 1280.0f);
}

TEST(RegisterTiming, WidthHeightAndGrayScaleLimits) {
    EXPECT_EQ(ScanMaxWidth(8, 1), 384u);
    EXPECT_EQ(ScanMaxWidth(32, 1), 256u);
    EXPECT_EQ(ScanMaxWidth(16, 2), 256u);
    EXPECT_EQ(ScanMaxWidth(0, 1), 0u);
    EXPECT_EQ(CardMaxHeight(16, 24, 2), 768u);
    struct Case {
        std::uint32_t sessions, cycles, depth;
    };
    // Depth matches log2 of sessions x cycles, rounded to the nearest whole number and held
    // between 10 and 16. 51 x 256 = 13056 has log2 13.67 and gives 14; 256 x 1024 would be 18 and
    // is capped.
    for (const Case c : {Case{1, 1024, 10}, Case{256, 1024, 16}, Case{51, 256, 14}, Case{104, 256, 15},
                         Case{0, 128, 10}, Case{3, 512, 11}}) {
        EXPECT_EQ(GrayScaleDepth(c.sessions, c.cycles), c.depth) << c.sessions << "/" << c.cycles;
    }
}

TEST(RegisterTiming, SessionsNeverNegative) {
    // A write time of 2e7 ns exceeds the 16.3e6 ns frame. The result must stop at 0, as a negative
    // value turned unsigned would be huge.
    EXPECT_EQ(ScanSessions(980e6, 60, 2e7, 0, 18496, 1280, 16), 0u);
    // A zero frame rate or a zero scan count must give 0 as well, since both act as divisors.
    EXPECT_EQ(ScanSessions(980e6, 0, 0, 0, 18496, 1280, 16), 0u);
    EXPECT_EQ(ScanSessions(980e6, 60, 20736, 0, 18496, 1280, 0), 0u);
    // 980e6 / 60 - 20736 = 16,312,597 ns remain, and 16 x (18496 + 1280) = 316,416 ns go to one
    // session: 51.55, cut to 51.
    EXPECT_EQ(ScanSessions(980e6, 60, 20736, 0, 18496, 1280, 16), 51u);
}

using CurrentGainTiming = test::RegisterFixture;

// The figures of the three current-gain modes for the fixture's screen: 128 pixels wide (no cards),
// modules 32 wide, so 8 chips along the cascade.
TEST_F(CurrentGainTiming, FiguresAtSeveralFrameRatesAndRates) {
    struct Case {
        int mode;
        std::uint16_t frameRate;
        std::uint32_t scanRate;
        std::uint32_t write, line, sessions, refresh, gray;
        double brightness;
    };
    // Refresh is sessions x frame rate, 51 x 60 = 3060. Brightness is the lit share of the budget
    // in percent: 51 x 16 x 18496 x 60 / 980e6 = 92.40.
    const std::vector<Case> cases = {
        {1, 60, 4, 20736, 18496, 51, 3060, 14, 92.40450612244896},
        {2, 60, 4, 20736, 18496, 51, 3060, 14, 92.40450612244896},
        {6, 60, 4, 31104, 18496, 51, 3060, 14, 92.40450612244896},
        {1, 61, 4, 20736, 18496, 51, 3111, 14, 93.20276331241142},
        {1, 30, 4, 20736, 18496, 104, 3120, 15, 92.88936820925554},
        {2, 60, 1, 20736, 67648, 14, 840, 14, 92.7744},
        {6, 60, 8, 31104, 10304, 87, 5220, 13, 87.81531428571428},
    };
    for (const auto& c : cases) {
        SetFrameRate(c.frameRate);
        dpara().Scan_Rate_HR = c.scanRate;
        dpara().Blanking = 20;
        // A mode added to the table needs its own line below, or this pointer stays null when the
        // checks use it.
        std::unique_ptr<TPWM_CurrentGainModel> model;
        if (c.mode == 1) model = std::make_unique<TPWM_Mode1Class>(screen(), dpara(), pugi::xml_node(), 24);
        if (c.mode == 2) model = std::make_unique<TPWM_Mode2Class>(screen(), dpara(), pugi::xml_node(), 24);
        if (c.mode == 6) model = std::make_unique<TPWM_Mode6Class>(screen(), dpara(), pugi::xml_node(), 24);
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " at " << c.frameRate << " rate " << c.scanRate);
        EXPECT_EQ(model->Rxc_PWM_Count(), 8u);
        EXPECT_EQ(model->Wri_Reg_Time(), c.write);
        EXPECT_EQ(model->Line_ScanTime(), c.line);
        EXPECT_EQ(model->Scan_Sessions(), c.sessions);
        EXPECT_EQ(model->Visual_RefreshRate(), c.refresh);
        EXPECT_EQ(model->GrayScale(), c.gray);
        EXPECT_NEAR(model->Brightness(), c.brightness, 1e-9);
        EXPECT_EQ(model->Rxc_MaxWidth(), 384u);
        EXPECT_EQ(model->Rxc_MaxHeight(), 16u * 24u);
    }
}

TEST_F(CurrentGainTiming, PwmCountFollowsTheCascadeDirection) {
    // The model is built before the card and the route are set, so the count has to be worked out
    // from the screen at the time of the call.
    TPWM_Mode1Class model(screen(), dpara(), pugi::xml_node(), 24);
    auto card = std::make_unique<TRxc>();
    card->Width = 256;
    card->Height = 96;
    screen().AddRxc(std::move(card));
    struct Case {
        std::uint32_t route, count;
    };
    // Width 256 / 32 x 2 chips per module row; height 96 / 32 x 2; no count for other directions.
    for (const Case c : {Case{0, 16}, Case{1, 16}, Case{2, 6}, Case{3, 6}, Case{4, 0}}) {
        screen().RouteSeq = c.route;
        EXPECT_EQ(model.Rxc_PWM_Count(), c.count) << c.route;
    }
}

TEST_F(CurrentGainTiming, UnknownScanRateFallsBackToTheDefaultRow) {
    TPWM_Mode2Class model(screen(), dpara(), pugi::xml_node(), 24);
    dpara().Scan_Rate_HR = 3;
    // Asking for the line time has a side effect: rate 3 has no row, so the default row is used
    // and its rate, 8, is written back into the display parameters. A known rate such as 2 is left
    // alone.
    EXPECT_EQ(model.Line_ScanTime(), 10304u);
    EXPECT_EQ(dpara().Scan_Rate_HR, 8u);
    dpara().Scan_Rate_HR = 2;
    const tag_PWMMode6_Accelerate row = model.Get_Accelerate(dpara());
    EXPECT_EQ(row.AccelerateValue, 1);
    EXPECT_EQ(row.GCLKCycles, 512u);
    EXPECT_EQ(dpara().Scan_Rate_HR, 2u);
}

TEST_F(CurrentGainTiming, NoLibraryConfigurationGivesNoSessions) {
    // With no sessions the refresh rate and brightness must come out as 0 too.
    SetLibraryTx(nullptr);
    TPWM_Mode1Class model(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(model.Scan_Sessions(), 0u);
    EXPECT_EQ(model.Visual_RefreshRate(), 0u);
    EXPECT_EQ(model.Brightness(), 0.0);
}

}  // namespace
}  // namespace kav::cfg
