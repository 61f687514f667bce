/*
 * Keeps the three register words per colour of mode 9 and turns them into the card's register
 * block and back. Construction looks up the acceleration record, fills the words from the chip
 * catalog and merges the record's two flags into them. Building looks the record up again and
 * merges the flags anew, so a changed refresh setting reaches the block without touching the
 * stored words. Parsing takes the words as the card returned them, flags included.
 */
#include "config/model/registers/pwm_mode9.h"

#include "config/model/common/numbers.h"
#include "config/model/registers/register_fields.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

namespace {

// Forces the bit both ways, so a flag left over from the catalog or a read-back is cleared as well
// as set: 0xEF2B with bit 6 set becomes 0xEF6B.
std::uint16_t WithBit(std::uint16_t word, int bit, bool set) {
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    return static_cast<std::uint16_t>(set ? (word | mask) : (word & ~mask));
}

// Drives both the catalog reading and Assign, so a new stored setting needs a row here to take
// part in either. The defaults repeat the member initializers, which apply when the chip has no
// catalog entry.
constexpr TRegisterField<TPWM_Mode9Class> kMode9Fields[] = {
    {"reg1", "reg1_IGain_Sync", 1, &TPWM_Mode9Class::reg1_IGain_Sync},
    {"reg1", "reg1_Red", 0xEF2B, &TPWM_Mode9Class::reg1_Red},
    {"reg1", "reg1_Green", 0xEF2B, &TPWM_Mode9Class::reg1_Green},
    {"reg1", "reg1_Blue", 0xEF2B, &TPWM_Mode9Class::reg1_Blue},
    {"reg2", "reg2_Red", 0x0200, &TPWM_Mode9Class::reg2_Red},
    {"reg2", "reg2_Green", 0x0000, &TPWM_Mode9Class::reg2_Green},
    {"reg2", "reg2_Blue", 0x0000, &TPWM_Mode9Class::reg2_Blue},
    {"reg3", "reg3_Red", 0xC003, &TPWM_Mode9Class::reg3_Red},
    {"reg3", "reg3_Green", 0x5003, &TPWM_Mode9Class::reg3_Green},
    {"reg3", "reg3_Blue", 0x4003, &TPWM_Mode9Class::reg3_Blue},
};

}  // namespace

TPWM_Mode9Class::TPWM_Mode9Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_MultiRegisterModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    const tag_PWMMode9_Accelerate acc = Get_Accelerate(OwnerDpara());
    ReadRegisterFields(*this, chiptypenode, kMode9Fields);
    // Must follow the catalog reading, which overwrites the whole words and would undo the merged
    // bits.
    reg1_Red = WithBit(reg1_Red, 6, acc.GCLKFreq);
    reg1_Green = WithBit(reg1_Green, 6, acc.GCLKFreq);
    reg1_Blue = WithBit(reg1_Blue, 6, acc.GCLKFreq);
    reg2_Red = WithBit(reg2_Red, 10, acc.DoubleFreq);
    reg2_Green = WithBit(reg2_Green, 10, acc.DoubleFreq);
    reg2_Blue = WithBit(reg2_Blue, 10, acc.DoubleFreq);
    SetGClkSettings(3, 3, 6);
    Normal_Mode = true;
}

tag_PWMMode9_Accelerate TPWM_Mode9Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode9_Accelerate>(kMode9Accelerate, kMode9Accelerate.size() - 1,
                                                     rxc_dpara);
}

std::uint32_t TPWM_Mode9Class::Wri_Reg_Time() const {
    return static_cast<std::uint32_t>(RoundHalfUp(RawWriteTime(3.0)));
}

std::uint32_t TPWM_Mode9Class::Line_ScanTime() const {
    // With both levels at 3 the clock is 15.625 MHz, so a GCLKPer of 513 gives 32832 ns, plus 512
    // makes 33344.
    const double t = Get_Accelerate(OwnerDpara()).GCLKPer * 1000.0 / GclkMHz(GClk_LevelL, GClk_LevelH);
    return static_cast<std::uint32_t>(RoundHalfUp(t)) + 512;
}

