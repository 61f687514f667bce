/*
 * Formats one frame as a list of log lines and hands them to a sink in order. The hexadecimal and
 * the text variant share FrameLines and differ in the line width, the number of closing dashes and
 * the function that renders one element. The Log functions take the time from the clock they are
 * given when they are called, so it is the moment of logging that appears.
 */
#include "config/link/videoproc/protocol/util/frame_log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace kav::vp {

namespace {

std::string TimeLine(win::Clock::WallTime time) {
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(time);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time - seconds).count();
    std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    // The cast to seconds cuts towards zero: 250 ms before 1970 gives second 0 and -250 ms, which
    // becomes second -1 and 750 ms.
    if (millis < 0) {  // times before 1970 round towards the earlier second
        millis += 1000;
        --t;
    }
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "[ %04d-%02d-%02d %02d:%02d:%02d.%03d ]", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

// The header lines, then the pieces in lines of `perLine`, then the closing dashes of a received frame.
template <typename Piece>
std::vector<std::string> FrameLines(std::size_t count, std::size_t available, std::size_t perLine, bool sent,
                                    win::Clock::WallTime time, std::size_t dashes, Piece piece) {
    const std::string direction = sent ? "TX" : "RX";
    std::vector<std::string> lines{TimeLine(time), direction + "_len = " + std::to_string(count)};
    // The length line reports `count` as given, but the content stops at the data at hand, so
    // `piece` is never called with an index past the end.
    const std::size_t shown = std::min(count, available);
    for (std::size_t start = 0;; start += perLine) {
        std::string line = start == 0 ? direction + " --> " : std::string(12, ' ');
        const std::size_t end = std::min(start + perLine, shown);
        for (std::size_t i = start; i < end; ++i)
            line += piece(i);
        lines.push_back(std::move(line));
        // The test is "greater than", so full lines are followed by an empty one: 24 bytes at 12
        // per line give three content lines, the last only blanks, and 30 bytes give 12, 12 and 6.
        // An empty frame still gets its direction line.
        if (start + perLine > shown) break;  // that was the line with what was left
    }
    if (!sent) lines.emplace_back(dashes, '-');
    return lines;
}

void Append(const cfg::TLogLineSink& list, const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        list(line);
}

}  // namespace

std::vector<std::string> HexFrameLogLines(std::span<const uint8_t> bytes, std::size_t count, bool sent,
                                          win::Clock::WallTime time) {
    return FrameLines(count, bytes.size(), kLogBytesPerLine, sent, time, 66,
                      [&](std::size_t i) { return cfg::HexDumpText(bytes.subspan(i, 1)); });
}

std::vector<std::string> TextFrameLogLines(std::string_view text, std::size_t count, bool sent,
                                           win::Clock::WallTime time) {
    // Characters are copied as they are, so control characters in the frame reach the log
    // unescaped.
    return FrameLines(count, text.size(), kLogCharsPerLine, sent, time, 51,
                      [&](std::size_t i) { return std::string(1, text[i]); });
}

void LogHexFrame(const cfg::TLogLineSink& list, std::span<const uint8_t> bytes, std::size_t count, bool sent,
                 const win::Clock& clock) {
    Append(list, HexFrameLogLines(bytes, count, sent, clock.Now()));
}

void LogTextFrame(const cfg::TLogLineSink& list, std::string_view text, std::size_t count, bool sent,
                  const win::Clock& clock) {
    Append(list, TextFrameLogLines(text, count, sent, clock.Now()));
}

}  // namespace kav::vp
