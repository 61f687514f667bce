#pragma once
// Lines of the traffic log of the debug tools. The log window appends each line it is given.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::cfg {

using TLogLineSink = std::function<void(const std::string& line)>;

// "TX_len = n" (or "RX"), then "TX --> " and the first n bytes as "01 AB " upper-case hexadecimal;
// a received block ends with a line of 66 "-".
std::vector<std::string> HexLogLines(std::span<const uint8_t> bytes, size_t n, bool transmit);
// The same first line, then "TX --> " and the text; a received block ends with a line of 51 "-".
std::vector<std::string> TextLogLines(std::string_view text, size_t n, bool transmit);

void LogHexLine(const TLogLineSink& sink, std::span<const uint8_t> bytes, size_t n, bool transmit);
void LogTextLine(const TLogLineSink& sink, std::string_view text, size_t n, bool transmit);

// The bytes as "01 AB " upper-case hexadecimal.
std::string HexDumpText(std::span<const uint8_t> bytes);

// Writes HexDumpText(bytes) to path + "_Hex", creating its folder and replacing an existing file.
// Throws std::system_error when the file cannot be written.
void SaveHexDump(std::span<const uint8_t> bytes, const std::filesystem::path& path);

}  // namespace kav::cfg
