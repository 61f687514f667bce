/*
 * Decodes the parameter areas read from the controllers into the configuration, by fixed byte
 * offsets. Each function checks the length once at the start, and the later indexing depends on
 * that check. Values that could break a rule between fields are clamped while they are stored, so
 * the order of the assignments matters.
 */
#include "config/link/readback/param_areas.h"

#include <algorithm>

#include "config/model/common/converters.h"
#include "config/model/scan/scan_options.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

uint16_t Le16(std::span<const uint8_t> a, std::size_t at) {
    return static_cast<uint16_t>(a[at] | (a[at + 1] << 8));
}

// A value outside 50 to 100 becomes 100, not the nearest limit: 49 gives 100.
uint8_t WhiteBalance(uint8_t v) {
    return v < 50 || v > 100 ? 100 : v;
}

constexpr uint8_t kOeMinAutoCode = 3;

}  // namespace

bool ApplyTxcParamArea(std::span<const uint8_t> a, cfg::TTx& tx) {
    if (a.size() < kTxcParamAreaSize || tx.TxcCount() == 0) return false;
    cfg::TTxc& txc = tx.GetTxc(0);
    txc.Pix_inc = Le16(a, 6);
    tx.FPS_Half_Flag = a[81] & 1;
    txc.Resolution_W = Le16(a, 87);
    txc.Resolution_H = Le16(a, 89);
    txc.DVI_Frame = a[91];
    return true;
}

bool ApplyRxcParamArea(std::span<const uint8_t> a, uint8_t hr, cfg::TScreen& s) {
    if (a.size() < kRxcParamAreaSize) return false;
    cfg::TRxc_DPARA& d = s.DPara();
    s.Chip_ID = a[0] & 0x7F;
    s.Chip_ID_Sub = a[1];
    s.Scan = a[2] & 0x7F;
    // The top bit is stored inverted: 0x90 gives Scan 16 and Scan_Mode 0.
    s.Scan_Mode = (a[2] & 0x80) == 0 ? 1 : 0;
    s.OE = a[3];
    s.DA = a[4];
    s.Decode = a[5];
    s.RouteSeq = a[6] & 0x03;
    d.DataGroup = a[14];
    s.Chip_ID_Ord = a[15];
    const cfg::RgbMuxValues mux = cfg::UnpackRgbMux(a[16]);
    s.Red_MUX = static_cast<uint8_t>(mux.red);
    s.Green_MUX = static_cast<uint8_t>(mux.green);
    s.Blue_MUX = static_cast<uint8_t>(mux.blue);
    s.Conf_Num = a[41];

    d.Gamma_Mode = (a[90] & 0x80) != 0 ? cfg::Gamma_Balanced : cfg::Gamma_Reduction;
    d.Gamma_Quality = (a[90] & 0x40) != 0 ? cfg::Quality_Enhanced : cfg::Quality_Soft;
    // All six low bits set mark the advanced type; any other value is itself the normal gamma,
    // shared by the three colours.
    if ((a[90] & 0x3F) == 0x3F) {
        d.Gamma_Type = cfg::GammaType_Advanced;
        d.Gamma_Ad_Type = cfg::IntToGammaAdType(a[91] & 0x07);
    } else {
        d.Gamma_Type = cfg::GammaType_Normal;
        d.GAMMA_R = d.GAMMA_G = d.GAMMA_B = a[90] & 0x3F;
    }
    // Byte 91 holds three fields: 0x5A gives 2 in bits 0-2, 3 in bits 3-4 and 2 in bits 5-7.
    const uint8_t c = (a[91] >> 3) & 0x03;
    const uint8_t m = (a[91] >> 5) & 0x07;
    d.WhiteBlance_R = WhiteBalance(a[92]);
    d.WhiteBlance_G = WhiteBalance(a[93]);
    d.WhiteBlance_B = WhiteBalance(a[94]);
    if (hr == 0) {
        d.Display_Mode = cfg::IntToDisplayMode(m);
        d.OE_Min_Auto = c == kOeMinAutoCode;
        // With the automatic code OE_Min_Mode keeps its previous value.
        if (c != kOeMinAutoCode) d.OE_Min_Mode = cfg::IntToOEMinMode(c);
    } else if (hr == 1) {
        d.Display_Mode_HR = cfg::IntToDisplayModeHR(m);
        d.BrightMode_HR = cfg::IntToBrightModeHR(c);
    }
    // The minimum of 5 keeps Blanking - 1 below from wrapping around.
    d.Blanking = std::max<uint16_t>(Le16(a, 108), 5);
    d.WrapTime = a[110];
    d.AfterglowStart = Le16(a, 112);
    d.AfterglowEnd = std::min<uint16_t>(Le16(a, 114), static_cast<uint16_t>(d.Blanking - 1));
    // Keeps WrapTime below AfterglowEnd, and AfterglowEnd below Blanking. Stored values 3, 9 and 7
    // for blanking, end and wrap become 5, 4 and 3. An end of 0 needs its own branch, since 0 - 1
    // would turn into 255 in the cast.
    if (d.AfterglowEnd == 0)
        d.WrapTime = 0;
    else
        d.WrapTime =
            std::min<uint8_t>(d.WrapTime, static_cast<uint8_t>(std::min<int>(d.AfterglowEnd - 1, 255)));
    d.EnableAfterglow = (a[116] & 0x02) != 0;
    d.User_Freq_Factor_HR = a[124];
    d.Scan_Rate_HR = a[125];
    const uint8_t freqL = a[100] & 0x0F;
    const uint8_t freqH = (a[100] >> 4) & 0x0F;
    const bool noSignal = (a[130] & 1) != 0;
    // The same bytes fill either the HR fields or the plain ones; the other set keeps its values.
    if (hr == 1) {
        d.Gray_Scale_HR = a[96];
        d.H_Forward_HR = a[97];
        d.H_En_HR = a[98];
        d.H_Back_HR = a[99];
        d.Freq_L_HR = freqL;
        d.Freq_H_HR = freqH;
        d.Freq_HR = static_cast<uint8_t>(freqL + freqH);
        d.OE_Forward_HR = a[101];
        d.OE_Min_HR = Le16(a, 102);
        d.OE_Back_HR = a[104];
        d.Clk_Phase_HR = a[107];
        // Only ever sets the field; a clear bit leaves it unchanged.
        if (noSignal) d.NoSignal_HR = 1;
    } else if (hr == 0) {
        d.Gray_Scale = a[96];
        d.H_Forward = a[97];
        d.H_En = a[98];
        d.H_Back = a[99];
        d.Freq_L = freqL;
        d.Freq_H = freqH;
        d.Freq = static_cast<uint8_t>(freqL + freqH);
        d.OE_Forward = a[101];
        d.OE_Min = Le16(a, 102);
        d.OE_Back = a[104];
        d.Clk_Phase = a[107];
        if (noSignal) d.NoSignal = 1;
    }
    return true;
}

}  // namespace kav::link
