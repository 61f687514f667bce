/*
 * Checks the PWM word models from creation through to the register block. CreatePwmModel picks the
 * class for a mode number and fills its colour words either from built-in defaults or from a
 * catalog node. The build functions then turn a model into a block, and for mode 13 the parse
 * function reads it back. The models share the fixture's screen() and dpara(), and creating one
 * also writes to dpara().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/model/registers/pwm_mode12.h"
#include "config/model/registers/pwm_mode13.h"
#include "config/model/registers/pwm_mode14.h"
#include "config/model/registers/pwm_mode15.h"
#include "config/model/registers/pwm_mode16.h"
#include "config/model/registers/pwm_mode18.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

using WordModels = test::RegisterFixture;

TEST_F(WordModels, BuiltInAndCatalogDefaults) {
    struct Case {
        int mode;
        std::vector<std::uint16_t> reg1, reg2;  // reg2 empty for the register-1 models
    };
    const std::vector<Case> cases = {
        {12, {0xA041, 0xB8C5, 0xB8C5}, {0xA01D, 0xA01D, 0xA01D}},
        {13, {0xFF40, 0xFF40, 0xFF40}, {0x0060, 0x0060, 0x0060}},
        {14, {0xA041, 0xB8C5, 0xB0C5}, {}},
        {15, {0x8200, 0xA602, 0xA602}, {}},
        {16, {0xA041, 0xB8C5, 0xB8C5}, {0xA01D, 0xA01D, 0xA01D}},
        {18, {0xFF40, 0xFF40, 0xFF40}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Reading adds the missing attributes to the catalog, so each mode gets a fresh entry.
        pugi::xml_document doc;
        // Only the green word is in the catalog: decimal 4660 is 0x1234, while the missing red
        // word must fall back to the built-in default of the mode.
        ASSERT_TRUE(doc.load_string("<ChipType><reg1 reg1_Green='4660'/><reg2/></ChipType>"));
        // Set again for each case because creation changes the shared parameters. Freq_L_HR starts
        // at 9 so that the 3 expected below can only come from the call.
        dpara().Scan_Rate_HR = 3;
        dpara().Freq_L_HR = 9;
        auto model = CreatePwmModel(c.mode, screen(), dpara(), pugi::xml_node(), 24);
        // A cast to a reference throws std::bad_cast, so a factory that returns the wrong class
        // fails the test here.
        auto& m = dynamic_cast<TPWM_Reg1WordModel&>(*model);
        EXPECT_EQ(std::vector<std::uint16_t>({m.reg1_Red, m.reg1_Green, m.reg1_Blue}), c.reg1);
        EXPECT_EQ(dpara().Scan_Rate_HR, 3u) << "no acceleration lookup";
        EXPECT_EQ(dpara().Freq_L_HR, 3);
        EXPECT_TRUE(m.Normal_Mode);
        if (!c.reg2.empty()) {
            auto& m2 = dynamic_cast<TPWM_Reg12WordModel&>(m);
            EXPECT_EQ(std::vector<std::uint16_t>({m2.reg2_Red, m2.reg2_Green, m2.reg2_Blue}), c.reg2);
        }
        auto fromCatalog = CreatePwmModel(c.mode, screen(), dpara(), doc.first_child(), 24);
        auto& f = dynamic_cast<TPWM_Reg1WordModel&>(*fromCatalog);
        EXPECT_EQ(f.reg1_Green, 0x1234);
        EXPECT_EQ(f.reg1_Red, c.reg1[0]);
    }
}

TEST_F(WordModels, Mode13SetsBit6OfTheRegister2WordsInTheBlock) {
    TPWM_Mode13Class m(screen(), dpara(), pugi::xml_node(), 24);
    m.reg2_Green = 0x0000;
    m.reg2_Blue = 0x8001;
    // Building ORs 0x0040 into each register 2 word: 0x0000 gives 0x0040 and 0x8001 gives 0x8041.
    // The default red word 0x0060 already has the bit and stays as it is.
    const TRegisterBlock block = PWM_Mode13_BuildRegdata(test::MakeScan(16), dpara(), m);
    EXPECT_EQ(GetWord(block, 32), 0x0060);
    EXPECT_EQ(GetWord(block, 34), 0x0040);
    EXPECT_EQ(GetWord(block, 36), 0x8041);
    std::vector<std::uint8_t> params(kReadbackAreaLength, 0);
    // The parser takes the whole readback area, so the block goes at its offset within zeroed
    // bytes.
    std::copy(block.begin(), block.end(), params.begin() + kRegisterBlockOffset);
    TPWM_Mode13Class parsed(screen(), dpara(), pugi::xml_node(), 24);
    PWM_Mode13_ParseRegdata(parsed, params);
    // The bit is not removed on parsing, so the words come back as built and not as first set.
    EXPECT_EQ(parsed.reg2_Green, 0x0040);
    EXPECT_EQ(parsed.reg2_Blue, 0x8041);
}

TEST_F(WordModels, Modes12And16BuildIdenticalBlocks) {
    TPWM_Mode12Class twelve(screen(), dpara(), pugi::xml_node(), 24);
    TPWM_Mode16Class sixteen(screen(), dpara(), pugi::xml_node(), 24);
    twelve.reg1_Red = sixteen.reg1_Red = 0x1357;
    twelve.reg2_Blue = sixteen.reg2_Blue = 0x2468;
    const ScanJson scan = test::MakeScan(16);
    EXPECT_EQ(PWM_Mode12_BuildRegdata(scan, dpara(), twelve),
              PWM_Mode16_BuildRegdata(scan, dpara(), sixteen));
    // Equal content is not enough for Assign: it goes by the class and refuses the other mode.
    EXPECT_THROW(twelve.Assign(sixteen), EConvertError) << "two classes, not one";
}

}  // namespace
}  // namespace kav::cfg