std::uint32_t TPWM_Mode9Class::GrayScale() const {
    return GrayScaleDepth(Scan_Sessions(), Get_Accelerate(OwnerDpara()).GCLKCycles);
}

double TPWM_Mode9Class::ExtraTime() const {
    // Float arithmetic is kept throughout, as double could round differently; levels 3 and 3 give
    // 64000 / 15.625 = 4096 ns.
    const float f = 125.0f / static_cast<float>(GClk_LevelL + GClk_LevelH + 2);
    return static_cast<float>(64000.0f / f);
}

std::string TPWM_Mode9Class::GetIOut(std::uint32_t IGain) {
    // Bit 5 selects the range and the low five bits the step in it: code 31 gives 125 / 256, about
    // 48.8 percent, and code 32 gives 33 / 65, about 50.8.
    const std::uint32_t g = IGain & 31;
    const double value = (IGain & 0x20) != 0 ? (3.0 * g + 33) / 65 * 100 : (3.0 * g + 32) / 256 * 100;
    return PercentText(value);
}

std::uint16_t TPWM_Mode9Class::GetLowghost(std::uint16_t regdata) {
    // Packs bits 13, 12 and 4 into a code from 0 to 7, where codes 4 to 7 mean level 8 - code. The
    // word 0x3000 gives code 6, hence level 2.
    const int code = (((regdata >> 13) & 1) << 2) | (((regdata >> 12) & 1) << 1) | ((regdata >> 4) & 1);
    switch (code) {
        case 0:
            return 5;
        case 4:
            return 4;
        case 5:
            return 3;
        case 6:
            return 2;
        case 7:
            return 1;
        default:
            return 0;
    }
}

std::uint16_t TPWM_Mode9Class::SetRegdataFromLowghost(std::uint16_t Lowghost) {
    // Inverts GetLowghost: level 3 becomes code 5, which sets bits 13 and 4 (0x2010). Level 5
    // takes the zero branch, and code 0 reads back as 5. The caller has to merge the result into
    // the other bits of the word.
    const int code = Lowghost >= 1 && Lowghost <= 4 ? 8 - Lowghost : 0;
    return static_cast<std::uint16_t>((((code >> 2) & 1) << 13) | (((code >> 1) & 1) << 12) |
                                      ((code & 1) << 4));
}

void TPWM_Mode9Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode9Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode9Fields);
    // The levels and Normal_Mode have no row in the field table, so they need their own copies.
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Normal_Mode = s.Normal_Mode;
}

TRegisterBlock TPWM_Mode9Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode9_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode9Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode9_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode9_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode9Class& model) {
    TRegisterBlock block = model.BuildTimingBlock(false, model.Line_ScanTime());
    const std::int64_t rows = ScanMparaInt(scan, "Scan", 0);
    const tag_PWMMode9_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    // Bit 6 is written after the scan field, so it follows the acceleration record whatever the
    // stored word holds.
    auto reg1 = [&](std::uint16_t w) { return WithBit(WithScanField(w, rows), 6, acc.GCLKFreq); };
    auto reg2 = [&](std::uint16_t w) { return WithBit(w, 10, acc.DoubleFreq); };
    PutGroupWords(block, 1, reg1(model.reg1_Red), reg1(model.reg1_Green), reg1(model.reg1_Blue));
    PutGroupWords(block, 2, reg2(model.reg2_Red), reg2(model.reg2_Green), reg2(model.reg2_Blue));
    PutGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
    return block;
}

void PWM_Mode9_ParseRegdata(TPWM_Mode9Class& model, std::span<const std::uint8_t> params) {
    const auto block = model.ParseTimingBlock(params);
    GetGroupWords(block, 1, model.reg1_Red, model.reg1_Green, model.reg1_Blue);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    GetGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
}

}  // namespace kav::cfg
