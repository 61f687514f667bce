/*
 * Turns what the console's fields hold into values the sender can use, and memory bytes back into
 * text. Both data parsers cut their text with Split and read the numbers with ParseHex, but they
 * differ on bad input: the byte parser gives up as a whole, while the list parser drops the bad
 * entry and goes on. The functions share no state.
 */
#include "config/link/debugsend/debug_text.h"

#include <charconv>
#include <cstdio>

#include "platform/win/gettext.h"

namespace kav::link {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<uint32_t> ParseHex(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Eight digits are the most a uint32_t holds, so from_chars below cannot overflow, and with
    // the digits checked first its result needs no test.
    if (text.empty() || text.size() > 8) return std::nullopt;
    for (char c : text)
        if (!IsHexDigit(c)) return std::nullopt;
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

// The parts are views into `text`, which must outlive them. An empty text gives one empty part,
// and "a;;b" gives three.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

uint16_t DebugDestination(const TDebugConsoleFields& f, uint16_t current) {
    if (f.controllerClass == 0) return 0xF000;
    if (f.controllerClass != 1) return current;
    // Only the low two bits of the port count: port 2 gives 0x2000, so its BroadcastNew address is
    // 0x2FFF.
    const auto base = static_cast<uint16_t>((f.port & 0x03) * 0x1000);
    switch (f.addressing) {
        case TDebugAddressing::Single:
            return static_cast<uint16_t>(base + f.destination);
        case TDebugAddressing::Broadcast:
            return static_cast<uint16_t>(base + 4094);
        case TDebugAddressing::BroadcastNew:
            return static_cast<uint16_t>(base + 4095);
    }
    return current;
}

std::optional<std::vector<uint8_t>> ParseDebugBytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    for (std::string_view piece : Split(text, ' ')) {
        // Repeated, leading and trailing blanks give empty pieces, which are no error.
        if (piece.empty()) continue;
        const auto value = ParseHex(piece);
        if (!value) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::vector<TDebugListEntry> ParseDebugList(std::string_view text) {
    std::string flat;
    for (char c : text)
        if (c != '\r' && c != '\n') flat.push_back(c);
    std::vector<TDebugListEntry> entries;
    for (std::string_view item : Split(flat, ';')) {
        const auto parts = Split(item, ',');
        if (parts.size() < 2) continue;
        const auto address = ParseHex(parts[0]);
        const auto length = ParseHex(parts[1]);
        if (!address || !length) continue;
        std::string addressText(parts[0]);
        // ParseHex has refused inner blanks, so this strips only outer ones and leaves pure hex
        // digits for the file name.
        std::erase(addressText, ' ');
        entries.push_back({addressText, *address, *length});
    }
    return entries;
}

std::string DumpUnitsText(std::span<const uint8_t> bytes, uint32_t unitSize) {
    if (unitSize != 2 && unitSize != 4) return {};
    std::string text;
    char line[16];
    // A remainder shorter than a unit is dropped: 5 bytes in units of 4 give one line.
    for (std::size_t at = 0; at + unitSize <= bytes.size(); at += unitSize) {
        uint32_t value = 0;
        for (uint32_t i = 0; i < unitSize; ++i)
            value |= uint32_t{bytes[at + i]} << (8 * i);
        std::snprintf(line, sizeof line, unitSize == 4 ? "%08X,\n" : "%04X,\n", value);
        text += line;
    }
    return text;
}

bool IsDebugDataKey(char32_t key) {
    if (key == 8 || key == 13 || key == ' ' || key == ',' || key == ';') return true;
    // Must come before the cast, which keeps only the low byte: U+0141 would otherwise pass as
    // 0x41, "A".
    if (key > 0x7F) return false;
    return IsHexDigit(static_cast<char>(key));
}

std::optional<std::string> DebugDataLabel(uint8_t code) {
    switch (code) {
        case 0x60:
        case 0x61:
        case 0x70:
        case 0x71:
        case 0x72:
        case 0xA0:
        case 0xA1:
            return win::_("Data(Hex  eg: 00 11 22 AA BB CC)");
        case 0x82:
        case 0x84:
            return win::_("Data");
        case 0xFD:
        case 0xFE:
        case 0xFF:
            return win::_(
                "Data ( Hex格式；每个读取信息格式：“地址,读取长度”，中间以“;”分割；eg: "
                "0000000,200;04000000,200)");
        default:
            return std::nullopt;
    }
}

}  // namespace kav::link
