/*
 * Checks the models of modes 1, 2 and 6, whose register-1 words combine a current gain with scan,
 * multiplier and further bits. The byte-map tests compare whole blocks with ones assembled by
 * Expected45 from the fixture's known timing. Others cover field wrapping, catalog defaults, the
 * reset of an unknown rate, the gain maximum and Assign. The constructors write into the display
 * parameters, so the order of setting parameters and creating a model matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode6.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixes the inputs behind the expected bytes: rate 4 gives multiplier code 2, gray scale 12 gives
// code 4, and 16 rows give scan code 15. kTiming also depends on these settings, so changing one
// here means working out the timing bytes again.
class CurrentGainModels : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SetFrameRate(60);
        dpara().Scan_Rate_HR = 4;
        dpara().Blanking = 20;
        dpara().Gray_Scale_HR = 12;
    }
    ScanJson scan = test::MakeScan(16);
};

// The timing bytes of the fixture's screen: 51 sessions, line 18496 ns (2312 x 8), levels 3 and 3.
const Bytes kTiming = {0x00, 0x33, 0x08, 0x09, 0x00, 0x00, 0x03, 0x03};

// Lays out a 45-byte block: flags in byte 1, the low-ash levels in bytes 4 and 5, the eight timing
// bytes from 6 to 13, and the words from byte 20, low byte first. Nine words end at byte 37,
// twelve at byte 43; bytes not named stay zero.
Bytes Expected45(std::uint8_t flags, std::uint8_t ash1, std::uint8_t ash2,
                 const std::vector<std::uint16_t>& words) {
    Bytes b(45, 0);
    b[1] = flags;
    b[4] = ash1;
    b[5] = ash2;
    std::copy(kTiming.begin(), kTiming.end(), b.begin() + 6);
    for (std::size_t i = 0; i < words.size(); ++i) {
        b[20 + 2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        b[21 + 2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return b;
}

// The block has three preset words, three working words and the register-2 words. A preset word
// has gain 0 while its colour's reset flag is set and the maximum 63 when it is clear.
TEST_F(CurrentGainModels, Mode1BlockByteMap) {
    TPWM_Mode1Class m(screen(), dpara(), pugi::xml_node(), 24);
    m.Enable_Gain_Reset = true;
    m.reg1_Reserved0 = 1;
    m.reg1_CurrentGain_R = 10;
    m.reg1_CurrentGain_G = 20;
    m.reg1_CurrentGain_B = 0x7F;  // only six bits go out
    m.Gain_Reset_R = true;
    m.Gain_Reset_G = false;
    m.Gain_Reset_B = false;
    m.reg2_Red = 0x1234;
    m.reg2_Green = 0x5678;
    m.reg2_Blue = 0x9ABC;
    // Gray 12 -> 4 in bits 15-13, multiplier 2 (rate 4), scan 16 -> 15 in bits 10-7, reserved bit 6.
    const std::uint16_t base = 0x8000 | 0x1000 | 0x0780 | 0x0040;
    // The base is 0x97C0, so the working red word with gain 10 is 0x97CA. Blue's 0x7F is cut to
    // 63.
    const Bytes expected = Expected45(
        0x01, 0, 0, {base, base + 63, base + 63, base + 10, base + 20, base + 63, 0x1234, 0x5678, 0x9ABC});
    // The free function and the member must give the same bytes.
    EXPECT_EQ(BuildPwmMode1Registers(scan, dpara(), m), expected);
    EXPECT_EQ(m.BuildRegdata(scan, dpara()), expected);
}

// Here the scan code sits one bit lower than in mode 1, in bits 10-6, so the base is 0x93C0. Only
// blue has its reset flag cleared, hence 63 in the third preset word alone. Flag value 0x02 stands
// for open-circuit detection without gain reset.
TEST_F(CurrentGainModels, Mode2BlockByteMap) {
    TPWM_Mode2Class m(screen(), dpara(), pugi::xml_node(), 24);
    m.Enable_Gain_Reset = false;
    m.Enabled_Open_Circ = true;
    m.Low_Ash1 = 7;
    m.Low_Ash2 = 9;
    m.reg1_CurrentGain_R = 1;
    m.reg1_CurrentGain_G = 2;
    m.reg1_CurrentGain_B = 3;
    m.Gain_Reset_B = false;
    const std::uint16_t base = 0x8000 | 0x1000 | (15 << 6);
    const Bytes expected =
        Expected45(0x02, 7, 9, {base, base, base + 63, base + 1, base + 2, base + 3, 0xE302, 0x2902, 0xCD02});
    EXPECT_EQ(PWM_Mode2_BuildRegdata(scan, dpara(), m), expected);
}

// In normal mode the upper bits are computed and only the low six bits come from the stored words:
// 0x1FC5 gives gain 5 on the base 0x53C0. Outside it the stored words go out as they are, and the
// preset words take their upper bits from them, so red becomes 0x1FC0 + 63.
TEST_F(CurrentGainModels, Mode6BlockByteMapInAndOutOfNormalMode) {
    TPWM_Mode6Class m(screen(), dpara(), pugi::xml_node(), 24);
    // Rate 4 puts multiplier 2 into the stored words: 0x53EB -> 0x53EB & 0xE7FF | 0x1000.
    ASSERT_EQ(m.reg1_Red, 0x53EB);
    m.reg1_Red = 0x1FC5;
    m.reg1_Green = 0x0001;
    m.reg1_Blue = 0xFFFF;
    m.Gain_Reset_R = false;
    // Mode 6 derives the open-circuit flag in byte 1 from this register bit, which is why clearing
    // the word at the end of the test leaves only the gain-reset flag.
    m.reg2_Green = 0x0040;  // open-circuit bit
    const std::uint16_t base = (2 << 13) | 0x1000 | (15 << 6);
    EXPECT_EQ(PWM_Mode6_BuildRegdata(scan, dpara(), m),
              Expected45(0x02, 0, 0,
                         {base + 63, base, base, base + 5, base + 1, base + 63, 0xF1A3, 0x0040, 0x51A3,
                          0x0012, 0x2902, 0xCD02}));
    m.Normal_Mode = false;
    m.Enable_Gain_Reset = true;
    EXPECT_EQ(PWM_Mode6_BuildRegdata(scan, dpara(), m),
              Expected45(0x03, 0, 0,
                         {0x1FC0 + 63, 0x0000, 0xFFC0, 0x1FC5, 0x0001, 0xFFFF, 0xF1A3, 0x0040, 0x51A3, 0x0012,
                          0x2902, 0xCD02}));
    m.reg2_Green = 0x0000;
    EXPECT_EQ(PWM_Mode6_BuildRegdata(scan, dpara(), m)[1], 0x01);
}

// Values too large for their field lose the high bits and must not spill into a neighbour. In mode
// 1, scan 20 gives 19, of which four bits leave 3; in modes 2 and 6, scan 33 gives 32, of which
// five bits leave 0. Mode 6 keeps its top code at 2 whatever the gray scale is.
TEST_F(CurrentGainModels, RegisterOneFieldsWrap) {
    struct Case {
        int mode;
        int scanRows;
        std::uint8_t gray;
        std::uint16_t upper;  // bits above the gain of the working red word
    };
    // Mode 1 keeps four bits of Scan - 1, modes 2 and 6 five; gray 16 writes 0, gray 10 writes 6.
    const std::vector<Case> cases = {
        {1, 16, 16, 0x1000 | (15 << 7)},
        {1, 20, 10, 0xC000 | 0x1000 | (3 << 7)},
        {1, 1, 12, 0x8000 | 0x1000},
        {2, 32, 12, 0x8000 | 0x1000 | (31 << 6)},
        {2, 33, 12, 0x8000 | 0x1000},
        {6, 33, 12, 0x4000 | 0x1000},
        {6, 20, 16, 0x4000 | 0x1000 | (19 << 6)},
    };
    for (const auto& c : cases) {
        dpara().Gray_Scale_HR = c.gray;
        const ScanJson s = test::MakeScan(c.scanRows);
        TRegisterBlock block;
        if (c.mode == 1)
            block = TPWM_Mode1Class(screen(), dpara(), pugi::xml_node(), 24).BuildRegdata(s, dpara());
        if (c.mode == 2)
            block = TPWM_Mode2Class(screen(), dpara(), pugi::xml_node(), 24).BuildRegdata(s, dpara());
        if (c.mode == 6)
            block = TPWM_Mode6Class(screen(), dpara(), pugi::xml_node(), 24).BuildRegdata(s, dpara());
        // Bytes 26 and 27 hold the fourth word, the working red one; the mask below removes its
        // six gain bits.
        const std::uint16_t working = static_cast<std::uint16_t>(block[26] | (block[27] << 8));
        EXPECT_EQ(working & 0xFFC0, c.upper)
            << "mode " << c.mode << " scan " << c.scanRows << " gray " << int(c.gray);
    }
}

TEST_F(CurrentGainModels, ConstructorTailSetsTheHighRefreshClock) {
    // Starting values that differ from 3, 3 and 6 show that the constructor itself writes the
    // clock.
    dpara().Freq_L_HR = 1;
    dpara().Freq_H_HR = 2;
    dpara().Freq_HR = 9;
    TPWM_Mode2Class m(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(dpara().Freq_L_HR, 3);
    EXPECT_EQ(dpara().Freq_H_HR, 3);
    EXPECT_EQ(dpara().Freq_HR, 6);
    EXPECT_EQ(m.GClk_LevelL, 3);
    EXPECT_EQ(m.GClk_LevelH, 3);
    EXPECT_TRUE(m.Normal_Mode);
    EXPECT_EQ(m.Decrease, 0u);
}

TEST_F(CurrentGainModels, CatalogDefaultsAndBuiltInValues) {
    // Without an entry: the built-in words.
    TPWM_Mode1Class bare1(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(bare1.reg2_Red, 0xF352);
    EXPECT_EQ(bare1.reg2_Green, 0x3952);
    EXPECT_EQ(bare1.reg2_Blue, 0xDD52);
    TPWM_Mode6Class bare6(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(bare6.reg3_Green, 0x2902);
    EXPECT_EQ(bare6.reg3_Blue, 0xCD02);

    // An entry with empty groups: the attribute defaults, added to the in-memory catalog.
    const pugi::xml_node chip = Chip("<ChipType><reg1/><reg2/><reg3/><other/></ChipType>");
    // A chip entry with empty groups gives other defaults than no entry: red is 0xE302 here but
    // 0xF352 above. The defaults are also written into the node, so the mode 6 model below reads a
    // document that mode 1 has already extended.
    TPWM_Mode1Class m1(screen(), dpara(), chip, 24);
    EXPECT_EQ(m1.reg2_Red, 0xE302);
    EXPECT_EQ(m1.reg2_Green, 0x2902);
    EXPECT_EQ(m1.reg2_Blue, 0xCD02);
    EXPECT_STREQ(chip.child("reg2").attribute("reg2_Red").value(), std::to_string(0xE302).c_str());
    EXPECT_STREQ(chip.child("reg1").attribute("Reserved0").value(), "0");
    TPWM_Mode6Class m6(screen(), dpara(), chip, 24);
    EXPECT_EQ(m6.reg3_Red, 0x0012);
    EXPECT_EQ(m6.reg3_Green, 0x0012);
    EXPECT_EQ(m6.reg3_Blue, 0x0012);
    EXPECT_EQ(m6.Defreg1_Reserved0, 2);

    // Values read: byte fields keep 8 bits, words 16, a flag is set only by 1.
    const pugi::xml_node set = Chip(
        "<ChipType><reg1 reg1_CurrentGain_R='300' reg1_Gain_Sync='2' Reserved0='1'/>"
        "<reg2 reg2_Red='70000' Enabled_Open_Circ='0'/><other Enable_Gain_Reset='1' Gain_Reset_G='0' "
        "SO_Low_Ash1='5' SO_Low_Ash2='6'/></ChipType>");
    // 300 keeps its low byte, 44, and 70000 its low 16 bits, 4464. The sync value 2 does not count
    // as set, while the absent Gain_Reset_B keeps its default of true.
    TPWM_Mode1Class r1(screen(), dpara(), set, 24);
    EXPECT_EQ(r1.reg1_CurrentGain_R, 300 & 0xFF);
    EXPECT_FALSE(r1.reg1_Gain_Sync);
    EXPECT_EQ(r1.reg1_Reserved0, 1);
    EXPECT_EQ(r1.reg2_Red, 70000 & 0xFFFF);
    EXPECT_TRUE(r1.Enable_Gain_Reset);
    EXPECT_FALSE(r1.Gain_Reset_G);
    EXPECT_TRUE(r1.Gain_Reset_B);
    TPWM_Mode2Class r2(screen(), dpara(), set, 24);
    EXPECT_FALSE(r2.Enabled_Open_Circ);
    EXPECT_EQ(r2.Low_Ash1, 0) << "the low-ash levels are read under their own names only";
    EXPECT_EQ(r2.Low_Ash2, 0);
}

// Rate 3 is replaced by 8 in the display parameters themselves, and its multiplier code 3 fills
// bits 12-11. So 0 becomes 0x1800, 65535 already has both bits, and the default blue 0x53EB
// becomes 0x5BEB.
TEST_F(CurrentGainModels, Mode6ResetsAnUnknownRateAndPutsItsMultiplier) {
    dpara().Scan_Rate_HR = 3;
    const pugi::xml_node chip = Chip("<ChipType><reg1 reg1_Red='0' reg1_Green='65535'/></ChipType>");
    TPWM_Mode6Class m(screen(), dpara(), chip, 24);
    EXPECT_EQ(dpara().Scan_Rate_HR, 8u);
    EXPECT_EQ(m.reg1_Red, 0x1800);
    EXPECT_EQ(m.reg1_Green, 0xFFFF);
    EXPECT_EQ(m.reg1_Blue, 0x5BEB);
}

TEST_F(CurrentGainModels, GainMaxIsReadFromTheChipElementOnly) {
    struct Case {
        const char* xml;
        std::uint16_t preset;  // gain field of the red preset word with its reset flag clear
        bool resetAfterParse;
    };
    // On reg1 the attribute has no effect and the maximum stays 63. A maximum of 100 does not fit
    // six bits and goes out as 36.
    const std::vector<Case> cases = {
        {"<ChipType><reg1 CurrentGain_Max='40'/></ChipType>", 63, false},
        {"<ChipType CurrentGain_Max='40'><reg1/></ChipType>", 40, false},
        {"<ChipType CurrentGain_Max='100'><reg1/></ChipType>", 100 & 0x3F, true},
    };
    for (const auto& c : cases) {
        const pugi::xml_node chip = Chip(c.xml);
        TPWM_Mode2Class m(screen(), dpara(), chip, 24);
        m.Gain_Reset_R = false;
        const TRegisterBlock block = m.BuildRegdata(scan, dpara());
        EXPECT_EQ(block[20] & 0x3F, c.preset) << c.xml;
        std::vector<std::uint8_t> params(1024, 0);
        // The block starts at byte 960 of the parameters.
        std::copy(block.begin(), block.end(), params.begin() + 960);
        // A new model starts with the reset flag set, so a cleared flag after parsing was
        // recovered from the preset word. With the maximum of 100, cut to 36, the flag stays set.
        TPWM_Mode2Class back(screen(), dpara(), chip, 24);
        back.ParseRegdata(params);
        EXPECT_EQ(back.Gain_Reset_R, c.resetAfterParse) << c.xml;
    }
}

TEST_F(CurrentGainModels, AssignCopiesStateButNotTheOwners) {
    TScreen other;
    const pugi::xml_node chip = Chip("<ChipType><reg1/></ChipType>");
    TPWM_Mode6Class source(screen(), dpara(), pugi::xml_node(), 24);
    source.reg1_Red = 1;
    source.reg2_Blue = 2;
    source.reg3_Green = 3;
    source.Defreg1_Reserved0 = 5;
    source.Normal_Mode = false;
    source.Decrease = 9;
    source.GClk_LevelL = 7;
    source.Gain_Reset_B = false;
    // The target has its own screen, chip node and channel count of 32, so the checks can tell
    // copied state from the owners and catalog links that must stay.
    TPWM_Mode6Class dest(other, other.DPara(), chip, 32);
    dest.Assign(source);
    EXPECT_EQ(dest.reg1_Red, 1);
    EXPECT_EQ(dest.reg2_Blue, 2);
    EXPECT_EQ(dest.reg3_Green, 3);
    EXPECT_EQ(dest.Defreg1_Reserved0, 5);
    EXPECT_FALSE(dest.Normal_Mode);
    EXPECT_EQ(dest.Decrease, 9u);
    EXPECT_EQ(dest.GClk_LevelL, 7);
    EXPECT_FALSE(dest.Gain_Reset_B);
    EXPECT_EQ(&dest.Owner(), &other);
    EXPECT_EQ(&dest.OwnerDpara(), &other.DPara());
    EXPECT_EQ(dest.m_ChipTypeNode(), chip);
    EXPECT_EQ(dest.FMax_ChnCount(), 32u);

    TPWM_Mode1Class mode1(screen(), dpara(), pugi::xml_node(), 24);
    mode1.reg1_CurrentGain_G = 11;
    TPWM_Mode1Class copy(screen(), dpara(), pugi::xml_node(), 24);
    copy.Assign(mode1);
    EXPECT_EQ(copy.reg1_CurrentGain_G, 11);
    // A source of another mode is refused, and the gain of 11 copied before must survive the
    // failed call.
    EXPECT_THROW(copy.Assign(source), EConvertError);
    EXPECT_EQ(copy.reg1_CurrentGain_G, 11);
    TPWM_Mode2Class mode2(screen(), dpara(), pugi::xml_node(), 24);
    mode2.Low_Ash2 = 4;
    TPWM_Mode2Class copy2(screen(), dpara(), pugi::xml_node(), 24);
    copy2.Assign(mode2);
    EXPECT_EQ(copy2.Low_Ash2, 4);
    EXPECT_THROW(copy2.Assign(mode1), EConvertError);
}

}  // namespace
}  // namespace kav::cfg
