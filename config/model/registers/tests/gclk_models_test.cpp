/*
 * Checks how PWM modes 3, 8 and 10 turn frame rate, scan rows and refresh factor into a clock in
 * MHz, a level from a threshold table, a line time and finally a register block. The expected
 * figures are worked by hand from the one screen the fixture sets up. The models work on that
 * screen's own parameter object, so constructing them or reading their timing can write
 * Scan_Rate_HR back into it. Tests that depend on the scan rate therefore set it again before each
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model/registers/pwm_mode10.h"
#include "config/model/registers/pwm_mode3.h"
#include "config/model/registers/pwm_mode8.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

// Keeps the texts and the selection a model gives to the list, so that the test can compare them
// afterwards.
class RecordingListBox : public TRateListBox {
  public:
    void Clear() override { items.clear(); }
    void AddItem(const std::string& text) override { items.push_back(text); }
    void SetItemIndex(int index) override { itemIndex = index; }
    std::vector<std::string> items;
    // Neither a valid index nor the -1 that means no selection, so a list whose index was never
    // set can be told apart.
    int itemIndex = -2;
};

class GClkModels : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SetFrameRate(60);
        dpara().Blanking = 0;
        // Asks for three scan sessions per frame: 3 x 16 rows x 1024 cycles make the 49152 cycles
        // that the clock has to fit into one frame.
        dpara().User_Freq_Factor_HR = 3;
        dpara().Scan_Rate_HR = 1;
        screen().RouteSeq = 4;  // no cascade direction: a PWM count of 0
    }
};

TEST(GClkLevel, ThresholdTableBoundaries) {
    struct Case {
        double mhz;
        std::uint32_t level;
    };
    const std::vector<Case> cases = {
        {25.0, 1},
        {20.84, 1},
        {20.83, 2},
        {15.64, 2},
        {15.63, 2},
        {15.62, 3},
        {12.5, 4},
        {12.49, 4},
        {10.42, 5},
        {8.94, 5},
        {8.93, 6},
        {7.82, 6},
        {7.81, 7},
        {6.94, 7},
        {6.93, 8},
        {6.25, 9},
        {5.68, 10},
        {5.21, 11},
        {4.81, 12},
        {4.46, 13},
        {4.17, 14},
        {4.18, 13},
        {3.91, 14},
        {3.90, 15},
        {3.47, 15},
        {3.46, 17},
        {3.13, 19},
        {3.01, 19},
        {2.98, 20},
        {2.6, 20},
        {2.59, 23},
        {2.31, 23},
        {2.30, 26},
        {2.08, 26},
        {2.07, 29},
        {1.89, 32},
        {1.6, 32},
        {1.59, 38},
        {1.3, 38},
        {1.29, 47},
        {1.14, 54},
        {1.00, 54},
        {0.99, 54},
        {0.98, 63},
        {0.0, 63},
        // Taken with two decimals first: 20.834 is 20.83.
        {20.834, 2},
        {15.625, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GClkLevelFor(c.mhz), c.level) << c.mhz;
}

// At 60 Hz mode 3 may use 0.98 of the frame, 16 333 333 ns. Less the 1152 ns of register writing,
// 49152 cycles need 3.0095 MHz, which becomes 3.01 and falls into level 19.
TEST_F(GClkModels, Mode3WorkedExample) {
    TPWM_Mode3Class m(screen(), dpara(), pugi::xml_node(), 16);
    EXPECT_EQ(m.Rxc_PWM_Count(), 0u);
    EXPECT_EQ(m.Scan_Sessions(), 3u);
    EXPECT_EQ(m.Wri_Reg_Time(), 1152u);
    EXPECT_DOUBLE_EQ(m.GClkMHz(), 3.01);
    EXPECT_EQ(m.GClk_LevelL(), 19u);
    EXPECT_EQ(m.GClk_LevelH(), 19u);
    // Derived from the rounded clock: 1024 cycles / 3.01 MHz = 340 199 ns.
    EXPECT_EQ(m.Line_ScanTime(), 340199u);
    EXPECT_EQ(m.Rxc_MaxWidth(), 332u);
    EXPECT_EQ(m.Rxc_MaxHeight(), 16u * 16u);
    EXPECT_EQ(m.GrayScale(), 12u);  // round(log2 3) + 10
}

TEST_F(GClkModels, EveryGClkModeResetsAnUnknownScanRateWhenTimingIsRead) {
    auto check = [&](auto make, const char* name) {
        SCOPED_TRACE(name);
        dpara().Scan_Rate_HR = 4;
        auto m = make();
        // Set again because the constructor may already have replaced the 4; only then does the
        // next read prove that it does the reset itself.
        dpara().Scan_Rate_HR = 4;
        (void)m->Line_ScanTime();
        EXPECT_EQ(dpara().Scan_Rate_HR, 1u);
        dpara().Scan_Rate_HR = 8;
        (void)m->GClkMHz();
        EXPECT_EQ(dpara().Scan_Rate_HR, 1u);
    };
    check([&] { return std::make_unique<TPWM_Mode3Class>(screen(), dpara(), pugi::xml_node(), 16); },
          "mode 3");
    check([&] { return std::make_unique<TPWM_Mode8Class>(screen(), dpara(), pugi::xml_node(), 16); },
          "mode 8");
    check([&] { return std::make_unique<TPWM_Mode10Class>(screen(), dpara(), pugi::xml_node(), 16); },
          "mode 10");
}

// Pins when the write to the shared parameters happens: modes 8 and 10 do it on construction, mode
// 3 leaves the value alone until timing is asked for.
TEST_F(GClkModels, ConstructorsOfModes8And10ResetTheScanRate) {
    dpara().Scan_Rate_HR = 4;
    TPWM_Mode8Class eight(screen(), dpara(), pugi::xml_node(), 16);
    EXPECT_EQ(dpara().Scan_Rate_HR, 1u);
    dpara().Scan_Rate_HR = 4;
    TPWM_Mode10Class ten(screen(), dpara(), pugi::xml_node(), 16);
    EXPECT_EQ(dpara().Scan_Rate_HR, 1u);
    dpara().Scan_Rate_HR = 4;
    TPWM_Mode3Class three(screen(), dpara(), pugi::xml_node(), 16);
    EXPECT_EQ(dpara().Scan_Rate_HR, 4u) << "mode 3 looks up only when timing is read";
}

TEST_F(GClkModels, MaxRefreshRateAndTheUserList) {
    TPWM_Mode8Class m(screen(), dpara(), pugi::xml_node(), 24);
    // With no blanking this is round(31.25e6 / 1026 / 16) = 1904. Whole multiples of the 60 Hz
    // frame rate up to it give 1904 div 60 = 31 list entries.
    EXPECT_EQ(m.Max_RefreshRate(), 1904u);
    RecordingListBox box;
    // An entry from before must vanish, which shows that the list is cleared before it is filled.
    box.items = {"stale"};
    m.Init_User_Freq_List(box, 1);
    ASSERT_EQ(box.items.size(), 31u);
    EXPECT_EQ(box.items.front(), "60");
    EXPECT_EQ(box.items.back(), "1860");
    EXPECT_EQ(box.itemIndex, 1);
    for (std::int32_t i = 0; i < 31; ++i)
        EXPECT_EQ(m.Get_User_Freq_Factor(i), static_cast<std::uint32_t>(i + 1));
    // An index outside the factors on either side falls back to factor 1, not to an error.
    EXPECT_EQ(m.Get_User_Freq_Factor(31), 1u);
    EXPECT_EQ(m.Get_User_Freq_Factor(-1), 1u);
    // The reverse lookup gives the position of a factor. An unknown factor gives 0, which is also
    // the position of factor 1, so a caller cannot tell the two apart.
    EXPECT_EQ(m.Get_User_Freq_Factor_Inedx(5), 4u);
    EXPECT_EQ(m.Get_User_Freq_Factor_Inedx(1), 0u);
    EXPECT_EQ(m.Get_User_Freq_Factor_Inedx(99), 0u);

    // A shorter list keeps the factors of the longer one; a default index past the end selects nothing.
    dpara().Blanking = 1000;
    SetFrameRate(120);
    m.Init_User_Freq_List(box, 8);
    EXPECT_EQ(box.items.size(), 8u);  // round(31.25e6 / 2026 / 16) = 964, div 120
    EXPECT_EQ(box.items.back(), "960");
    EXPECT_EQ(box.itemIndex, -1);
    EXPECT_EQ(m.Get_User_Freq_Factor(30), 31u);
    m.Init_User_Freq_List(box, 7);
    EXPECT_EQ(box.itemIndex, 7);
}

// Lays out the whole 45-byte block by hand, so a byte written anywhere else fails the comparison
// too.
TEST_F(GClkModels, Mode3BlockByteMap) {
    TPWM_Mode3Class m(screen(), dpara(), pugi::xml_node(), 16);
    m.Enable_Gain_Reset = true;
    m.reg1_Red_Compensation = 6;
    m.reg1_Green_Compensation = 1;  // green and blue settings reach no register
    m.reg1_DataUpdateMode = 1;
    m.reg1_OEUpdateMode = 1;
    m.reg1_Red_Crossflow = 2;
    m.reg1_Red_Blanking = 1;
    m.reg1_CurrentGain_R = 7;
    m.reg1_CurrentGain_G = 0x3F;  // five bits go out
    m.reg1_CurrentGain_B = 0;
    m.Gain_Reset_R = true;
    m.Gain_Reset_G = false;
    m.Gain_Reset_B = false;
    const TRegisterBlock block = m.BuildRegdata(test::MakeScan(16), dpara());
    ASSERT_EQ(block.size(), 45u);
    // Bits 4 to 8 are clear here, so adding a five-bit gain shifted left by 4 cannot carry into
    // the other settings. The sum is 0xC609.
    const std::uint16_t base = 0xC000 | 0x0400 | 0x0200 | 0x0008 | 0x0001;
    std::vector<std::uint8_t> expected(45, 0);
    expected[1] = 1;
    expected[6] = 0;
    expected[7] = 3;
    // The line time goes out in units of 8 ns, rounded down and with the low byte first: 42524 =
    // 0xA61C gives the bytes 1C A6 00 00.
    const std::uint32_t eighths = 340199 / 8;
    for (int i = 0; i < 4; ++i)
        expected[8 + i] = static_cast<std::uint8_t>(eighths >> (8 * i));
    expected[12] = 19;
    expected[13] = 19;
    // The first three words follow the Gain_Reset flags for red, green and blue: a set flag gives
    // gain 0, a clear one the full 0x1F. The last three carry the current gains 7, 0x3F cut to
    // 0x1F, and 0.
    const std::uint16_t words[6] = {base,
                                    static_cast<std::uint16_t>(base + 0x1F0),
                                    static_cast<std::uint16_t>(base + 0x1F0),
                                    static_cast<std::uint16_t>(base + 0x70),
                                    static_cast<std::uint16_t>(base + 0x1F0),
                                    base};
    for (int i = 0; i < 6; ++i) {
        expected[20 + 2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        expected[21 + 2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    EXPECT_EQ(block, expected);
}

TEST_F(GClkModels, Mode8And10BlocksCarryTheComputedLevelTwiceAndTheWords) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string("<ChipType><reg1 reg1_Red='688' reg1_Green='688' reg1_Blue='688'/></ChipType>"));
    // The catalog entry gives 688 = 0x02B0, while mode 8 below gets an empty node and keeps its
    // built-in 0x06B0. The two sources can thus be told apart in the blocks.
    TPWM_Mode10Class ten(screen(), dpara(), doc.first_child(), 24);
    EXPECT_EQ(ten.reg1_Red, 0x02B0);
    TPWM_Mode8Class eight(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(eight.reg1_Green, 0x06B0);
    // The casts give the list one pointer type, and both modes are then driven through the base
    // class whose BuildRegdata they share.
    for (const TPWM_GClkWordModel* m :
         {static_cast<const TPWM_GClkWordModel*>(&ten), static_cast<const TPWM_GClkWordModel*>(&eight)}) {
        const TRegisterBlock block = m->BuildRegdata();
        ASSERT_EQ(block.size(), 50u);
        // q = 0.99: 49152 cycles in 16 498 848 ns need 2.98 MHz, level 20.
        EXPECT_EQ(m->GClk_LevelL(), 20u);
        EXPECT_EQ(block[12], 20);
        EXPECT_EQ(block[13], 20);
        EXPECT_EQ(block[7], 3);
        EXPECT_EQ(GetWord(block, 26), m->reg1_Red);
        EXPECT_EQ(GetWord(block, 30), m->reg1_Blue);
        // Picks the edges of the gaps around the written ranges 6 to 13 and 26 to 31, where a
        // shifted field would show first.
        for (std::size_t b : {0, 1, 2, 3, 4, 5, 14, 19, 20, 25, 32, 49})
            EXPECT_EQ(block[b], 0) << b;
    }
}

}  // namespace
}  // namespace kav::cfg
