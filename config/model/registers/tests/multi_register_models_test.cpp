/*
 * Checks PWM modes 7, 9, 11 and 19, which spread their settings over several register groups. It
 * covers the texts shown for current gains, the line time and visual refresh figures, and the bits
 * that scan count and scan rate replace in the stored words. Constructors normalise Scan_Rate_HR
 * in the screen's shared parameters and may merge it into register 1, so each test sets scan rate
 * and scan count before it makes a model.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/model/registers/pwm_mode11.h"
#include "config/model/registers/pwm_mode19.h"
#include "config/model/registers/pwm_mode7.h"
#include "config/model/registers/pwm_mode9.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

class MultiRegisterModels : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SetFrameRate(60);
        dpara().Blanking = 20;
        screen().RouteSeq = 4;  // no cascade direction: a PWM count of 0
    }
};

// Two ranges are joined into one slider. Positions 0 to 255 are the register value itself, at
// register / 256 x 50 %. From 256 on div4n is 1, the register is position - 192 and the scale is
// 200 %, so position 256 gives 64 and 50.00 %, just above the 49.80 % of position 255. Position
// 448 is past the end and gives register 0.
TEST(CurrentTexts, Mode7PositionsToRegisterValues) {
    struct Case {
        std::uint32_t position;
        std::uint8_t reg, div4n;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "0.00%"},     {128, 128, 0, "25.00%"},  {255, 255, 0, "49.80%"},
        {256, 64, 1, "50.00%"}, {447, 255, 1, "199.22%"}, {448, 0, 1, "0.00%"},
    };
    for (const auto& c : cases) {
        // Both outputs start at a value that no case expects, so one left unwritten is noticed.
        std::uint8_t reg = 99, div4n = 99;
        EXPECT_EQ(TPWM_Mode7Class::GetIOut(c.position, reg, div4n), c.text) << c.position;
        EXPECT_EQ(reg, c.reg) << c.position;
        EXPECT_EQ(div4n, c.div4n) << c.position;
    }
}

// Mode 9 changes its step between gains 31 and 32, so both ends of both halves are listed. Modes
// 11 and 19 are linear at gain / 128: 64 gives 50 % and 255 gives 199.22 %.
TEST(CurrentTexts, GainCodesOfModes9And11And19) {
    struct Case {
        std::function<std::string(std::uint32_t)> text;
        std::uint32_t gain;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {TPWM_Mode9Class::GetIOut, 0, "12.50%"},     {TPWM_Mode9Class::GetIOut, 31, "48.83%"},
        {TPWM_Mode9Class::GetIOut, 32, "50.77%"},    {TPWM_Mode9Class::GetIOut, 63, "193.85%"},
        {TPWM_Mode11Class::GetIOut, 0, "0.00%"},     {TPWM_Mode11Class::GetIOut, 64, "50.00%"},
        {TPWM_Mode19Class::GetIOut, 128, "100.00%"}, {TPWM_Mode19Class::GetIOut, 255, "199.22%"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].text(cases[i].gain), cases[i].expected) << "case " << i;
}

// The level sits in bits 13, 12 and 4 of the word (mask 0x3010). Other bits are ignored, so 0xCFEF
// reads like 0x0000 and 0xFFFF like 0x3010. Combinations without a level read as 0, and levels
// outside 1 to 5 are written as 0x0000.
TEST(LowGhost, LevelsAndCodes) {
    struct Case {
        std::uint16_t word;
        std::uint16_t level;
    };
    const std::vector<Case> read = {{0x3010, 1}, {0x3000, 2}, {0x2010, 3}, {0x2000, 4}, {0x0000, 5},
                                    {0x0010, 0}, {0x1000, 0}, {0x1010, 0}, {0xCFEF, 5}, {0xFFFF, 1}};
    for (const auto& c : read)
        EXPECT_EQ(TPWM_Mode9Class::GetLowghost(c.word), c.level) << std::hex << c.word;
    const std::vector<Case> written = {{0x0000, 0}, {0x3010, 1}, {0x3000, 2}, {0x2010, 3},
                                       {0x2000, 4}, {0x0000, 5}, {0x0000, 6}, {0x0000, 0xFFFF}};
    for (const auto& c : written)
        EXPECT_EQ(TPWM_Mode9Class::SetRegdataFromLowghost(c.level), c.word) << c.level;
    // The extra bit 0x0200 lies outside the mask and must not disturb the way back.
    for (std::uint16_t level = 1; level <= 5; ++level)
        EXPECT_EQ(TPWM_Mode9Class::GetLowghost(TPWM_Mode9Class::SetRegdataFromLowghost(level) | 0x0200),
                  level);
    EXPECT_EQ(TPWM_Mode9Class::GetLowghost(TPWM_Mode9Class::SetRegdataFromLowghost(0)), 5)
        << "0 reads back as 5";
}

TEST_F(MultiRegisterModels, ConstructorsResetAnUnknownScanRate) {
    struct Case {
        const char* name;
        std::uint32_t before, after;
        // Construction is delayed in a function because the scan rate has to be in place before
        // the constructor runs.
        std::function<std::unique_ptr<TPWM_Model>()> make;
    };
    // Each mode has its own set of known rates and its own fallback: 8 is unknown to mode 9 and
    // becomes 4, whereas modes 7 and 11 fall back to 8. The last case shows that a known rate is
    // left alone.
    const std::vector<Case> cases = {
        {"mode 7", 1, 8,
         [&] { return std::make_unique<TPWM_Mode7Class>(screen(), dpara(), pugi::xml_node(), 24); }},
        {"mode 9", 8, 4,
         [&] { return std::make_unique<TPWM_Mode9Class>(screen(), dpara(), pugi::xml_node(), 24); }},
        {"mode 11", 3, 8,
         [&] { return std::make_unique<TPWM_Mode11Class>(screen(), dpara(), pugi::xml_node(), 24); }},
        {"mode 19", 3, 1,
         [&] { return std::make_unique<TPWM_Mode19Class>(screen(), dpara(), pugi::xml_node(), 24); }},
        {"mode 9 known", 2, 2,
         [&] { return std::make_unique<TPWM_Mode9Class>(screen(), dpara(), pugi::xml_node(), 24); }},
    };
    for (const auto& c : cases) {
        dpara().Scan_Rate_HR = c.before;
        // The model is dropped at once; what is tested is the value its constructor leaves in the
        // shared parameters.
        c.make();
        EXPECT_EQ(dpara().Scan_Rate_HR, c.after) << c.name;
    }
}

// A catalog entry with empty groups and no entry at all lead to different defaults, so both ways
// are made. The timing then follows from 16 rows at 60 Hz with 0.98 of the frame usable.
TEST_F(MultiRegisterModels, Mode7DefaultsAndTiming) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<ChipType><reg1/><reg2/><reg3/><reg4/></ChipType>"));
    TPWM_Mode7Class fromCatalog(screen(), dpara(), doc.first_child(), 24);
    EXPECT_EQ(fromCatalog.reg1_Red, 0x07B0);
    TPWM_Mode7Class builtIn(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(builtIn.reg1_Blue, 0x0770);
    EXPECT_EQ(builtIn.reg2_Green, 0x67FE);
    EXPECT_EQ(dpara().Freq_L_HR, 4);
    EXPECT_EQ(dpara().Freq_HR, 8);
    EXPECT_EQ(builtIn.GClk_LevelL, 3);
    EXPECT_DOUBLE_EQ(builtIn.Line_ScanTime(), 8832.0);
    EXPECT_DOUBLE_EQ(builtIn.Wri_Reg_Time(), 7200.0);
    // (16 333 333.3 - 7200) / ((8832 + 1280) x 16) = 100.9
    EXPECT_EQ(builtIn.Scan_Sessions(), 100u);
    // 100 whole sessions in each of 60 frames per second.
    EXPECT_EQ(builtIn.Visual_RefreshRate(), 6000u);
    EXPECT_EQ(builtIn.GrayScale(), 15u);
    // The share of the usable frame in which lines are lit, in percent: 8832 x 16 x 100 ns of 16
    // 333 333 ns is about 86.5.
    EXPECT_NEAR(builtIn.Brightness(), 8832.0 * 16 * 100 / (980e6 / 60) * 100, 1e-9);
}

TEST_F(MultiRegisterModels, LineTimesPerScanRate) {
    struct Case {
        int mode;
        std::uint32_t rate;
        bool tableB;
        std::uint32_t line;
    };
    // Table B of mode 19 adds 896 ns at every rate, for example 66624 against 65728. In mode 9 the
    // rates 2 and 3 share one line time although their flags differ.
    const std::vector<Case> cases = {
        {9, 1, false, 33344},  {9, 2, false, 16960},  {9, 3, false, 16960},  {9, 4, false, 8768},
        {11, 1, false, 65536}, {11, 2, false, 32768}, {11, 4, false, 16384}, {11, 8, false, 8320},
        {19, 1, false, 65728}, {19, 2, false, 32960}, {19, 4, false, 16576}, {19, 8, false, 8384},
        {19, 1, true, 66624},  {19, 2, true, 33856},  {19, 4, true, 17472},  {19, 8, true, 9280},
    };
    for (const auto& c : cases) {
        dpara().Scan_Rate_HR = c.rate;
        std::uint32_t line = 0;
        if (c.mode == 9) {
            line = TPWM_Mode9Class(screen(), dpara(), pugi::xml_node(), 24).Line_ScanTime();
        } else if (c.mode == 11) {
            line = TPWM_Mode11Class(screen(), dpara(), pugi::xml_node(), 24).Line_ScanTime();
        } else {
            TPWM_Mode19Class m(screen(), dpara(), pugi::xml_node(), 24);
            // Bit 3 alone selects the other table; the built-in word is 0xCC40.
            if (c.tableB) m.reg3_Red = 0xCC48;
            line = m.Line_ScanTime();
        }
        EXPECT_EQ(line, c.line) << "mode " << c.mode << " rate " << c.rate << (c.tableB ? " B" : "");
    }
}

// The table is chosen at each call, so a changed register takes effect without making a new model.
// At rate 1 the cycles times 64 ns give the line times: 1027 x 64 = 65728 and 1041 x 64 = 66624.
TEST_F(MultiRegisterModels, Mode19TableFollowsBit3OfReg3Red) {
    dpara().Scan_Rate_HR = 1;
    TPWM_Mode19Class m(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(m.Get_Accelerate(dpara()).GCLKCycles, 1027u);
    m.reg3_Red = 0xCC48;
    EXPECT_EQ(m.Get_Accelerate(dpara()).GCLKCycles, 1041u);
    // An unknown rate uses the row for rate 1 of the selected table and is also written back as 1.
    dpara().Scan_Rate_HR = 3;
    EXPECT_EQ(m.Get_Accelerate(dpara()).GCLKCycles, 1041u);
    EXPECT_EQ(dpara().Scan_Rate_HR, 1u);
}

TEST_F(MultiRegisterModels, VisualRefreshFigures) {
    // Rate 4 is known to all three modes, so none of the constructors below changes it for the
    // next one.
    dpara().Scan_Rate_HR = 4;
    TPWM_Mode9Class nine(screen(), dpara(), pugi::xml_node(), 24);
    // (16 500 000 - 3456 - 4096) / ((8768 + 1280) x 16) = 102.6
    EXPECT_EQ(nine.Wri_Reg_Time(), 3456u);
    EXPECT_EQ(nine.Scan_Sessions(), 102u);
    EXPECT_EQ(nine.GrayScale(), 14u);  // 7 + 7
    TPWM_Mode11Class eleven(screen(), dpara(), pugi::xml_node(), 24);
    // (16 333 333.3 - 3456) / ((16384 + 1280) x 16) = 57.8
    EXPECT_EQ(eleven.Scan_Sessions(), 57u);
    // 57 sessions x 60 frames; the fraction of a session is dropped before multiplying.
    EXPECT_EQ(eleven.Visual_RefreshRate(), 3420u);
    EXPECT_EQ(eleven.GrayScale(), 14u);
    TPWM_Mode19Class nineteen(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(nineteen.Wri_Reg_Time(), 4608u);
}

// The sum of the rounded base-2 logarithms of both counts is held between the two limits. 1 and
// 1024 give 0 + 10, raised to 13; 32 and 1024 give 5 + 10, lowered to 14.
TEST(ScanCountGrayScale, ClampedTo13And14) {
    EXPECT_EQ(ClampedGrayScale(1, 1024, 13, 14), 13u);
    EXPECT_EQ(ClampedGrayScale(32, 1024, 13, 14), 14u);
    EXPECT_EQ(ClampedGrayScale(8, 130, 13, 14), 13u);  // 3 + 7 clamped
    EXPECT_EQ(ClampedGrayScale(64, 130, 0, 99), 13u);  // 6 + 7
}

TEST_F(MultiRegisterModels, Register1MergesOfModes11And19) {
    // Bits 14 and 13 take the multiplier and bits 12 to 8 the scan count less 1; bit 15 and the
    // low byte stay. Multiplier 2 and scan 16 give 0x4000 + 0x0F00 + 0x39 = 0x4F39. The third line
    // shows bit 15 surviving.
    EXPECT_EQ(MergeScanCountWord(0x7F39, 2, 16), 0x4F39);
    EXPECT_EQ(MergeScanCountWord(0x6F39, 1, 32), 0x3F39);
    EXPECT_EQ(MergeScanCountWord(0xFFFF, 0, 1), 0x80FF);
    dpara().Scan_Rate_HR = 4;  // multiplier 2
    screen().Scan = 16;
    // The constructor already merges, so scan rate and scan count must be set before the model is
    // made.
    EXPECT_EQ(TPWM_Mode11Class(screen(), dpara(), pugi::xml_node(), 24).reg1_Green, 0x4F39);
    dpara().Scan_Rate_HR = 2;  // multiplier 1
    screen().Scan = 32;
    TPWM_Mode19Class nineteen(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(nineteen.reg1_Blue, 0x3F39);
    EXPECT_EQ(nineteen.reg3_Red, 0xCC40);
    TPWM_Mode11Class eleven(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(eleven.reg2_Red, 0xF41F) << "built-in value without a catalog entry";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<ChipType><reg1/><reg2/><reg3/></ChipType>"));
    EXPECT_EQ(TPWM_Mode11Class(screen(), dpara(), doc.first_child(), 24).reg2_Red, 0xF403);
}

TEST_F(MultiRegisterModels, Mode9BlockMergesTheGClkFlagsAndScan) {
    dpara().Scan_Rate_HR = 3;  // GCLKFreq set, DoubleFreq clear
    TPWM_Mode9Class m(screen(), dpara(), pugi::xml_node(), 24);
    m.reg1_Red = 0x0000;
    m.reg2_Green = 0x0400;
    // The scan count comes from the description passed in, 32 rows, and not from the screen, which
    // the fixture sets to 16.
    const TRegisterBlock block = m.BuildRegdata(test::MakeScan(32), dpara());
    ASSERT_EQ(block.size(), 50u);
    EXPECT_EQ(block[1], 0);
    // The stored word is 0, so only merged bits remain: (32 - 1) << 8 is 0x1F00, and bit 6 stands
    // for GCLKFreq.
    EXPECT_EQ(GetWord(block, 26), 0x1F40);
    EXPECT_EQ(GetWord(block, 28), (0xEF2B & 0xE0FF) | 0x1F00 | 0x0040);
    EXPECT_EQ(GetWord(block, 34), 0x0000) << "bit 10 follows DoubleFreq";
    EXPECT_EQ(GetWord(block, 38), 0xC003);
    for (std::size_t b = 44; b < 50; ++b)
        EXPECT_EQ(block[b], 0);
}

TEST_F(MultiRegisterModels, Mode11BlockLeavesGroup4Empty) {
    TPWM_Mode11Class m(screen(), dpara(), pugi::xml_node(), 24);
    m.Enabled_Open_Circ = true;
    const TRegisterBlock block = m.BuildRegdata(test::MakeScan(16), dpara());
    ASSERT_EQ(block.size(), 50u);
    // The open-circuit flag goes out as bit 1 of this byte.
    EXPECT_EQ(block[1], 2);
    // These six bytes would hold the three words of a fourth register group, which mode 11 does
    // not write.
    for (std::size_t b = 44; b < 50; ++b)
        EXPECT_EQ(block[b], 0) << b;
}

}  // namespace
}  // namespace kav::cfg
