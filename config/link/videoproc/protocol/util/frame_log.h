#pragma once
// The traffic log of the video-processor link: every sent and received frame as a time line, a length
// line and the content in lines of 12 bytes (or 29 characters), appended to a list the caller gives.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/common/traffic_log.h"
#include "platform/win/clock.h"

namespace kav::vp {

inline constexpr std::size_t kLogBytesPerLine = 12;
inline constexpr std::size_t kLogCharsPerLine = 29;

// The lines of one frame: "[ yyyy-mm-dd hh:nn:ss.zzz ]" in local time, "TX_len = n" (or "RX"), the
// first `count` bytes as upper-case hexadecimal, each followed by a blank, the first line led by
// "TX --> ", later ones by 12 blanks, and after the last full line one more with what is left (even
// when nothing is); a received frame ends with 66 dashes.
std::vector<std::string> HexFrameLogLines(std::span<const uint8_t> bytes, std::size_t count, bool sent,
                                          win::Clock::WallTime time);

// The same for a text frame: the first `count` characters, 29 to a line; received frames end with 51
// dashes.
std::vector<std::string> TextFrameLogLines(std::string_view text, std::size_t count, bool sent,
                                           win::Clock::WallTime time);

void LogHexFrame(const cfg::TLogLineSink& list, std::span<const uint8_t> bytes, std::size_t count, bool sent,
                 const win::Clock& clock = win::SystemClock());

// The whole array.
inline void LogHexArray(const cfg::TLogLineSink& list, const std::vector<uint8_t>& bytes, std::size_t count,
                        bool sent, const win::Clock& clock = win::SystemClock()) {
    LogHexFrame(list, bytes, count, sent, clock);
}

void LogTextFrame(const cfg::TLogLineSink& list, std::string_view text, std::size_t count, bool sent,
                  const win::Clock& clock = win::SystemClock());

}  // namespace kav::vp
