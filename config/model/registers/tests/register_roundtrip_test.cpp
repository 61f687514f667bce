/*
 * Checks that the register models of modes 1, 2, 4, 5 and 6 can read back what they write. A case
 * builds a model through the factory, alters it and turns it into a block. That block is laid into
 * a larger zeroed area and parsed by a second model that saw none of the changes. The two states
 * are compared, then the second model builds again and must give the same bytes. A separate test
 * pins the shortest area that parsing accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode4.h"
#include "config/model/registers/pwm_mode5.h"
#include "config/model/registers/pwm_mode6.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

// The state a block carries back, per mode.
std::vector<std::int64_t> BlockState(const TPWM_Model& model) {
    // Flags and register words of different widths widen to one integer type, so two models
    // compare with a single equality and a mismatch prints the full list.
    if (const auto* m = dynamic_cast<const TPWM_Mode1Class*>(&model)) {
        return {m->Enable_Gain_Reset,  m->GClk_LevelL,  m->GClk_LevelH,        m->Gain_Reset_R,
                m->Gain_Reset_G,       m->Gain_Reset_B, m->reg1_CurrentGain_R, m->reg1_CurrentGain_G,
                m->reg1_CurrentGain_B, m->reg2_Red,     m->reg2_Green,         m->reg2_Blue};
    }
    if (const auto* m = dynamic_cast<const TPWM_Mode2Class*>(&model)) {
        return {m->Enable_Gain_Reset, m->Enabled_Open_Circ,  m->Low_Ash1,           m->Low_Ash2,
                m->GClk_LevelL,       m->GClk_LevelH,        m->Gain_Reset_R,       m->Gain_Reset_G,
                m->Gain_Reset_B,      m->reg1_CurrentGain_R, m->reg1_CurrentGain_G, m->reg1_CurrentGain_B,
                m->reg2_Red,          m->reg2_Green,         m->reg2_Blue};
    }
    // Normal_Mode is not in this list; the round-trip test hands it to the parsed model itself.
    if (const auto* m = dynamic_cast<const TPWM_Mode6Class*>(&model)) {
        return {m->Enable_Gain_Reset, m->GClk_LevelL, m->GClk_LevelH, m->Gain_Reset_R, m->Gain_Reset_G,
                m->Gain_Reset_B,      m->reg1_Red,    m->reg1_Green,  m->reg1_Blue,    m->reg2_Red,
                m->reg2_Green,        m->reg2_Blue,   m->reg3_Red,    m->reg3_Green,   m->reg3_Blue};
    }
    // Modes 4 and 5 end here. The reference cast throws std::bad_cast for an unrelated type, so a
    // new mode without its own branch fails instead of comparing nothing.
    const auto& m = dynamic_cast<const TPWM_ColourWordModel&>(model);
    return {m.reg2_Red, m.reg2_Green, m.reg2_Blue};
}

// Bytes a mode may write; every other byte of its block stays 0.
std::set<std::size_t> WrittenBytes(int mode) {
    std::set<std::size_t> bytes;
    auto range = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            bytes.insert(i);
    };
    // Six bytes, room for three 16-bit colour words, and no gain or clock bytes.
    if (mode == 4 || mode == 5) {
        range(32, 37);
        return bytes;
    }
    // Both ends of a range are included, so mode 1 has 1 + 8 + 18 = 27 offsets, mode 2 has 29 and
    // mode 6 has 33.
    bytes.insert(1);
    if (mode == 2) range(4, 5);
    range(6, 13);
    range(20, 37);
    if (mode == 6) range(38, 43);
    return bytes;
}

struct RoundTripCase {
    int mode;
    // Edits the built model before its block is made. An empty function keeps the constructed
    // values; the others cast by reference, so a wrong type from the factory throws.
    std::function<void(TPWM_Model&)> change;
};

class RegisterRoundTrip : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SetFrameRate(60);
        dpara().Scan_Rate_HR = 2;
        // A failed ASSERT in SetUp keeps the test body from running on an empty document.
        ASSERT_TRUE(
            doc.load_string("<ChipType CurrentGain_Max='50'><reg1/><reg2/><reg3/><other/></ChipType>"));
    }
    // The nodes given to the models are handles into this document, so it must outlive them.
    pugi::xml_document doc;
};

TEST_F(RegisterRoundTrip, ParsingAFreshBlockGivesBackTheState) {
    const std::vector<RoundTripCase> cases = {
        {1, [](TPWM_Model&) {}},
        {1,
         [](TPWM_Model& model) {
             auto& m = dynamic_cast<TPWM_Mode1Class&>(model);
             m.Enable_Gain_Reset = true;
             m.Gain_Reset_R = false;
             m.Gain_Reset_B = false;
             m.reg1_CurrentGain_R = 0;
             m.reg1_CurrentGain_G = 33;
             m.reg2_Green = 0xFFFF;
             m.GClk_LevelL = 5;
             m.GClk_LevelH = 1;
         }},
        {2, [](TPWM_Model&) {}},
        {2,
         [](TPWM_Model& model) {
             auto& m = dynamic_cast<TPWM_Mode2Class&>(model);
             m.Enabled_Open_Circ = false;
             m.Low_Ash1 = 200;
             m.Low_Ash2 = 1;
             m.Gain_Reset_G = false;
             m.reg1_CurrentGain_B = 12;
             m.reg2_Red = 0;
         }},
        {4, [](TPWM_Model&) {}},
        {4,
         [](TPWM_Model& model) {
             auto& m = dynamic_cast<TPWM_Mode4Class&>(model);
             m.reg2_Red = 0;
             m.reg2_Blue = 0xFFFF;
         }},
        {5, [](TPWM_Model& model) { dynamic_cast<TPWM_Mode5Class&>(model).reg2_Green = 0x1234; }},
        {6, [](TPWM_Model&) {}},
        {6,
         [](TPWM_Model& model) {
             auto& m = dynamic_cast<TPWM_Mode6Class&>(model);
             // Turns the merge off, which makes this the mode 6 case whose fields are compared
             // directly.
             m.Normal_Mode = false;
             m.reg1_Red = 0xABCD;
             m.Gain_Reset_R = false;
             m.reg3_Blue = 0x4444;
             m.reg2_Red = 0x0040;
             m.Enable_Gain_Reset = true;
         }},
    };
    // Both builds take the same scan, since a different one could alter the block by itself.
    const ScanJson scan = test::MakeScan(16);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "case " << i << " mode " << c.mode);
        auto built = CreatePwmModel(c.mode, screen(), dpara(), doc.first_child(), 24);
        ASSERT_NE(built, nullptr);
        c.change(*built);
        const TRegisterBlock block = built->BuildRegdata(scan, dpara());
        ASSERT_EQ(block.size(), kRegisterBlockLength45);
        const auto written = WrittenBytes(c.mode);
        // Judges just the offsets outside the set. A byte inside it may be 0 too, as when a case
        // sets reg2_Red to 0.
        for (std::size_t b = 0; b < block.size(); ++b) {
            if (!written.count(b)) {
                EXPECT_EQ(block[b], 0) << "byte " << b;
            }
        }

        std::vector<std::uint8_t> params(kReadbackAreaLength, 0);
        std::copy(block.begin(), block.end(), params.begin() + kRegisterBlockOffset);
        // The change is not applied to this model, so an altered value can reach it through the
        // block alone.
        auto parsed = CreatePwmModel(c.mode, screen(), dpara(), doc.first_child(), 24);
        parsed->ParseRegdata(params);
        // Mode 6 in normal mode merges the scan field and multiplier into its working words; parse takes
        // the merged words, so its state is compared through a second build.
        const bool merges = c.mode == 6 && dynamic_cast<const TPWM_Mode6Class&>(*built).Normal_Mode;
        if (!merges) {
            EXPECT_EQ(BlockState(*parsed), BlockState(*built));
        }
        // Parsing does not supply this flag, and the second build needs it to take the same path
        // as the first. In normal mode the words are already merged, so building from them again
        // must leave the bytes unchanged.
        if (auto* six = dynamic_cast<TPWM_Mode6Class*>(parsed.get()))
            six->Normal_Mode = dynamic_cast<const TPWM_Mode6Class&>(*built).Normal_Mode;
        EXPECT_EQ(parsed->BuildRegdata(scan, dpara()), block);
    }
}

TEST_F(RegisterRoundTrip, ShortParameterAreaIsRefused) {
    // The 45-byte models; the others are covered with their own block lengths elsewhere.
    for (const auto& entry : PwmModeTable()) {
        if (entry.mode != 1 && entry.mode != 2 && entry.mode != 4 && entry.mode != 5 && entry.mode != 6)
            continue;
        auto model = entry.create(screen(), dpara(), doc.first_child(), 24);
        // The two lengths sit on either side of the limit: 1004 bytes is one too few, 1005 just
        // holds the block.
        const std::vector<std::uint8_t> shortArea(1004, 0);
        EXPECT_THROW(model->ParseRegdata(shortArea), std::out_of_range) << entry.mode;
        const std::vector<std::uint8_t> justEnough(1005, 0);
        EXPECT_NO_THROW(model->ParseRegdata(justEnough)) << entry.mode;
    }
}

}  // namespace
}  // namespace kav::cfg
