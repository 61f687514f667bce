#pragma once
// The text of one log line: a pattern ("%d %p - %m%n") with a date format ("yyyy.mm.dd hh:nn:ss.zzz").
#include <chrono>
#include <string>
#include <string_view>

namespace kav::foundation {

// Level names as they appear in the log.
std::string_view LogLevelName(int spdlogLevel);

// Formats a local time with the letters yyyy (year), mm (month), dd (day), hh (hour), nn (minute),
// ss (second) and zzz (millisecond); other characters stand as they are.
std::string FormatLogTime(std::string_view dateFormat, std::chrono::system_clock::time_point time);

// Expands %d (time), %p (level), %m (message), %n (line end) and %% in `pattern`.
std::string FormatLogLine(std::string_view pattern, std::string_view dateFormat,
                          std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message);

// The local date as the eight-digit number yyyymmdd.
int LocalDateNumber(std::chrono::system_clock::time_point time);

}  // namespace kav::foundation
