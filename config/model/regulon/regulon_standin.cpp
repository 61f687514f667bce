/*
 * Answers the support library's calls from a byte buffer and a few settings held in memory.
 * iniDLL6619 puts everything back to defaults and stamps the chip code into the buffer,
 * loadConfigBuffer6619 lays file bytes over it, and GetGenParamToBuf6619 copies the result out.
 * The scan number feeds several answers: the scan file, the sub-frame counts and the control
 * information. The lists and most timing queries are constants, while the gamma and bit tables are
 * computed afresh on each call.
 */
#include "config/model/regulon/regulon_standin.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

namespace {

constexpr std::int32_t kBitsPerColour = 16;
constexpr std::int32_t kSubFrames = 4;

// The four parts add up to 256 + 128 + 128 + 64 = 576 bytes, which is the fixed size of the
// buffer.
std::int32_t TotalLength() {
    const auto& l = TRegulonStandIn::kPartLengths;
    return std::accumulate(l.begin(), l.end(), 0);
}

void FillList(std::span<std::int32_t, 100> list, std::int32_t& count, std::int32_t& index,
              std::initializer_list<std::int32_t> values) {
    // Clearing all 100 entries first keeps values from an earlier call out of the part beyond
    // count.
    std::fill(list.begin(), list.end(), 0);
    std::copy(values.begin(), values.end(), list.begin());
    count = static_cast<std::int32_t>(values.size());
    index = 0;
}

}  // namespace

TRegulonStandIn::TRegulonStandIn() {
    Reset();
}

// Leaves chipCode_ alone, so iniDLL6619 has to set it separately.
void TRegulonStandIn::Reset() {
    buffer_.assign(static_cast<std::size_t>(TotalLength()), 0);
    scanNum_ = 32;
    shiftLen_ = 64;
    unitNum_ = 64;
    decodeMode_ = 0;
    jianMode_ = 0;
    totalLine_ = 32;
}

// Drops the chip code only; the buffer and the settings stay until the next iniDLL6619.
std::int32_t TRegulonStandIn::uniniDLL6619(std::int32_t /*mode*/) {
    chipCode_ = 0;
    return 0;
}

std::int32_t TRegulonStandIn::iniDLL6619(std::int32_t chipCode) {
    // Has to come before the chip code is written, because it zeroes the whole buffer.
    Reset();
    chipCode_ = chipCode;
    // The factory state: the chip code in the first word, the rest zero.
    buffer_[0] = static_cast<std::uint8_t>(chipCode & 0xFF);
    // Low byte first: code 0x1234 is stored as 0x34, 0x12. Higher bits are kept in chipCode_ only.
    buffer_[1] = static_cast<std::uint8_t>((chipCode >> 8) & 0xFF);
    return 0;
}

std::int32_t TRegulonStandIn::loadConfigBuffer6619(std::span<const std::uint8_t> buffer) {
    // A short input replaces just the leading bytes and leaves the rest as they were; anything
    // past 576 bytes is ignored. The result is the number of bytes copied, not a status.
    const std::size_t n = std::min(buffer.size(), buffer_.size());
    std::copy_n(buffer.begin(), n, buffer_.begin());
    return static_cast<std::int32_t>(n);
}

std::int32_t TRegulonStandIn::GetGenParamBufLen6619(std::int32_t count, std::array<std::int32_t, 4>& lengths,
                                                    std::int32_t& parts) {
    // A count of 2 gives lengths {256, 128, 0, 0} and parts 2; a negative count gives no parts.
    parts = std::clamp(count, 0, 4);
    lengths.fill(0);
    for (std::int32_t i = 0; i < parts; ++i)
        lengths[static_cast<std::size_t>(i)] = kPartLengths[static_cast<std::size_t>(i)];
    return 0;
}

std::int32_t TRegulonStandIn::GetGenParamToBuf6619(std::span<std::uint8_t> buffer) {
    // When the caller's buffer is larger than 576 bytes, its tail is left untouched and the
    // returned count tells how much was filled.
    const std::size_t n = std::min(buffer.size(), buffer_.size());
    std::copy_n(buffer_.begin(), n, buffer.begin());
    return static_cast<std::int32_t>(n);
}

std::int32_t TRegulonStandIn::SetScanTxtPath(const std::u16string& path) {
    std::string text;
    // One row number a line, from 0 to scanNum_ - 1, so SetScanNum6619 must be called before this
    // to have an effect on the file.
    for (std::int32_t row = 0; row < scanNum_; ++row)
        text += std::to_string(row) + "\r\n";
    // Callers of this interface expect a status code, so a failed write becomes 1 instead of an
    // exception.
    try {
        kav::win::WriteFileAtomically(std::filesystem::path(path), text);
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

std::int32_t TRegulonStandIn::GetScanNum6619(std::int32_t& scanNum) {
    scanNum = scanNum_;
    return 0;
}

std::int32_t TRegulonStandIn::SetScanNum6619(std::int32_t scanNum) {
    // Also changes the third value that GetBitsSubFrameNum and GetControlInfor report.
    scanNum_ = scanNum;
    return 0;
}

std::int32_t TRegulonStandIn::SetUnitNum9961(std::int32_t unitNum) {
    // A refused value leaves the former setting in place.
    if (unitNum < 1 || unitNum > kMaxUnitNum) return 1;
    unitNum_ = unitNum;
    return 0;
}

std::int32_t TRegulonStandIn::SetShiftLen6619(std::int32_t shiftLen) {
    // The refusal code here is 7, unlike the 1 of SetUnitNum9961, and the former length is kept.
    if (shiftLen < 1 || shiftLen > kMaxShiftLen) return 7;
    shiftLen_ = shiftLen;
    return 0;
}

std::int32_t TRegulonStandIn::Set9739Mode(std::int32_t mode) {
    decodeMode_ = mode;
    return 0;
}

std::int32_t TRegulonStandIn::SetJianMode(std::int32_t mode) {
    jianMode_ = mode;
    return 0;
}

std::int32_t TRegulonStandIn::SetTotalLine(std::int32_t lines) {
    totalLine_ = lines;
    return 0;
}

std::int32_t TRegulonStandIn::GetRefreshRateList6619(std::span<std::int32_t, 100> list, std::int32_t& count,
                                                     std::int32_t& index) {
    FillList(list, count, index, {960, 1920, 3840});
    return 0;
}

std::int32_t TRegulonStandIn::GetHighBitsNumList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                                 std::int32_t& index) {
    FillList(list, count, index, {6, 7, 8});
    return 0;
}

std::int32_t TRegulonStandIn::GetStartRefreshRateList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                                      std::int32_t& index) {
    FillList(list, count, index, {60, 120});
    return 0;
}

