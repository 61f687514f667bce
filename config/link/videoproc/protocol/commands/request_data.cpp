/*
 * Builds the data bytes of each command from plain values and parses the address texts that supply
 * some of them. The builders put the selecting bytes first and append wider values through the
 * AppendLe helpers, so the order of the appends is the layout on the wire. Each call returns a new
 * buffer and shares no state with the others. The MAC and dotted-address parsers split the text
 * and convert each part, and their arrays fit the network builders' parameters. The clock builder
 * packs each number with ToBcd.
 */
#include "config/link/videoproc/protocol/commands/request_data.h"

#include <charconv>
#include <vector>

#include "config/link/videoproc/protocol/commands/para_fields.h"

namespace kav::vp {

namespace {

// Gives one part more than there are separators, so empty text gives one empty part and a trailing
// separator an empty last one. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A whole-text number in the base; none for empty text, trailing characters or overflow.
std::optional<unsigned> ParseNumber(std::string_view text, int base) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // The conversion stops at the first character that does not fit, so "12x" leaves ptr before
    // the end and is refused. A sign, a leading space or a 0x prefix is refused in the same way.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

QIVBytes BuildWriteParameter(std::uint8_t sub, std::uint8_t index, std::uint16_t value) {
    QIVBytes out{sub, index};
    AppendLe16(out, value);
    return out;
}

QIVBytes BuildWriteParameterList(std::uint8_t sub, std::uint8_t flags, bool flagBit6, bool flagBit7,
                                 std::span<const std::uint8_t> list) {
    // Bits 6 and 7 of the caller's flags are cleared first, so the two Booleans alone decide them:
    // 0xC1 with only flagBit6 set becomes 0x41.
    flags = static_cast<std::uint8_t>((flags & 0x3F) | (flagBit6 ? 0x40 : 0) | (flagBit7 ? 0x80 : 0));
    QIVBytes out{sub, flags};
    out.insert(out.end(), list.begin(), list.end());
    return out;
}

QIVBytes BuildSubBlock(std::uint8_t sub, std::span<const std::uint8_t> bytes) {
    QIVBytes out{sub};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The size is 1 + 4 + 2 + 4 x 8 = 39 bytes. Outputs are numbered from 1, and QIVOutput gives the
// member pointers through which each output's fields are read.
QIVBytes BuildLedScreenBlock(std::uint8_t sub, const cfg::TQIV_para& para) {
    QIVBytes out{sub};
    AppendLe16(out, para.LED_W);
    AppendLe16(out, para.LED_H);
    out.push_back(static_cast<std::uint8_t>(para.DeviceMode & 0xFF));
    out.push_back(0);
    for (int k = 1; k <= kQIVOutputCount; ++k) {
        const auto& o = QIVOutput(k);
        for (QIVWordField f : {o.x, o.y, o.w, o.h})
            AppendLe16(out, para.*f);
    }
    return out;
}

QIVBytes BuildNumberedWords(std::uint8_t sub, std::uint8_t number, std::array<std::uint16_t, 4> words) {
    QIVBytes out{sub, number};
    for (auto w : words)
        AppendLe16(out, w);
    return out;
}

QIVBytes BuildWordGroup(std::uint8_t sub, std::array<std::uint16_t, 4> words) {
    QIVBytes out{sub};
    for (auto w : words)
        AppendLe16(out, w);
    return out;
}

QIVBytes BuildTestPattern(std::uint8_t sub, std::uint16_t value) {
    QIVBytes out{sub};
    AppendLe16(out, value);
    return out;
}

QIVBytes BuildReadParameterRange(std::uint8_t sub, std::uint8_t first, std::uint8_t count) {
    return {sub, first, count, 0};
}

QIVBytes BuildReadModeBlock(std::uint8_t sub, std::uint8_t mode) {
    return {sub, mode};
}

QIVBytes BuildControl(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return {b0, b1, b2, b3};
}

QIVBytes BuildStatusQuery(std::uint8_t query) {
    return {query};
}

QIVBytes BuildFlashErase(std::uint32_t flashAddress, QIVEraseKind kind) {
    QIVBytes out;
    AppendLe32(out, flashAddress);
    AppendLe32(out, static_cast<std::uint32_t>(kind));
    return out;
}

// The header is 8 bytes: address, length and two zeros. The length field has 16 bits, so a block
// must stay within 65535 bytes for it to match the data.
QIVBytes BuildFlashWriteBlock(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    QIVBytes out;
    AppendLe32(out, address);
    AppendLe16(out, static_cast<std::uint16_t>(bytes.size()));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

QIVBytes BuildFlashRead(std::uint32_t flashAddress, std::uint32_t length) {
    QIVBytes out;
    AppendLe32(out, flashAddress);
    AppendLe32(out, length);
    return out;
}

// Sent as an ordinary write block with length 1, 9 bytes in all. DecodeUserModeFlash looks for
// this same value in the first byte.
QIVBytes BuildFlashMark(std::uint32_t flashAddress) {
    const std::array<std::uint8_t, 1> mark{0xAA};
    return BuildFlashWriteBlock(flashAddress, mark);
}

// The mark block is 1 + 4 + 4 = 9 bytes, so the length field of the write block says 9, not
// dataLength.
QIVBytes BuildFlashMarkLength(std::uint32_t flashAddress, std::uint32_t dataLength) {
    QIVBytes mark{0xAA, 0xFF, 0xFF, 0xFF, 0xFF};
    AppendLe32(mark, dataLength);
    return BuildFlashWriteBlock(flashAddress, mark);
}

// 31 is 0x1F, the value DecodeBarCode expects back in byte 1. Another selector gives an empty
// buffer, not an error.
QIVBytes BuildBarCodeRequest(std::uint8_t selector) {
    if (selector == 31) return {0x1F, 0, 0};
    return {};
}

QIVBytes BuildPartVersionRequest() {
    return {0x38, 0, 0, 0};
}

QIVBytes BuildExtended(std::uint16_t word, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                       std::span<const std::uint8_t> data) {
    QIVBytes out;
    AppendLe16(out, word);
    // The b bytes go out in reverse order. That puts b4 right behind the word, as in the reply,
    // where DecodeExtendedReply compares the two.
    out.insert(out.end(), {b4, b3, b2, b1});
    // The length has 16 bits, so data must not exceed 65535 bytes.
    AppendLe16(out, static_cast<std::uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

QIVBytes BuildCommand86(std::uint8_t b0, std::uint8_t b1, std::uint16_t w1, std::uint16_t w2,
                        std::uint16_t w3) {
    QIVBytes out{b0, b1};
    for (auto w : {w1, w2, w3})
        AppendLe16(out, w);
    out.push_back(0);
    out.push_back(0);
    return out;
}

QIVBytes BuildNetworkMac(std::array<std::uint8_t, 6> mac) {
    QIVBytes out;
    out.reserve(10);
    // The 6 is the number of MAC bytes; the closing zero is not counted in it. The total is 3 + 6
    // + 1 = 10 bytes.
    out.insert(out.end(), {0, 6, 0});
    for (auto b : mac)
        out.push_back(b);
    out.push_back(0);
    return out;
}

QIVBytes BuildNetworkDhcp() {
    return {1, 1, 0, 1};
}

QIVBytes BuildNetworkStatic(std::array<std::uint8_t, 4> ip, std::array<std::uint8_t, 4> mask,
                            std::array<std::uint8_t, 4> gateway, std::uint16_t port) {
    // 15 counts the bytes from the mode 2 on: 1 + 3 x 4 address bytes + 2 port bytes. A field
    // added here must change it too.
    QIVBytes out{1, 15, 0, 2};
    for (const auto& a : {ip, mask, gateway})
        out.insert(out.end(), a.begin(), a.end());
    AppendLe16(out, port);
    return out;
}

std::optional<std::array<std::uint8_t, 6>> ParseMacText(std::string_view text) {
    const auto parts = Split(text, '-');
    if (parts.size() < 6) return std::nullopt;
    static constexpr std::array<std::uint8_t, 6> kDefaults{0, 0xFF, 0xFE, 0, 1, 2};
    std::array<std::uint8_t, 6> mac{};
    for (std::size_t i = 0; i < 6; ++i) {
        // An empty part refuses the whole text, while an unreadable one such as "ZZ" only falls
        // back to its default. Parts after the sixth are ignored.
        if (parts[i].empty()) return std::nullopt;
        const auto value = ParseNumber(parts[i], 16);
        // A longer hexadecimal part keeps its low byte: "1FF" gives 0xFF.
        mac[i] = value ? static_cast<std::uint8_t>(*value & 0xFF) : kDefaults[i];
    }
    return mac;
}

bool IsDottedAddress(std::string_view text) {
    const auto parts = Split(text, '.');
    if (parts.size() != 4) return false;
    for (auto part : parts) {
        const auto value = ParseNumber(part, 10);
        // The length limit refuses extra leading zeros: "001" passes, "0001" does not, although
        // its value is in range.
        if (!value || *value > 255 || part.size() > 3) return false;
    }
    return true;
}

// Does not fail: a part that is missing, unreadable or above 255 leaves its default. Parts 10, 300
// and 5 with defaults 1, 2, 3, 4 give 10, 2, 5, 4. Use IsDottedAddress to refuse such text.
std::array<std::uint8_t, 4> ParseDottedAddress(std::string_view text, std::array<std::uint8_t, 4> defaults) {
    const auto parts = Split(text, '.');
    std::array<std::uint8_t, 4> octets = defaults;
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i) {
        const auto value = ParseNumber(parts[i], 10);
        if (value && *value <= 255) octets[i] = static_cast<std::uint8_t>(*value);
    }
    return octets;
}

std::uint8_t ToBcd(int value) {
    value %= 100;
    // The remainder keeps the sign of the value, so this brings -1 to 99 and both digits stay
    // within 0 to 9.
    if (value < 0) value += 100;
    // The tens go into the high four bits: 45 becomes 0x45.
    return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

QIVBytes BuildClock(const QIVDateTime& t) {
    // The year is split in two bytes, the low part first: 2024 gives 0x24, 0x20.
    return {ToBcd(t.year % 100), ToBcd(t.year / 100), ToBcd(t.month),  ToBcd(t.day),
            ToBcd(t.hour),       ToBcd(t.minute),     ToBcd(t.second), ToBcd(t.dayOfWeek)};
}

}  // namespace kav::vp
