#pragma once
// The bytes of the receiving card's display-parameter blocks, built from a screen's display
// parameters: pure functions, no link.
#include <array>
#include <cstdint>
#include <vector>

#include "config/model/common/records.h"
#include "config/model/screen/rxc_dpara.h"

namespace kav::link {

// Which parameter set a sending device runs its cards with (its Rxc_HighRefresh).
enum class TRefreshKind { Normal, HighRefresh, Other };
TRefreshKind RefreshKindOf(uint8_t rxcHighRefresh);

// Bit 7 Gamma_Mode, bit 6 enhanced quality, plus GAMMA_R (normal gamma) or 0x3F (advanced).
uint8_t GammaByte(const cfg::TRxc_DPARA& d);
// Bits 5-7 the display mode, bits 3-4 the brightness mode (high refresh) or the OE-min mode (3 when
// automatic), plus the advanced gamma preset when the gamma is advanced.
uint8_t ModeByte(const cfg::TRxc_DPARA& d, bool highRefresh);
// Freq_H in the high nibble, Freq_L in the low one.
uint8_t FrequencyByte(uint8_t freqH, uint8_t freqL);

// RoundHalfUp(10^9 / (8 x frameRate)); 0 for a frame rate of 0, which has no period.
uint32_t FramePeriod(uint32_t frameRate);

// DPARA_0: DataGroup.
std::array<uint8_t, 1> Dpara0Bytes(const cfg::TRxc_DPARA& d);
// DPARA_1: gamma byte, mode byte, white balance R, G, B.
std::array<uint8_t, 5> Dpara1Bytes(const cfg::TRxc_DPARA& d, bool highRefresh);
// DPARA_2 (also the module write's timing piece): gray scale, H_Forward, H_En, H_Back, frequency,
// OE_Forward, OE_Min (16 bits), OE_Back.
std::array<uint8_t, 9> TimingBytes(const cfg::TRxc_DPARA& d, bool highRefresh);
// DPARA_3: the clock phase.
std::array<uint8_t, 1> Dpara3Bytes(const cfg::TRxc_DPARA& d, bool highRefresh);
// DPARA_4 (also the afterglow piece): Blanking, WrapTime, 0, AfterglowStart, AfterglowEnd, the
// afterglow byte and the 24-bit frame period.
std::array<uint8_t, 12> AfterglowBytes(const cfg::TRxc_DPARA& d, uint32_t frameRate);
// The module write's piece at 90: the gamma byte and the mode byte four times.
std::array<uint8_t, 5> GammaModePiece(const cfg::TRxc_DPARA& d, bool highRefresh);

// "HighRefresh_Para0_0": low bytes of User_Freq_Factor_HR and Scan_Rate_HR.
std::array<uint8_t, 2> HighRefreshPara0(const cfg::TRxc_DPARA& d);
// "HighRefresh_Para0_1": low byte of Scan_Num_HR, Scene_Time_HR (32 bits).
std::array<uint8_t, 5> HighRefreshPara1(const cfg::TRxc_DPARA& d);

// The no-signal byte: NoSignal_HR, NoSignal, or 0 for any other set.
uint8_t NoSignalByte(const cfg::TRxc_DPARA& d, TRefreshKind kind);

// A 256-entry gamma table, low byte first.
std::vector<uint8_t> GammaTableBytes(const cfg::TGAM_TABLE& table);

// The values of the card's position block.
struct TSparaValues {
    uint8_t flagA = 0;   // the sending device's index
    uint8_t flagB = 0;   // the port's index
    uint16_t wordC = 0;  // the screen's index
    uint16_t realOrd = 0;
    uint16_t offsetX = 0;
    uint16_t offsetY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t maxExtent = 0;  // the screen's maximum width or height along its route
};
std::array<uint8_t, 16> SparaBytes(const TSparaValues& v);

}  // namespace kav::link