std::int32_t TRegulonStandIn::GetGammaStart6619(std::int32_t& start) {
    start = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetGammaStep6619(std::int32_t& step) {
    step = 1;
    return 0;
}

std::int32_t TRegulonStandIn::GetGammaMax6619(std::int32_t& max) {
    max = 65535;
    return 0;
}

std::int32_t TRegulonStandIn::CreateGammaTable6619(double gamma, std::int32_t start, std::int32_t step,
                                                   std::int32_t max, std::int32_t mode,
                                                   std::span<std::int32_t, 256> table) {
    // Mode 3 is a straight line; the other modes follow the power curve. Entries above the start grow
    // by at least `step` over the start.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double x = static_cast<double>(i) / 255.0;
        // A gamma of zero or less is treated as 1, which gives the same straight line as mode 3.
        const double curve = mode == 3 ? x : std::pow(x, gamma > 0 ? gamma : 1.0);
        // With start 0, max 65535 and gamma 2, entry 51 has x = 0.2, so the curve is 0.04 and the
        // value 2621.4 rounds to 2621.
        auto value = static_cast<std::int32_t>(std::lround(start + (max - start) * curve));
        // Steep curves round the first entries down to the start. With gamma 2.8, start 0 and step
        // 1, entry 1 comes out as 0 and is raised to 1; entry 0 is exempt and stays at the start.
        if (i > 0 && value < start + step) value = start + step;
        // Keeps each entry within 16 bits whatever start, step and max were passed.
        table[i] = std::clamp(value, 0, 65535);
    }
    return 0;
}

std::int32_t TRegulonStandIn::GetBitsSubFrameNum(std::int32_t& a, std::int32_t& b, std::int32_t& c) {
    a = kBitsPerColour;
    b = kSubFrames;
    c = scanNum_;
    return 0;
}

std::int32_t TRegulonStandIn::GetParaTable(std::span<std::uint8_t> buffer) {
    // At most 16 x 4 = 64 values, or 128 bytes, are written. A smaller buffer gets as many whole
    // values as fit, and an odd last byte is not touched.
    const std::size_t values = std::min<std::size_t>(buffer.size() / 2, kBitsPerColour * kSubFrames);
    for (std::size_t i = 0; i < values; ++i) {
        const auto row = static_cast<std::uint16_t>(i / kBitsPerColour);
        const auto bit = static_cast<std::uint16_t>(i % kBitsPerColour);
        // Row and bit are packed and moved up four bits: i = 18 is row 1, bit 2, so 0x0102 becomes
        // 0x1020, stored as 0x20, 0x10. The largest value, 0x30F0, still fits 16 bits.
        const auto value = static_cast<std::uint16_t>(((row << 8) | bit) << 4);
        buffer[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        buffer[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return 0;
}

std::int32_t TRegulonStandIn::GetControlInfor(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                              std::int32_t& v3) {
    v0 = kBitsPerColour;
    v1 = kSubFrames;
    v2 = scanNum_;
    // The full code as passed to iniDLL6619, or 0 after uniniDLL6619.
    v3 = chipCode_;
    return 0;
}

std::int32_t TRegulonStandIn::GetContrastness6619(std::int32_t& value) {
    value = 100;
    return 0;
}

std::int32_t TRegulonStandIn::GetBrightUtilization6619(std::int32_t& value) {
    value = 100;
    return 0;
}

std::int32_t TRegulonStandIn::GetStartScan(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                           std::int32_t& v3) {
    v0 = v1 = v2 = v3 = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetTotalLine(std::int32_t& lines) {
    lines = totalLine_;
    return 0;
}

std::int32_t TRegulonStandIn::GetRowDownTime(std::int32_t& value) {
    value = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetColReleaseTime(std::int32_t& value) {
    value = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetColBankingWaitingTime(std::int32_t& value) {
    value = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetRowPhase(std::int32_t& value) {
    value = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetRowBankVoltage(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2) {
    v0 = v1 = v2 = 0;
    return 0;
}

std::int32_t TRegulonStandIn::GetMaxShiftLen(std::int32_t& value) {
    value = kMaxShiftLen;
    return 0;
}

std::int32_t TRegulonStandIn::GetDeltaK(std::int32_t& value) {
    value = 0;
    return 0;
}

}  // namespace kav::cfg
