/*
 * Encodes multi-function card settings into fixed-layout byte blocks, decodes the card's status
 * area, and plans the register writes that switch its outputs. Nothing here touches the link:
 * callers get bytes or an ordered list of writes with pauses, and do the sending themselves. The
 * eight separately named output settings are first gathered into an array, from which the masks
 * and the power plan are built. Multi-byte values go through the little-endian helpers, and bytes
 * not set stay zero.
 */
#include "config/link/mfc/mfc_blocks.h"

#include <charconv>
#include <cmath>

#include "config/link/frame/little_endian.h"

namespace kav::link {
namespace {

struct Output {
    bool enabled;
    cfg::TMfcIO_Type function;
};

// Gathers the numbered fields so that output n is element n - 1. The order matters, since mask
// bits and register positions are derived from the index.
std::array<Output, kMfcOutputs> Outputs(const cfg::tag_MfcConfig& s) {
    return {{{s.Mfc_IO1_Enabled, s.Mfc_IO1_Status},
             {s.Mfc_IO2_Enabled, s.Mfc_IO2_Status},
             {s.Mfc_IO3_Enabled, s.Mfc_IO3_Status},
             {s.Mfc_IO4_Enabled, s.Mfc_IO4_Status},
             {s.Mfc_IO5_Enabled, s.Mfc_IO5_Status},
             {s.Mfc_IO6_Enabled, s.Mfc_IO6_Status},
             {s.Mfc_IO7_Enabled, s.Mfc_IO7_Status},
             {s.Mfc_IO8_Enabled, s.Mfc_IO8_Status}}};
}

std::array<uint16_t, kMfcBrightLevels> BrightValues(const cfg::tag_MfcConfig& s) {
    return {s.BRI_Value0,  s.BRI_Value1,  s.BRI_Value2,  s.BRI_Value3, s.BRI_Value4,  s.BRI_Value5,
            s.BRI_Value6,  s.BRI_Value7,  s.BRI_Value8,  s.BRI_Value9, s.BRI_Value10, s.BRI_Value11,
            s.BRI_Value12, s.BRI_Value13, s.BRI_Value14, s.BRI_Value15};
}

// Shared by both public builders. Byte 0 is the automatic flag, then come the level count and the
// value 100, and from offset 16 on one 3-byte entry per level: a 16-bit value and the level
// number.
std::vector<uint8_t> BrightBlock(bool automatic, const std::array<uint16_t, kMfcBrightLevels>& values) {
    std::vector<uint8_t> block(kMfcBrightBlockSize, 0);
    block[0] = automatic ? 1 : 0;
    PutLe16(block, 1, kMfcBrightLevels);
    PutLe16(block, 3, 100);
    // Level 0 at offset 16 is value 0, index 0; levels 1..16 follow.
    for (int i = 1; i <= kMfcBrightLevels; ++i) {
        // Level 1 lands at 19 and level 16 at 64, so its number fills byte 66, the last of the 67.
        const std::size_t at = 19 + 3 * static_cast<std::size_t>(i - 1);
        PutLe16(block, at, values[static_cast<std::size_t>(i - 1)]);
        block[at + 2] = static_cast<uint8_t>(i);
    }
    return block;
}

// Each output has two bits in its register, and the positions start again at output 5: outputs 3
// and 7 both give shift 4.
uint8_t PairShift(int output) {
    return static_cast<uint8_t>(2 * ((output - 1) % 4));
}
uint8_t OutputRegister(int output) {
    return output <= 4 ? 2 : 3;
}

}  // namespace

// A disabled output stays out of the mask even when its function matches. Outputs 4 and 6 enabled
// as fans give 0x28.
uint8_t MfcOutputMask(const cfg::tag_MfcConfig& settings, cfg::TMfcIO_Type function) {
    uint8_t mask = 0;
    const auto outputs = Outputs(settings);
    for (int n = 0; n < kMfcOutputs; ++n) {
        if (outputs[static_cast<std::size_t>(n)].enabled &&
            outputs[static_cast<std::size_t>(n)].function == function)
            mask |= static_cast<uint8_t>(1u << n);
    }
    return mask;
}

std::vector<uint8_t> BuildMfcConfigBlock(const cfg::tag_MfcConfig& s) {
    std::vector<uint8_t> block(kMfcConfigBlockSize, 0);
    // Thresholds go out in the sensor's own units, 1/16 degree for type 1 and 0.1 degree
    // otherwise: 60 becomes 960 or 600.
    const uint16_t k = s.TP_Type == 1 ? 16 : 10;
    const uint8_t power = MfcOutputMask(s, cfg::MfcIO_Power);
    const uint8_t fan = MfcOutputMask(s, cfg::MfcIO_Fan);
    const uint8_t air = MfcOutputMask(s, cfg::MfcIO_AirConditioner);
    block[0] = s.TP_Type;
    PutLe16(block, 1, static_cast<uint16_t>(s.TP_Inner_Fan_Value0 * k));
    PutLe16(block, 3, static_cast<uint16_t>(s.TP_Inner_Fan_Value1 * k));
    block[5] = fan;
    block[16] = s.TP_Type;
    block[32] = 1;
    PutLe16(block, 33, static_cast<uint16_t>(s.TP_Inner_Air_Value0 * k));
    PutLe16(block, 35, static_cast<uint16_t>(s.TP_Inner_Air_Value1 * k));
    block[37] = air;
    // With the check off, bytes 44 to 47 keep their zeros, so the time is not sent either.
    if (s.No_Signal_Check) {
        block[44] = 1;
        PutLe16(block, 45, s.No_Signal_Time);
        block[47] = 0xFF;
    }
    block[64] = s.HUM_Type;
    block[80] = s.HUM_Type;
    // The alarm byte takes the mask of all outputs with the chosen function; any other function
    // leaves it 0.
    switch (s.SM_Alarm_Power) {
        case cfg::MfcIO_Power:
            block[96] = power;
            break;
        case cfg::MfcIO_Fan:
            block[96] = fan;
            break;
        case cfg::MfcIO_AirConditioner:
            block[96] = air;
            break;
        default:
            break;
    }
    // Bit 7 carries Mfc_IO_PowOnSet and bit 0 is set when Mfc_IO_Status is 0; both together give
    // 0x81.
    const uint8_t flag =
        static_cast<uint8_t>((s.Mfc_IO_PowOnSet ? 0x80 : 0) | (s.Mfc_IO_Status == 0 ? 1 : 0));
    for (int n = 1; n <= kMfcOutputs; ++n) {
        const std::size_t at = 128 + 4 * static_cast<std::size_t>(n - 1);
        const bool powerOutput = (power >> (n - 1)) & 1;
        // Outputs 1 to 3 get the flag whatever their function, outputs 4 to 8 only as enabled
        // power outputs.
        block[at] = n <= 3 || powerOutput ? flag : 0;
        // Delays grow with the output number: a delay time of 3 gives 300 for output 1 and 600 for
        // output 2. Only the low 16 bits are stored.
        PutLe16(block, at + 1, static_cast<uint16_t>(static_cast<uint32_t>(n) * s.Mfc_IO_DelayTime * 100));
    }
    block[176] = 1;
    return block;
}

std::vector<uint8_t> BuildMfcBrightBlock(const cfg::tag_MfcConfig& settings) {
    return BrightBlock(settings.BRI_Auto, BrightValues(settings));
}

std::vector<uint8_t> BuildMfcBrightBlock(bool automatic, std::string_view levels) {
    std::array<uint16_t, kMfcBrightLevels> values;
    // Positions the list does not fill keep 0xFFFF.
    values.fill(0xFFFF);
    std::size_t count = 0;
    while (!levels.empty() && count < values.size()) {
        const auto comma = levels.find(',');
        const std::string_view piece = levels.substr(0, comma);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // A piece counts only if all of it is a number up to 65535. A rejected piece takes no
        // position, so "10,x,30" gives 10 and 30 as the first two values.
        if (error == std::errc{} && end == piece.data() + piece.size() && value <= 0xFFFF)
            values[count++] = static_cast<uint16_t>(value);
        if (comma == std::string_view::npos) break;
        levels.remove_prefix(comma + 1);
    }
    return BrightBlock(automatic, values);
}

// Has the same layout as the configuration block, with thresholds of 60.0 and 57.0 in 0.1 degree
// units of type 2, padded with zeros to 1024 bytes.
std::vector<uint8_t> BuildMfcDefaultBlock() {
    std::vector<uint8_t> block(kMfcDefaultBlockSize, 0);
    block[0] = 2;
    PutLe16(block, 1, 600);
    PutLe16(block, 3, 570);
    block[5] = 0x28;  // fan: outputs 4 and 6
    block[16] = 2;
    block[32] = 1;
    PutLe16(block, 33, 600);
    PutLe16(block, 35, 570);
    block[37] = 0x50;  // air conditioner: outputs 5 and 7
    block[64] = 2;
    block[80] = 2;
    for (int n = 1; n <= kMfcOutputs; ++n) {
        const std::size_t at = 128 + 4 * static_cast<std::size_t>(n - 1);
        if (n <= 4) block[at] = 0x81;
        PutLe16(block, at + 1, static_cast<uint16_t>(300 * n));
    }
    return block;
}

double DecodeMfcTemperature(uint16_t value, uint8_t type) {
    if (value == 0) return 0.0;
    double degrees = 0;
    if (type == 1) {
        degrees = (value & 0x8000) ? -static_cast<double>(value ^ 0xFFFF) : value;
        degrees /= 16.0;
    } else {
        // Type 2 keeps the magnitude in the low 15 bits: 0x8069 is 105 with the sign set, so
        // -10.5.
        degrees = (value & 0x8000) ? -static_cast<double>(value & 0x7FFF) : value;
        degrees /= 10.0;
    }
    return std::round(degrees * 10.0) / 10.0;
}

// Checks the size before writing to the record, so a refused area leaves it as it was. An online
// byte counts only when it is exactly 0xFF.
bool DecodeMfcStatusArea(std::span<const uint8_t> a, TMfcSensorData& d) {
    if (a.size() != kMfcStatusAreaSize) return false;
    // Any device type other than 1 is treated as type 2, which also picks the units the
    // temperature is decoded in.
    const auto type = [](uint8_t device) -> uint8_t { return device == 1 ? 1 : 2; };
    d.InnerTempType = type(a[16]);
    d.InnerTempOnline = a[17] == 0xFF;
    d.InnerTemp = DecodeMfcTemperature(GetLe16(a, 18), d.InnerTempType);
    d.OuterTempType = type(a[24]);
    d.OuterTempOnline = a[25] == 0xFF;
    d.OuterTemp = DecodeMfcTemperature(GetLe16(a, 26), d.OuterTempType);
    d.InnerHumType = 2;
    d.InnerHumOnline = a[33] == 0xFF;
    d.InnerHum = GetLe16(a, 34) / 10.0;
    d.OuterHumType = 2;
    d.OuterHumOnline = a[41] == 0xFF;
    d.OuterHum = GetLe16(a, 42) / 10.0;
    d.BrightPresent = true;
    d.BrightOnline = a[49] == 0xFF;
    d.BrightReading = GetLe16(a, 50);
    // Level 8 becomes 127 and level 16 becomes 255.
    d.BrightLevel = static_cast<uint8_t>(a[52] * 16 - 1);
    d.SmokeOnline = a[64] == 0xFF;
    d.SmokeNormal = a[65] != 0xFF;
    d.RelayState = a[72];
    d.RelayState2 = a[73];
    return true;
}

// Outputs not in ioEnabled get no write and so keep their state. With ioEnabled 0x05 and ioStatus
// 0x04, output 1 is written as 0x01 under mask 0x03 and output 3 as 0x30 under mask 0x30.
std::vector<TMfcRegisterWrite> PlanMfcRelayWrites(uint8_t ioEnabled, uint8_t ioStatus) {
    std::vector<TMfcRegisterWrite> writes;
    for (int n = 1; n <= kMfcOutputs; ++n) {
        const unsigned bit = 1u << (n - 1);
        if ((ioEnabled & bit) == 0) continue;
        const uint8_t shift = PairShift(n);
        // The lower bit of the pair is set in both states; the upper one carries on or off.
        const uint8_t value = static_cast<uint8_t>((1u << shift) | ((ioStatus & bit) ? (2u << shift) : 0));
        writes.push_back({OutputRegister(n), static_cast<uint8_t>(3u << shift), value, kMfcRelayPauseMs});
    }
    // The pause separates two relays, so nothing is waited for after the last one.
    if (!writes.empty()) writes.back().pauseAfterMs = 0;
    return writes;
}

std::vector<TMfcRegisterWrite> PlanMfcPowerWrites(const cfg::tag_MfcConfig& settings, bool on) {
    const auto outputs = Outputs(settings);
    std::vector<int> chosen;
    for (int n = 1; n <= kMfcOutputs; ++n) {
        // Outputs 1 to 4 take part whenever they are enabled; 5 to 8 must also have the power
        // function.
        const Output& o = outputs[static_cast<std::size_t>(n - 1)];
        if (o.enabled && (n <= 4 || o.function == cfg::MfcIO_Power)) chosen.push_back(n);
    }
    std::vector<TMfcRegisterWrite> writes;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int n = chosen[i];
        const auto mask = static_cast<uint8_t>(3u << PairShift(n));
        if (on) {
            // The pause lies between setting and clearing the pair, so it is the length of the
            // pulse. The last chosen output is cleared without one.
            const uint32_t pause = i + 1 < chosen.size() ? kMfcRelayPauseMs : 0;
            writes.push_back({OutputRegister(n), mask, mask, pause});
            writes.push_back({OutputRegister(n), mask, 0, 0});
        } else {
            writes.push_back({OutputRegister(n), mask, static_cast<uint8_t>(1u << PairShift(n)), 0});
        }
    }
    return writes;
}

}  // namespace kav::link
