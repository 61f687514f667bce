/*
 * Turns raw bytes read from controllers into the fields of version and device records, with no
 * input or output of its own. The decoders check the length of their input before they read at
 * fixed offsets, and 16-bit numbers go through GetLe16. For the clock block, ApplyClockBlock calls
 * DecodeClockBlockTime, which passes each byte through TwoDigits and hands a checked date and time
 * to ToDayCount. No state is kept between calls, so the decoders can run in any order.
 */
#include "config/link/search/search_records.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "config/link/frame/little_endian.h"

namespace kav::link {
namespace {

// The decimal value of a byte whose two hex digits are decimal digits; nothing otherwise.
std::optional<int> TwoDigits(uint8_t value) {
    const int high = value >> 4;
    const int low = value & 0x0F;
    // Both digits must pass: 0x19 gives 1 * 10 + 9 = 19, while 0x1A is refused because its low
    // digit is 10.
    if (high > 9 || low > 9) return std::nullopt;
    return high * 10 + low;
}

// Days since 1899-12-30 plus the fraction of the day.
cfg::TDateTime ToDayCount(std::chrono::year_month_day date, int hour, int minute, int second) {
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    constexpr double kUnixEpochDay = 25569.0;
    // 2019-05-07 is 18023 days after 1970-01-01, so its whole part is 18023 + 25569 = 43592; a
    // time of 12:00:00 adds 0.5.
    return static_cast<double>(days) + kUnixEpochDay + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

}  // namespace

bool DecodeVersionReply(std::span<const uint8_t> data, uint16_t destination, cfg::tag_ReadVersion& version) {
    if (data.size() < kVersionReplyMinimum) return false;
    version.Firmware_Status = (data[1] >> 7) & 1;
    version.Flash_Protection = (data[1] >> 6) & 1;
    version.Firmware_Location = data[1] & 0x07;
    version.Controller_Class = data[2];
    version.Controller_Type = GetLe16(data, 3);
    version.Hardware_Version = data[5];
    version.Version_Sub = data[6];
    version.Version_Byte0_Bit0 = data[6] & 1;
    version.Version_Byte0_Bit1 = (data[6] >> 1) & 1;
    std::array<char, 10> text{};
    // The letter and eight hex digits plus the ending zero fill the ten characters exactly. The
    // highest offset prints first, so 01 02 03 04 at bytes 6 to 9 become V04030201.
    std::snprintf(text.data(), text.size(), "V%02X%02X%02X%02X", data[9], data[8], data[7], data[6]);
    version.Firmware_Version = text.data();
    version.Chip_Type = data[11];
    version.Mcu_Ver = data.size() >= kVersionReplyWithMcu ? data[17] : 0;
    version.Address = static_cast<uint16_t>(destination + 1);
    return true;
}

std::optional<cfg::TDateTime> DecodeClockBlockTime(std::span<const uint8_t> block) {
    if (block.size() < 23) return std::nullopt;
    std::array<int, 7> v{};  // year in the century, century, month, day, hour, minute, second
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto digits = TwoDigits(block[16 + i]);
        if (!digits) return std::nullopt;
        v[i] = *digits;
    }
    const std::chrono::year_month_day date{std::chrono::year(v[1] * 100 + v[0]),
                                           std::chrono::month(static_cast<unsigned>(v[2])),
                                           std::chrono::day(static_cast<unsigned>(v[3]))};
    // TwoDigits lets 0x13 through as month 13, so the calendar check is still needed before the
    // date reaches ToDayCount.
    if (!date.ok() || v[4] > 23 || v[5] > 59 || v[6] > 59) return std::nullopt;
    return ToDayCount(date, v[4], v[5], v[6]);
}

bool ApplyClockBlock(std::span<const uint8_t> block, cfg::tag_ReadVersion& version) {
    if (block.size() != kClockBlockSize) return false;
    if (const auto time = DecodeClockBlockTime(block)) version.cur_DateTime = *time;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%X.%X.%X.%X", block[25] >> 4, block[25] & 0x0F, block[24] >> 4,
                  block[24] & 0x0F);
    version.MCU_Version = text.data();
    version.RouteSeq = block[28];
    version.Link_Frm_Config = block[29];
    return true;
}

bool DecodeSendDeviceInfo(std::span<const uint8_t> block, uint16_t txcOrd, cfg::tag_TxcInfo& info) {
    if (block.size() != kInfoBlockSize) return false;
    constexpr uint8_t kPortFlag[] = {0x01, 0x02, 0x08, 0x10};  // bit 2 is not a port flag
    constexpr std::size_t kReceivingAt[] = {100, 102, 108, 110};
    constexpr std::size_t kMultiFunctionAt[] = {104, 106, 112, 114};
    const uint8_t flags = block[96];
    // The caller's vector decides how many ports are filled, so an empty one gets none; the cap of
    // 4 keeps k inside the offset tables.
    for (std::size_t k = 0; k < info.ary_tagPortCardInfo.size() && k < 4; ++k) {
        cfg::tag_PortCardInfo& port = info.ary_tagPortCardInfo[k];
        port.TxcOrd = txcOrd;
        port.PortOrd = static_cast<uint16_t>(k);
        port.StartAddr = static_cast<uint16_t>(k * 0x1000);
        port.CardExists = (flags & kPortFlag[k]) != 0;
        port.RxcCount = port.CardExists ? GetLe16(block, kReceivingAt[k]) : 0;
        port.MfcCount = port.CardExists ? block[kMultiFunctionAt[k]] : 0;
    }
    info.DVI_W_Input = GetLe16(block, 116);
    info.DVI_H_Input = GetLe16(block, 118);
    // The low word comes first. The cast makes the shift unsigned, because a high word of 0x8000
    // or more would not fit a signed int after moving up 16 bits.
    info.DVI_FrameTime_Input = GetLe16(block, 120) | (static_cast<uint32_t>(GetLe16(block, 122)) << 16);
    return true;
}

}  // namespace kav::link
