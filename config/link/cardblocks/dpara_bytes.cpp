/*
 * Turns display parameters into fixed-size byte blocks, with 16-bit values stored low byte first
 * through Put16. A caller picks the parameter set once, through RefreshKindOf, and passes it on as
 * the highRefresh flag, which selects the _HR fields or the plain ones. GammaByte and ModeByte
 * feed both Dpara1Bytes and GammaModePiece, so the two blocks encode the same settings alike. No
 * state is kept and nothing is reported as out of range: a value too wide for its byte loses its
 * upper bits.
 */
#include "config/link/cardblocks/dpara_bytes.h"

#include "config/model/common/converters.h"
#include "config/model/common/numbers.h"
#include "config/model/tables/hr_timing.h"

namespace kav::link {
namespace {

// Writes exactly two bytes, so the caller must leave room for at+1. 0x1234 is stored as 34 12, and
// bits above the sixteenth are dropped.
void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

TRefreshKind RefreshKindOf(uint8_t rxcHighRefresh) {
    switch (rxcHighRefresh) {
        case 0:
            return TRefreshKind::Normal;
        case 1:
            return TRefreshKind::HighRefresh;
        default:
            return TRefreshKind::Other;
    }
}

uint8_t GammaByte(const cfg::TRxc_DPARA& d) {
    // Gamma_Mode 1, enhanced quality and a GAMMA_R of 28 give 0x80 + 0x40 + 0x1C = 0xDC. GAMMA_R
    // is added without a mask, so it has to stay within 0x3F to leave the two flag bits as they
    // are.
    uint8_t b = static_cast<uint8_t>((d.Gamma_Mode & 1) << 7);
    if (d.Gamma_Quality == cfg::Quality_Enhanced) b = static_cast<uint8_t>(b | 0x40);
    if (d.Gamma_Type == cfg::GammaType_Normal)
        b = static_cast<uint8_t>(b + d.GAMMA_R);
    else if (d.Gamma_Type == cfg::GammaType_Advanced)
        b = static_cast<uint8_t>(b + 0x3F);
    return b;
}

uint8_t ModeByte(const cfg::TRxc_DPARA& d, bool highRefresh) {
    uint8_t display =
        highRefresh ? static_cast<uint8_t>(d.Display_Mode_HR) : static_cast<uint8_t>(d.Display_Mode);
    uint8_t low = highRefresh ? static_cast<uint8_t>(d.BrightMode_HR)
                              : static_cast<uint8_t>(d.OE_Min_Auto ? 3 : d.OE_Min_Mode);
    // Display mode 2 with a low field of 3 gives 0x40 | 0x18 = 0x58. The masks keep both fields
    // clear of bits 0 to 2, where the advanced preset is added.
    uint8_t b = static_cast<uint8_t>(((display & 0x07) << 5) | ((low & 0x03) << 3));
    if (d.Gamma_Type == cfg::GammaType_Advanced)
        b = static_cast<uint8_t>(b + cfg::GammaAdTypeToInt(d.Gamma_Ad_Type));
    return b;
}

uint8_t FrequencyByte(uint8_t freqH, uint8_t freqL) {
    return static_cast<uint8_t>(((freqH << 4) & 0xF0) | (freqL & 0x0F));
}

uint32_t FramePeriod(uint32_t frameRate) {
    if (frameRate == 0) return 0;
    // A rate of 60 gives 2083333. AfterglowBytes sends only 24 bits of the result, which is enough
    // from a rate of 8 (15625000) upwards.
    return static_cast<uint32_t>(cfg::RoundHalfUp(1e9 / (8.0 * frameRate)));
}

std::array<uint8_t, 1> Dpara0Bytes(const cfg::TRxc_DPARA& d) {
    return {d.DataGroup};
}

std::array<uint8_t, 5> Dpara1Bytes(const cfg::TRxc_DPARA& d, bool highRefresh) {
    return {GammaByte(d), ModeByte(d, highRefresh), d.WhiteBlance_R, d.WhiteBlance_G, d.WhiteBlance_B};
}

std::array<uint8_t, 9> TimingBytes(const cfg::TRxc_DPARA& d, bool highRefresh) {
    std::array<uint8_t, 9> b{};
    if (highRefresh) {
        // The two zeros hold the places of bytes 6 and 7, which Put16 fills with the 16-bit
        // OE_Min_HR once the array is assigned.
        b = {cfg::GetGrayScaleHR(d),
             d.H_Forward_HR,
             d.H_En_HR,
             d.H_Back_HR,
             FrequencyByte(d.Freq_H_HR, d.Freq_L_HR),
             d.OE_Forward_HR,
             0,
             0,
             d.OE_Back_HR};
        Put16(&b[6], d.OE_Min_HR);
    } else {
        b = {d.Gray_Scale, d.H_Forward, d.H_En, d.H_Back, FrequencyByte(d.Freq_H, d.Freq_L),
             d.OE_Forward, 0,           0,      d.OE_Back};
        Put16(&b[6], d.OE_Min);
    }
    return b;
}

std::array<uint8_t, 1> Dpara3Bytes(const cfg::TRxc_DPARA& d, bool highRefresh) {
    return {highRefresh ? d.Clk_Phase_HR : d.Clk_Phase};
}

std::array<uint8_t, 12> AfterglowBytes(const cfg::TRxc_DPARA& d, uint32_t frameRate) {
    std::array<uint8_t, 12> b{};
    Put16(&b[0], d.Blanking);
    b[2] = d.WrapTime;
    b[3] = 0;
    Put16(&b[4], d.AfterglowStart);
    Put16(&b[6], d.AfterglowEnd);
    // Bit 1 carries the enable and the polarity is added below it: enabled with polarity 1 gives
    // 3.
    b[8] = static_cast<uint8_t>((d.EnableAfterglow ? 2 : 0) + d.AfterglowPolarity);
    const uint32_t period = FramePeriod(frameRate);
    b[9] = static_cast<uint8_t>(period);
    b[10] = static_cast<uint8_t>(period >> 8);
    b[11] = static_cast<uint8_t>(period >> 16);
    return b;
}

std::array<uint8_t, 5> GammaModePiece(const cfg::TRxc_DPARA& d, bool highRefresh) {
    const uint8_t mode = ModeByte(d, highRefresh);
    return {GammaByte(d), mode, mode, mode, mode};
}

std::array<uint8_t, 2> HighRefreshPara0(const cfg::TRxc_DPARA& d) {
    return {static_cast<uint8_t>(d.User_Freq_Factor_HR), static_cast<uint8_t>(d.Scan_Rate_HR)};
}

std::array<uint8_t, 5> HighRefreshPara1(const cfg::TRxc_DPARA& d) {
    const uint32_t t = d.Scene_Time_HR;
    return {static_cast<uint8_t>(d.Scan_Num_HR), static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8),
            static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 24)};
}

uint8_t NoSignalByte(const cfg::TRxc_DPARA& d, TRefreshKind kind) {
    switch (kind) {
        case TRefreshKind::HighRefresh:
            return d.NoSignal_HR;
        case TRefreshKind::Normal:
            return d.NoSignal;
        default:
            return 0;
    }
}

std::vector<uint8_t> GammaTableBytes(const cfg::TGAM_TABLE& table) {
    std::vector<uint8_t> bytes(table.size() * 2);
    for (std::size_t i = 0; i < table.size(); ++i)
        Put16(&bytes[2 * i], table[i]);
    return bytes;
}

std::array<uint8_t, 16> SparaBytes(const TSparaValues& v) {
    std::array<uint8_t, 16> b{};
    b[0] = v.flagA;
    b[1] = v.flagB;
    Put16(&b[2], v.wordC);
    Put16(&b[4], v.realOrd);
    Put16(&b[6], v.offsetX);
    Put16(&b[8], v.offsetY);
    Put16(&b[10], v.width);
    Put16(&b[12], v.height);
    Put16(&b[14], v.maxExtent);
    return b;
}

}  // namespace kav::link
