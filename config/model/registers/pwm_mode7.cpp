/*
 * Manages four register words per colour together with the timing figures derived from the
 * acceleration record and the GCLK levels. The constructor reads the words, stamps the
 * acceleration code into register 1 and also writes frequency settings into the owner's
 * parameters. Line time feeds both the brightness figure and the block, where it is rounded.
 * Building inserts the scan count into copies of the register-1 words, and parsing takes all
 * twelve words back as they are.
 */
#include "config/model/registers/pwm_mode7.h"

#include "config/model/common/numbers.h"
#include "config/model/registers/library_tx.h"
#include "config/model/registers/register_fields.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

namespace {

// Attribute defaults of the catalog entry; without an entry the members keep their built-in values.
constexpr TRegisterField<TPWM_Mode7Class> kMode7Fields[] = {
    {"reg1", "reg1_Red", 0x1FB0, &TPWM_Mode7Class::reg1_Red},
    {"reg1", "reg1_Green", 0x1FB0, &TPWM_Mode7Class::reg1_Green},
    {"reg1", "reg1_Blue", 0x1FB0, &TPWM_Mode7Class::reg1_Blue},
    {"reg2", "reg2_IGain_Sync", 1, &TPWM_Mode7Class::reg2_IGain_Sync},
    {"reg2", "reg2_Red", 0x7FFE, &TPWM_Mode7Class::reg2_Red},
    {"reg2", "reg2_Green", 0x67FE, &TPWM_Mode7Class::reg2_Green},
    {"reg2", "reg2_Blue", 0x5FFE, &TPWM_Mode7Class::reg2_Blue},
    {"reg3", "reg3_Red", 0x40F7, &TPWM_Mode7Class::reg3_Red},
    {"reg3", "reg3_Green", 0x40F7, &TPWM_Mode7Class::reg3_Green},
    {"reg3", "reg3_Blue", 0x40F7, &TPWM_Mode7Class::reg3_Blue},
    {"reg4", "reg4_Red", 0x0040, &TPWM_Mode7Class::reg4_Red},
    {"reg4", "reg4_Green", 0x0040, &TPWM_Mode7Class::reg4_Green},
    {"reg4", "reg4_Blue", 0x0040, &TPWM_Mode7Class::reg4_Blue},
};

}  // namespace

TPWM_Mode7Class::TPWM_Mode7Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_MultiRegisterModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    const std::uint8_t acc = Get_Accelerate(OwnerDpara()).AccelerateValue;
    ReadRegisterFields(*this, chiptypenode, kMode7Fields);
    Enabled_Open_Circ = false;
    // Stamped after the read so that the words from the chip-type node cannot replace the code
    // just looked up.
    reg1_Red = WithAccelerateCode(reg1_Red, acc);
    reg1_Green = WithAccelerateCode(reg1_Green, acc);
    reg1_Blue = WithAccelerateCode(reg1_Blue, acc);
    // This changes the parameters shared with the owner, not just the model, so constructing a
    // model has an effect outside it.
    OwnerDpara().Freq_L_HR = 4;
    OwnerDpara().Freq_H_HR = 4;
    OwnerDpara().Freq_HR = 8;
    GClk_LevelL = 3;
    GClk_LevelH = 3;
    Normal_Mode = true;
}

tag_PWMMode7_Accelerate TPWM_Mode7Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode7_Accelerate>(kMode7Accelerate, 0, rxc_dpara);
}

double TPWM_Mode7Class::Wri_Reg_Time() const {
    return RawWriteTime(5.0);
}

// Cycles divided by MHz are microseconds, and the factor 1000 makes them nanoseconds: 100 cycles
// at 20 MHz give 5000.
double TPWM_Mode7Class::Line_ScanTime() const {
    return Get_Accelerate(OwnerDpara()).GCLKPer * 1000.0 / GclkMHz(GClk_LevelL, GClk_LevelH);
}

std::uint32_t TPWM_Mode7Class::GrayScale() const {
    return GrayScaleDepth(Scan_Sessions(), Get_Accelerate(OwnerDpara()).GCLKCycles);
}

// Share of one frame's budget spent on showing lines, in percent. A line time of 5000 with Scan 32
// and 10 sessions takes 1,600,000; a budget of 960,000,000 at 60 frames leaves 16,000,000 per
// frame, so the result is 10. A zero rate or budget gives 0 instead of a division by zero.
double TPWM_Mode7Class::Brightness() const {
    const std::uint32_t R = LibraryFrameRate();
    const double budget = Budget();
    if (R == 0 || budget == 0) return 0;
    return Line_ScanTime() * Owner().Scan * Scan_Sessions() / (budget / R) * 100.0;
}

// The control has two ranges that join without a jump. Up to 255 the position is the register
// value and 9472 = 18.5 x 512 is the divisor, so 255 gives about 49.8 percent.
std::string TPWM_Mode7Class::GetIOut(std::uint32_t Position, std::uint8_t& RegValue, std::uint8_t& Div4N) {
    if (Position <= 255) {
        RegValue = static_cast<std::uint8_t>(Position);
        Div4N = 0;
        return PercentText(RegValue * 18.5 / 9472 * 100);
    }
    // The second divisor is a quarter of the first, so each step counts four times as much and the
    // value restarts at 64: position 256 gives 64, or 50 percent, and 447 gives 255, or about
    // 199.2 percent. From 448 on the mask would wrap the value round to 0.
    RegValue = static_cast<std::uint8_t>((Position + 64) & 0xFF);
    Div4N = 1;
    return PercentText(RegValue * 18.5 / 2368 * 100);
}

void TPWM_Mode7Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode7Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode7Fields);
    // Set by hand because these members have no table row. The frequency settings in the owner's
    // parameters are not copied.
    Enabled_Open_Circ = s.Enabled_Open_Circ;
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Normal_Mode = s.Normal_Mode;
}

TRegisterBlock TPWM_Mode7Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode7_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode7Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode7_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode7_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode7Class& model) {
    // Rounding happens only here, so Brightness keeps working with the exact line time.
    TRegisterBlock block = model.BuildTimingBlock(
        model.Enabled_Open_Circ, static_cast<std::uint32_t>(RoundHalfUp(model.Line_ScanTime())));
    const std::int64_t rows = ScanMparaInt(scan, "Scan", 0);
    // The scan count goes into the words sent out, while the const model keeps its own words
    // unchanged.
    PutGroupWords(block, 1, WithScanField(model.reg1_Red, rows), WithScanField(model.reg1_Green, rows),
                  WithScanField(model.reg1_Blue, rows));
    PutGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    PutGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
    PutGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
    return block;
}

void PWM_Mode7_ParseRegdata(TPWM_Mode7Class& model, std::span<const std::uint8_t> params) {
    const auto block = model.ParseTimingBlock(params);
    model.Enabled_Open_Circ = (block[kFlagsByte] & kFlagOpenCircuit) != 0;
    // The register-1 words come back with the scan count and acceleration code that were in the
    // block; the next build sets the scan field anew.
    GetGroupWords(block, 1, model.reg1_Red, model.reg1_Green, model.reg1_Blue);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    GetGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
    GetGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
}

}  // namespace kav::cfg
