#pragma once
// The request data of every video-processor command, built from plain values: pure functions whose
// output is the frame's data part (the frame header is set by the exchange).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// --- Parameter command (0xB0); byte 0 is the sub-command.
// sub, index, value.
QIVBytes BuildWriteParameter(std::uint8_t sub, std::uint8_t index, std::uint16_t value);
// sub, flags with bit 6 := flagBit6 and bit 7 := flagBit7, then the triple list.
QIVBytes BuildWriteParameterList(std::uint8_t sub, std::uint8_t flags, bool flagBit6, bool flagBit7,
                                 std::span<const std::uint8_t> list);
// sub, then the bytes.
QIVBytes BuildSubBlock(std::uint8_t sub, std::span<const std::uint8_t> bytes);
// 39 bytes: sub; LED_W, LED_H; low byte of DeviceMode; 0; outputs 1..4 X, Y, W, H.
QIVBytes BuildLedScreenBlock(std::uint8_t sub, const cfg::TQIV_para& para);
// sub, number (window or crop source), four words: the window and crop blocks.
QIVBytes BuildNumberedWords(std::uint8_t sub, std::uint8_t number, std::array<std::uint16_t, 4> words);
// sub, four words: the EDID block and the four-value register write.
QIVBytes BuildWordGroup(std::uint8_t sub, std::array<std::uint16_t, 4> words);
// sub, value.
QIVBytes BuildTestPattern(std::uint8_t sub, std::uint16_t value);
// sub, first, count, 0.
QIVBytes BuildReadParameterRange(std::uint8_t sub, std::uint8_t first, std::uint8_t count);
// sub, mode.
QIVBytes BuildReadModeBlock(std::uint8_t sub, std::uint8_t mode);

// --- Control and status.
QIVBytes BuildControl(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
QIVBytes BuildStatusQuery(std::uint8_t query);

// --- Flash and memory (addresses are byte addresses).
// flashAddress, kind (32-bit each).
QIVBytes BuildFlashErase(std::uint32_t flashAddress, QIVEraseKind kind);
// flashAddress, length (16-bit), 0, 0, the bytes: the flash and memory write blocks.
QIVBytes BuildFlashWriteBlock(std::uint32_t address, std::span<const std::uint8_t> bytes);
// flashAddress, length (32-bit each).
QIVBytes BuildFlashRead(std::uint32_t flashAddress, std::uint32_t length);
// The one-byte 0xAA mark, and the mark with its data length (0xAA, four 0xFF, the length).
QIVBytes BuildFlashMark(std::uint32_t flashAddress);
QIVBytes BuildFlashMarkLength(std::uint32_t flashAddress, std::uint32_t dataLength);

// --- Identity and configuration.
// 0x1F, 0, 0 for selector 31, else no data.
QIVBytes BuildBarCodeRequest(std::uint8_t selector);
// 0x38, 0, 0, 0.
QIVBytes BuildPartVersionRequest();
// word, b4, b3, b2, b1, data length (16-bit), data.
QIVBytes BuildExtended(std::uint16_t word, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                       std::span<const std::uint8_t> data);
// b0, b1, w1, w2, w3, 0, 0 (10 bytes).
QIVBytes BuildCommand86(std::uint8_t b0, std::uint8_t b1, std::uint16_t w1, std::uint16_t w2,
                        std::uint16_t w3);

// Network settings (command 0xA4).
QIVBytes BuildNetworkMac(std::array<std::uint8_t, 6> mac);
QIVBytes BuildNetworkDhcp();  // kind 1, mode 1
QIVBytes BuildNetworkStatic(std::array<std::uint8_t, 4> ip, std::array<std::uint8_t, 4> mask,
                            std::array<std::uint8_t, 4> gateway, std::uint16_t port);
// The six bytes of a MAC text "AA-BB-..."; none when it has fewer than six parts or an empty part.
// A part that is not hexadecimal gives the default byte of its position (0, 0xFF, 0xFE, 0, 1, 2).
std::optional<std::array<std::uint8_t, 6>> ParseMacText(std::string_view text);
// True for a dotted address of four decimal octets 0..255.
bool IsDottedAddress(std::string_view text);
// The four octets of a dotted address; an octet that is not a number takes the default's.
std::array<std::uint8_t, 4> ParseDottedAddress(std::string_view text, std::array<std::uint8_t, 4> defaults);

// --- Clock.
struct QIVDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday

    bool operator==(const QIVDateTime&) const = default;
};
// Eight packed-BCD bytes: year within the century, century, month, day, hour, minute, second, weekday.
QIVBytes BuildClock(const QIVDateTime& t);
std::uint8_t ToBcd(int value);

}  // namespace kav::vp
