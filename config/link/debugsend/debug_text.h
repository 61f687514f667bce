#pragma once
// The pure side of the raw-command console and its sender: the command list, the data texts (hex
// bytes, or a list of address and length entries), the destination of a console command, and the
// text of a memory dump.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::link {

struct TDebugCommand {
    const char* name;
    uint8_t code;
};

// The commands in the console's order. 0xFD-0xFF are list commands carried out as several reads.
inline constexpr std::array<TDebugCommand, 12> kDebugCommands = {{
    {"Get Version", 0x82},
    {"ReConfig", 0x84},
    {"Read RAM", 0x61},
    {"Write RAM", 0x60},
    {"Erase Flash", 0x70},
    {"Read Flash", 0x72},
    {"Write Flash", 0x71},
    {"Read Register", 0xA1},
    {"Write Register", 0xA0},
    {"Read RAM List", 0xFD},
    {"Read Flash List", 0xFE},
    {"Write Register List", 0xFF},
}};

enum TDebugListCode : uint8_t {
    DebugReadRamList = 0xFD,
    DebugReadFlashList = 0xFE,
    DebugRegisterList = 0xFF
};

// How the console addresses a receiving card.
enum class TDebugAddressing : uint8_t { Single = 0, Broadcast = 1, BroadcastNew = 2 };

// What the console hands to the sender, taken from its fields when Send is pressed.
struct TDebugConsoleFields {
    uint8_t controllerClass = 0;  // index of the class list: 0 sending card, 1 receiving card
    uint8_t port = 0;             // 0-3
    TDebugAddressing addressing = TDebugAddressing::Single;
    uint16_t destination = 0;  // the destination address field
    uint8_t command = 0x82;
    std::string data;
};

// Class 0: 0xF000. Class 1: the port's base (port x 0x1000) plus the field, 4094 or 4095. Other
// classes keep `current`.
uint16_t DebugDestination(const TDebugConsoleFields& fields, uint16_t current);

// The data text split at blanks, each piece one hexadecimal byte; nothing for an empty text or a
// piece that is not hexadecimal.
std::optional<std::vector<uint8_t>> ParseDebugBytes(std::string_view text);

struct TDebugListEntry {
    std::string addressText;  // as typed (hexadecimal digits only), names the dump file
    uint32_t address = 0;
    uint32_t length = 0;
};
// Line breaks removed, split at ";"; an entry needs an address and a length separated by ",", both
// hexadecimal. Entries without a length, or with other characters, are left out.
std::vector<TDebugListEntry> ParseDebugList(std::string_view text);

// One unit per line: 4 bytes as 8 upper-case hex digits of the 32-bit little-endian value and ",",
// 2 bytes as 4 digits and ","; whole units only. Other unit sizes give no text.
std::string DumpUnitsText(std::span<const uint8_t> bytes, uint32_t unitSize);

// The keys the data field takes: backspace, Enter, space, ",", ";", digits, A-F and a-f.
bool IsDebugDataKey(char32_t key);

// The data label of a command (the hex text, "Data", or the list format); nothing for another code.
std::optional<std::string> DebugDataLabel(uint8_t code);

}  // namespace kav::link
