/*
 * Builds a register block from a model of each mode, parses it into a second model of the same
 * mode and compares the two. Building may replace bits of the stored words by scan count and scan
 * rate, so the expected state is the first model's state with those bits merged in, not its raw
 * fields. Further tests cover the length check in front of parsing and what Assign carries over.
 * One screen and one catalog entry, both from the fixture, serve all modes, so the scan rate is
 * set anew for each round trip.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "config/model/registers/pwm_mode10.h"
#include "config/model/registers/pwm_mode11.h"
#include "config/model/registers/pwm_mode12.h"
#include "config/model/registers/pwm_mode13.h"
#include "config/model/registers/pwm_mode14.h"
#include "config/model/registers/pwm_mode15.h"
#include "config/model/registers/pwm_mode16.h"
#include "config/model/registers/pwm_mode18.h"
#include "config/model/registers/pwm_mode19.h"
#include "config/model/registers/pwm_mode3.h"
#include "config/model/registers/pwm_mode7.h"
#include "config/model/registers/pwm_mode8.h"
#include "config/model/registers/pwm_mode9.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

using State = std::vector<std::int64_t>;

// What a block carries back, per mode; `merged` gives the register-1 words as Build writes them for
// the modes that replace bits in them.
State BlockState(const TPWM_Model& model, const std::function<std::uint16_t(std::uint16_t)>& merged,
                 const std::function<std::uint16_t(std::uint16_t)>& merged2) {
    if (const auto* m = dynamic_cast<const TPWM_Mode3Class*>(&model)) {
        return {m->Enable_Gain_Reset,  m->Gain_Reset_R,       m->Gain_Reset_G,      m->Gain_Reset_B,
                m->reg1_CurrentGain_R, m->reg1_CurrentGain_G, m->reg1_CurrentGain_B};
    }
    if (const auto* m = dynamic_cast<const TPWM_GClkWordModel*>(&model))
        return {m->reg1_Red, m->reg1_Green, m->reg1_Blue};
    if (const auto* m = dynamic_cast<const TPWM_Mode7Class*>(&model)) {
        return {m->Enabled_Open_Circ,  m->GClk_LevelL,       m->GClk_LevelH, merged(m->reg1_Red),
                merged(m->reg1_Green), merged(m->reg1_Blue), m->reg2_Red,    m->reg2_Green,
                m->reg2_Blue,          m->reg3_Red,          m->reg3_Green,  m->reg3_Blue,
                m->reg4_Red,           m->reg4_Green,        m->reg4_Blue};
    }
    if (const auto* m = dynamic_cast<const TPWM_Mode9Class*>(&model)) {
        return {m->GClk_LevelL,         m->GClk_LevelH,        merged(m->reg1_Red),
                merged(m->reg1_Green),  merged(m->reg1_Blue),  merged2(m->reg2_Red),
                merged2(m->reg2_Green), merged2(m->reg2_Blue), m->reg3_Red,
                m->reg3_Green,          m->reg3_Blue};
    }
    if (const auto* m = dynamic_cast<const TPWM_ScanCountModel*>(&model)) {
        State s = {m->Enabled_Open_Circ,  m->GClk_LevelL,       m->GClk_LevelH, merged(m->reg1_Red),
                   merged(m->reg1_Green), merged(m->reg1_Blue), m->reg2_Red,    m->reg2_Green,
                   m->reg2_Blue,          m->reg3_Red,          m->reg3_Green,  m->reg3_Blue};
        // Mode 19 shares the base class with mode 11 but has a fourth register group, which the
        // base branch cannot see.
        if (const auto* n = dynamic_cast<const TPWM_Mode19Class*>(m))
            s.insert(s.end(), {n->reg4_Red, n->reg4_Green, n->reg4_Blue});
        return s;
    }
    if (const auto* m = dynamic_cast<const TPWM_Reg12WordModel*>(&model)) {
        // For mode 13 bit 6 of the register-2 words is set on both sides of the comparison, so a
        // stored 0 and a parsed 0x40 count as equal.
        const std::uint16_t bit = m->Mode() == 13 ? 0x40 : 0;
        return {m->reg1_Red,       m->reg1_Green,       m->reg1_Blue,
                m->reg2_Red | bit, m->reg2_Green | bit, m->reg2_Blue | bit};
    }
    // The cast is by reference, so a model of no known family throws instead of giving an empty
    // state that would match another empty one.
    const auto& m = dynamic_cast<const TPWM_Reg1WordModel&>(model);
    return {m.reg1_Red, m.reg1_Green, m.reg1_Blue};
}

// Bytes a mode may write; every other byte of its block stays 0.
std::set<std::size_t> WrittenBytes(int mode) {
    std::set<std::size_t> bytes;
    // Both ends are included.
    auto range = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            bytes.insert(i);
    };
    switch (mode) {
        case 3:
            bytes.insert(1);
            range(6, 13);
            range(20, 31);
            break;
        case 8:
        case 10:
            range(6, 13);
            range(26, 31);
            break;
        case 7:
        case 19:
            bytes.insert(1);
            range(6, 13);
            range(26, 49);
            break;
        case 9:
            range(6, 13);
            range(26, 43);
            break;
        case 11:
            bytes.insert(1);
            range(6, 13);
            range(26, 43);
            break;
        case 12:
        case 13:
        case 16:
            range(26, 37);
            break;
        // One register group only; of the modes in the round trip, 14, 15 and 18 end up here.
        default:
            range(26, 31);
            break;
    }
    return bytes;
}

// One mode with the block length it must produce and a change made to the fresh model before
// building. An empty change tests the default state.
struct RoundTripCase {
    int mode;
    std::size_t length;
    std::function<void(TPWM_Model&)> change;
};

class AllModesRoundTrip : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SetFrameRate(60);
        dpara().Blanking = 0;
        // The groups are there but empty, so the models start from their catalog defaults.
        ASSERT_TRUE(doc.load_string(
            "<ChipType CurrentGain_Max='20'><reg1/><reg2/><reg3/><reg4/><other/></ChipType>"));
    }
    pugi::xml_document doc;
};

// Turns a change written for one model class into one for the base class, so that all cases fit
// into one table. T has to be named, as it cannot be deduced from a generic lambda. A case whose
// mode and class do not match throws std::bad_cast.
template <class T>
std::function<void(TPWM_Model&)> Change(std::function<void(T&)> f) {
    return [f](TPWM_Model& m) { f(dynamic_cast<T&>(m)); };
}

TEST_F(AllModesRoundTrip, ParsingABuiltBlockGivesBackTheState) {
    const std::vector<RoundTripCase> cases = {
        {3, 45, [](TPWM_Model&) {}},
        {3, 45, Change<TPWM_Mode3Class>([](auto& m) {
             m.Enable_Gain_Reset = true;
             m.Gain_Reset_G = false;
             m.reg1_CurrentGain_R = 0;
             m.reg1_CurrentGain_B = 17;
         })},
        {7, 50, [](TPWM_Model&) {}},
        {7, 50, Change<TPWM_Mode7Class>([](auto& m) {
             m.Enabled_Open_Circ = true;
             m.GClk_LevelL = 1;
             m.GClk_LevelH = 9;
             m.reg1_Green = 0xFFFF;
             m.reg4_Blue = 0xABCD;
         })},
        {8, 50, Change<TPWM_Mode8Class>([](auto& m) { m.reg1_Blue = 0xFFFF; })},
        {9, 50, [](TPWM_Model&) {}},
        {9, 50, Change<TPWM_Mode9Class>([](auto& m) {
             m.reg1_Red = 0xFFFF;
             m.reg2_Blue = 0x1234;
             m.reg3_Green = 0;
             m.GClk_LevelL = 2;
         })},
        {10, 50, Change<TPWM_Mode10Class>([](auto& m) { m.reg1_Red = 0x1111; })},
        {11, 50, [](TPWM_Model&) {}},
        {11, 50, Change<TPWM_Mode11Class>([](auto& m) {
             m.Enabled_Open_Circ = true;
             m.reg1_Red = 0x0001;
             m.reg3_Blue = 0xFEDC;
         })},
        {12, 45, Change<TPWM_Mode12Class>([](auto& m) { m.reg2_Green = 0x4321; })},
        {13, 45, Change<TPWM_Mode13Class>([](auto& m) { m.reg2_Red = 0; })},
        {14, 45, Change<TPWM_Mode14Class>([](auto& m) { m.reg1_Blue = 0; })},
        {15, 45, [](TPWM_Model&) {}},
        {16, 45, Change<TPWM_Mode16Class>([](auto& m) { m.reg1_Red = 0xFFFF; })},
        {18, 45, [](TPWM_Model&) {}},
        {19, 50, [](TPWM_Model&) {}},
        {19, 50, Change<TPWM_Mode19Class>([](auto& m) {
             m.reg3_Red = 0xCC48;
             m.reg4_Green = 0x5555;
             m.Enabled_Open_Circ = true;
         })},
    };
    const ScanJson scan = test::MakeScan(16);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "case " << i << " mode " << c.mode);
        // Set for each case because a model made or read before may have replaced the rate in the
        // shared parameters.
        dpara().Scan_Rate_HR = 4;
        auto built = CreatePwmModel(c.mode, screen(), dpara(), doc.first_child(), 24);
        ASSERT_NE(built, nullptr);
        c.change(*built);
        const TRegisterBlock block = built->BuildRegdata(scan, dpara());
        ASSERT_EQ(block.size(), c.length);
        const auto written = WrittenBytes(c.mode);
        // Bytes outside the mode's ranges must stay 0. Bytes inside them are not judged here but
        // by the comparison after parsing.
        for (std::size_t b = 0; b < block.size(); ++b) {
            if (!written.count(b)) {
                EXPECT_EQ(block[b], 0) << "byte " << b;
            }
        }

        // The filler is not 0, so a parser that reads outside the block picks up a wrong value
        // instead of a harmless zero.
        std::vector<std::uint8_t> params(kReadbackAreaLength, 0xEE);
        std::copy(block.begin(), block.end(), params.begin() + kRegisterBlockOffset);
        // Starts from the same catalog defaults and not from the changed model, so a changed value
        // can only arrive through the block.
        auto parsed = CreatePwmModel(c.mode, screen(), dpara(), doc.first_child(), 24);
        parsed->ParseRegdata(params);
        // The register-1 words as Build wrote them (the identity where Build keeps them).
        const std::size_t reg1 = RegisterWordOffset(1, RegRed);
        // Rate-dependent bits are taken from the block itself, which spares the test a second copy
        // of the rate tables.
        const std::uint16_t builtRed = GetWord(block, reg1);
        const auto& b = *built;
        auto merged = [&](std::uint16_t w) -> std::uint16_t {
            switch (c.mode) {
                case 7:
                    // The scan count less 1 goes into bits 12 to 8, so the 0xFFFF set for green in
                    // mode 7 comes back as 0xEFFF.
                    return WithScanField(w, 16);
                case 9:
                    return static_cast<std::uint16_t>((WithScanField(w, 16) & ~0x40) | (builtRed & 0x40));
                case 11:
                case 19:
                    // Bits 14 and 13 hold the multiplier. At rate 4 it is 2 in mode 11, so a
                    // stored 0x0001 comes back as 0x4F01.
                    return MergeScanCountWord(w, static_cast<std::uint8_t>((builtRed >> 13) & 3), 16);
                default:
                    return w;
            }
        };
        const std::uint16_t builtRed2 = GetWord(block, RegisterWordOffset(2, RegRed));
        auto merged2 = [&](std::uint16_t w) -> std::uint16_t {
            // In mode 9 bit 10 of register 2 follows DoubleFreq of the scan rate and not the
            // stored word.
            return c.mode == 9 ? static_cast<std::uint16_t>((w & ~0x400) | (builtRed2 & 0x400)) : w;
        };
        auto same = [](std::uint16_t w) { return w; };
        EXPECT_EQ(BlockState(*parsed, same, same), BlockState(b, merged, merged2));
        // The expected bit 6 above was copied from the block and would agree with whatever was
        // built, so it is checked here against a fixed value: (16 - 1) << 8 is 0x0F00, and bit 6
        // is set.
        if (auto* nine = dynamic_cast<TPWM_Mode9Class*>(parsed.get())) {
            EXPECT_EQ(nine->reg1_Red & 0x1F00, 0x0F00) << "Scan - 1 in bits 12-8";
            EXPECT_EQ(nine->reg1_Red & 0x40, 0x40) << "GCLKFreq of Scan_Rate 4";
        }
        // Merging scan and rate into words that already hold them must change nothing.
        EXPECT_EQ(parsed->BuildRegdata(scan, dpara()), block) << "a parsed model builds the same block";
    }
}

TEST_F(AllModesRoundTrip, ShortParameterAreaIsRefused) {
    for (const auto& entry : PwmModeTable()) {
        if (entry.mode == 17) continue;  // the Silan chip keeps no block in the parameter area
        auto model = entry.create(screen(), dpara(), doc.first_child(), 24);
        const std::size_t length = model->BuildRegdata(test::MakeScan(16), dpara()).size();
        // One byte less than the block needs. Taking the length from a real block keeps the limit
        // right for both 45- and 50-byte modes.
        const std::vector<std::uint8_t> shortArea(kRegisterBlockOffset + length - 1, 0);
        EXPECT_THROW(model->ParseRegdata(shortArea), std::out_of_range) << entry.mode;
        const std::vector<std::uint8_t> justEnough(kRegisterBlockOffset + length, 0);
        EXPECT_NO_THROW(model->ParseRegdata(justEnough)) << entry.mode;
    }
}

TEST_F(AllModesRoundTrip, AssignCopiesStateButNotTheReferences) {
    TScreen other;
    for (const auto& entry : PwmModeTable()) {
        if (entry.mode == 17) continue;  // loads its parameter file; covered with the Silan model
        SCOPED_TRACE(entry.mode);
        auto source = entry.create(screen(), dpara(), doc.first_child(), 24);
        source->Decrease = 77;
        // Another screen, another channel count and no catalog entry, so anything taken over from
        // the source by mistake is noticed.
        auto target = entry.create(other, other.DPara(), pugi::xml_node(), 8);
        target->Assign(*source);
        EXPECT_EQ(&target->Owner(), &other);
        EXPECT_EQ(target->FMax_ChnCount(), 8u);
        EXPECT_FALSE(target->m_ChipTypeNode());
        // For these four modes the test makes no statement about Decrease.
        const bool hasDecrease = entry.mode != 7 && entry.mode != 9 && entry.mode != 11 && entry.mode != 19;
        if (hasDecrease) {
            EXPECT_EQ(target->Decrease, 77u);
        }
        // Bytes 6 to 13 depend on the screen; the flags and the stored registers from byte 14 on do not.
        const TRegisterBlock a = target->BuildRegdata(test::MakeScan(16), dpara());
        const TRegisterBlock b = source->BuildRegdata(test::MakeScan(16), dpara());
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(std::equal(a.begin() + 14, a.end(), b.begin() + 14));
        EXPECT_EQ(a[1], b[1]);
        // A parameter object is no register model, so assigning it has to be refused.
        EXPECT_THROW(target->Assign(dpara()), EConvertError);
    }
}

}  // namespace
}  // namespace kav::cfg
