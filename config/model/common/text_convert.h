#pragma once
// Byte and text conversions shared by the configuration model, the link and the windows. Texts are
// UTF-8; "wide" buffers hold UTF-16 code units.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kav::cfg {

// The text without leading and trailing white space.
std::string_view TrimBlanks(std::string_view text);

// Integer text as the library's integer conversion reads it: optional leading blanks and sign, then
// decimal digits or "$"/"0x" hexadecimal; the value must fit 32 bits. nullopt otherwise.
std::optional<int32_t> ParseIntText(std::string_view text);

// True when the text converts to an integer.
bool IsIntText(std::string_view text);

// Copies the UTF-16 code units of `text` into `buffer`, without a terminator, as many as fit.
// Returns the number copied.
size_t CopyWideToBuffer(std::string_view text, std::span<char16_t> buffer);
// Copies the bytes of an 8-bit text into `buffer`, without a terminator, as many as fit.
size_t CopyAnsiToBuffer(std::string_view text, std::span<uint8_t> buffer);
// The first `len` bytes (at most all of them) as 8-bit text.
std::string BytesToAnsi(std::span<const uint8_t> bytes, size_t len);

// The integer formed by the text's decimal digits in order ("a1b2" gives 12); 0 when there are none
// or the number does not fit 64 bits.
int64_t DigitsToInt(std::string_view text);

// The text with blanks appended up to n characters; longer texts unchanged.
std::string PadToLength(std::string_view text, size_t n);

// The pieces between separators; every piece except the last passes through translation.
std::vector<std::string> SplitTranslated(std::string_view text, char separator);

// Piece i of the text goes to words[i] when it is an integer (truncated to 16 bits); other pieces, and
// pieces beyond the table, leave the table unchanged.
void SplitToWords(std::string_view text, char separator, std::span<uint16_t> words);

// The values in decimal joined by the separator.
std::string WordTableToText(std::span<const uint16_t> table, std::string_view separator);

// Two 2-digit upper-case hexadecimal texts: high byte, low byte.
std::pair<std::string, std::string> WordToHexPair(uint16_t value);
// (high << 8) | low byte of low, both texts hexadecimal. False when either text is empty after
// trimming or is not hexadecimal.
bool HexPairToWord(std::string_view high, std::string_view low, uint16_t& value);

// The number formatted with a "0.00"-style format (as many decimals as the format has places after its point,
// halves rounded away from zero), always with a decimal point whatever the locale.
std::string FormatFloatDot(std::string_view format, double x);

// A controller clock (days since 30 December 1899, the fraction the time of day) as
// "yyyy-mm-dd hh:mm:ss", rounded to the second.
std::string DateTimeText(double dateTime);

// How often `sub` occurs in `text`, without regard to case, counting overlapping hits.
size_t CountSubText(std::string_view sub, std::string_view text);

// Four decimal numbers 0-255 joined by exactly three "."; "255.255.255.255" is refused.
bool IsIPv4Text(std::string_view text);

// A new GUID as 32 upper-case hexadecimal digits without braces or hyphens.
std::string NewPlainGuid();

// "COM" followed by n; empty for 0.
std::string ComPortName(int n);

// Translated names of the cascade directions whose bits are set, right to left first.
std::string RouteDirectionText(uint32_t bits);

}  // namespace kav::cfg
