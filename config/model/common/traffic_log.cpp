/*
 * Turns sent and received blocks into log lines and hands them one by one to a sink, or writes a
 * block as a hex dump file. HexDumpText supplies the byte format for both the log and the file.
 */
#include "config/model/common/traffic_log.h"

#include <algorithm>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

namespace {

std::string Direction(bool transmit) {
    return transmit ? "TX" : "RX";
}

}  // namespace

std::string HexDumpText(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Each byte takes two digits and a blank.
    text.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
        text += ' ';
    }
    return text;
}

std::vector<std::string> HexLogLines(std::span<const uint8_t> bytes, size_t n, bool transmit) {
    std::vector<std::string> lines;
    lines.push_back(Direction(transmit) + "_len = " + std::to_string(n));
    // first() requires a count within the span, hence the minimum. The length line above still
    // shows n as given.
    lines.push_back(Direction(transmit) + " --> " + HexDumpText(bytes.first(std::min(n, bytes.size()))));
    if (!transmit) lines.emplace_back(66, '-');
    return lines;
}

std::vector<std::string> TextLogLines(std::string_view text, size_t n, bool transmit) {
    std::vector<std::string> lines;
    lines.push_back(Direction(transmit) + "_len = " + std::to_string(n));
    lines.push_back(Direction(transmit) + " --> " + std::string(text));
    if (!transmit) lines.emplace_back(51, '-');
    return lines;
}

void LogHexLine(const TLogLineSink& sink, std::span<const uint8_t> bytes, size_t n, bool transmit) {
    for (const auto& line : HexLogLines(bytes, n, transmit))
        sink(line);
}

void LogTextLine(const TLogLineSink& sink, std::string_view text, size_t n, bool transmit) {
    for (const auto& line : TextLogLines(text, n, transmit))
        sink(line);
}

void SaveHexDump(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    std::filesystem::path target = path;
    // Extends the file name itself, without a path separator: "sub/dump" becomes "sub/dump_Hex".
    target += "_Hex";
    // A bare file name has no parent, so there is no folder to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    win::WriteFileAtomically(target, HexDumpText(bytes));
}

}  // namespace kav::cfg
