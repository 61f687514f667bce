/*
 * Checks the models of modes 4 and 5, whose parameter block holds nothing but three colour words.
 * The tests follow the words from catalog defaults through building and parsing to Assign. Both
 * modes share the byte positions and differ in their default words. The blanking flag stays in the
 * model and never reaches the block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/registers/pwm_mode4.h"
#include "config/model/registers/pwm_mode5.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

using ColourWordModels = test::RegisterFixture;

TEST_F(ColourWordModels, DefaultsFromTheFirstChildOfRegisterTwo) {
    struct Case {
        const char* xml;
        bool blanking;
        std::uint16_t red, green, blue;
    };
    // Attributes on reg2 itself are ignored, and of two children only the first counts, so red is
    // 17 and not 18. An absent attribute keeps its default, and 70000 is cut to 16 bits, giving
    // 4464.
    const std::vector<Case> cases = {
        {nullptr, true, 0x833F, 0x883F, 0x883F},
        {"<ChipType><reg2 reg2_Red='1' reg2_bBlanking='0'/></ChipType>", true, 0x833F, 0x883F, 0x883F},
        {"<ChipType><reg2><reg2_Info reg2_bBlanking='1' reg2_Red='17'/><reg2_Info reg2_bBlanking='0' "
         "reg2_Red='18'/></reg2></ChipType>",
         true, 17, 0x883F, 0x883F},
        {"<ChipType><reg2><reg2_Info reg2_bBlanking='0' reg2_Green='70000' reg2_Blue='2'/></reg2></ChipType>",
         false, 0x833F, 70000 & 0xFFFF, 2},
    };
    for (const auto& c : cases) {
        const pugi::xml_node chip = c.xml ? Chip(c.xml) : pugi::xml_node();
        TPWM_Mode4Class m(screen(), dpara(), chip, 24);
        EXPECT_EQ(m.reg2_bBlanking, c.blanking) << (c.xml ? c.xml : "no entry");
        EXPECT_EQ(m.reg2_Red, c.red) << (c.xml ? c.xml : "no entry");
        EXPECT_EQ(m.reg2_Green, c.green);
        EXPECT_EQ(m.reg2_Blue, c.blue);
        EXPECT_EQ(&m.OwnerDPara(), &dpara());
    }
    // An empty child gives mode 5 the same defaults as no chip entry at all.
    TPWM_Mode5Class five(screen(), dpara(), Chip("<ChipType><reg2><a/></reg2></ChipType>"), 24);
    EXPECT_EQ(five.reg2_Red, 0x836B);
    EXPECT_EQ(five.reg2_Green, 0x886B);
    EXPECT_EQ(five.reg2_Blue, 0x886B);
    TPWM_Mode5Class bare(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(bare.reg2_Red, 0x836B);
}

TEST_F(ColourWordModels, BlockCarriesOnlyTheThreeWords) {
    dpara().Freq_HR = 2;
    const std::uint16_t gray = dpara().Gray_Scale_HR;
    TPWM_Mode4Class four(screen(), dpara(), pugi::xml_node(), 24);
    EXPECT_EQ(dpara().Freq_HR, 6) << "constructor tail";
    EXPECT_EQ(dpara().Gray_Scale_HR, gray);
    four.reg2_Red = 0x0102;
    four.reg2_Green = 0x0304;
    four.reg2_Blue = 0x0506;
    four.reg2_bBlanking = false;
    std::vector<std::uint8_t> expected(45, 0);
    // Each word goes out low byte first, red from byte 32, green from 34 and blue from 36; the
    // other bytes must stay zero.
    expected[32] = 0x02;
    expected[33] = 0x01;
    expected[34] = 0x04;
    expected[35] = 0x03;
    expected[36] = 0x06;
    expected[37] = 0x05;
    EXPECT_EQ(PWM_Mode4_BuildRegdata(ScanJson(), dpara(), four), expected);
    TPWM_Mode5Class five(screen(), dpara(), pugi::xml_node(), 24);
    five.reg2_Red = 0x0102;
    five.reg2_Green = 0x0304;
    five.reg2_Blue = 0x0506;
    EXPECT_EQ(PWM_Mode5_BuildRegdata(ScanJson(), dpara(), five), expected);
    // Both limits are 384, which is 16 x 24 with the 24 passed to the constructors.
    EXPECT_EQ(four.Rxc_MaxWidth(), 384u);
    EXPECT_EQ(five.Rxc_MaxHeight(), 16u * 24u);
}

TEST_F(ColourWordModels, ParseTakesTheWordsFromParameterBytes992To997) {
    // The filler 0xEE would show up in a word read from a wrong offset.
    std::vector<std::uint8_t> params(1024, 0xEE);
    params[992] = 0x11;
    params[993] = 0x22;
    params[994] = 0x33;
    params[995] = 0x44;
    params[996] = 0x55;
    params[997] = 0x66;
    TPWM_Mode4Class four(screen(), dpara(), pugi::xml_node(), 24);
    // The default is true, so a cleared flag proves that parsing leaves it alone.
    four.reg2_bBlanking = false;
    PWM_Mode4_ParseRegdata(four, params);
    EXPECT_EQ(four.reg2_Red, 0x2211);
    EXPECT_EQ(four.reg2_Green, 0x4433);
    EXPECT_EQ(four.reg2_Blue, 0x6655);
    EXPECT_FALSE(four.reg2_bBlanking);
    EXPECT_EQ(four.GClk_LevelL, 3) << "the GCLK levels are not in the block of these modes";
    TPWM_Mode5Class five(screen(), dpara(), pugi::xml_node(), 24);
    PWM_Mode5_ParseRegdata(five, params);
    EXPECT_EQ(five.reg2_Blue, 0x6655);
}

TEST_F(ColourWordModels, AssignWithinTheClassOnly) {
    TPWM_Mode4Class a(screen(), dpara(), pugi::xml_node(), 24);
    a.reg2_bBlanking = false;
    a.reg2_Green = 5;
    a.Decrease = 3;
    a.GClk_LevelH = 9;
    TPWM_Mode4Class b(screen(), dpara(), pugi::xml_node(), 24);
    b.Assign(a);
    EXPECT_FALSE(b.reg2_bBlanking);
    EXPECT_EQ(b.reg2_Green, 5);
    EXPECT_EQ(b.Decrease, 3u);
    EXPECT_EQ(b.GClk_LevelH, 9);
    TPWM_Mode5Class c(screen(), dpara(), pugi::xml_node(), 24);
    // The refused copy must leave its target untouched: green keeps the mode 5 default instead of
    // taking the 5 from `a`.
    EXPECT_THROW(c.Assign(a), EConvertError);
    EXPECT_THROW(b.Assign(c), EConvertError);
    EXPECT_EQ(c.reg2_Green, 0x886B);
}

}  // namespace
}  // namespace kav::cfg
