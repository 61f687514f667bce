/*
 * Turns one log event into its text line. FormatLogLine walks the pattern and hands %d to
 * FormatLogTime, which walks the date format in the same left-to-right way. FormatLogTime and
 * LocalDateNumber both split the instant through LocalTime, so a line's date and the eight-digit
 * number follow the same time zone. Nothing is kept between calls.
 */
#include "player/foundation/logging/log_line_format.h"

#include <spdlog/common.h>

#include <cstdio>
#include <ctime>

namespace kav::foundation {
namespace {

// localtime_r fills the caller's own struct, so threads that log at once do not share a static
// buffer.
std::tm LocalTime(std::chrono::system_clock::time_point time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Pads with zeros but never cuts to the width: 5 with width 2 gives "05", 123 with width 2 stays
// "123".
std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

}  // namespace

std::string_view LogLevelName(int spdlogLevel) {
    switch (spdlogLevel) {
        case spdlog::level::trace:
            return "TRACE";
        case spdlog::level::debug:
            return "DEBUG";
        case spdlog::level::info:
            return "INFO";
        case spdlog::level::warn:
            return "WARN";
        case spdlog::level::err:
            return "ERROR";
        case spdlog::level::critical:
            return "FATAL";
        default:
            return "OFF";
    }
}

std::string FormatLogTime(std::string_view format, std::chrono::system_clock::time_point time) {
    const std::tm t = LocalTime(time);
    // floor rounds down even before 1970, so the rest is 0 to 999 ms; plain truncation would give
    // negative values there.
    auto sinceSecond = time - std::chrono::floor<std::chrono::seconds>(time);
    const int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
    std::string out;
    size_t i = 0;
    auto take = [&](std::string_view token) {
        // Moves i only on a match. A tail shorter than the token simply differs, and the loop
        // keeps i inside the text, so substr cannot throw.
        if (format.substr(i, token.size()) != token) return false;
        i += token.size();
        return true;
    };
    while (i < format.size()) {
        if (take("yyyy")) {
            out += Digits(t.tm_year + 1900, 4);
        } else if (take("mm")) {
            out += Digits(t.tm_mon + 1, 2);
        } else if (take("dd")) {
            out += Digits(t.tm_mday, 2);
        } else if (take("hh")) {
            out += Digits(t.tm_hour, 2);
        } else if (take("nn")) {
            out += Digits(t.tm_min, 2);
        } else if (take("ss")) {
            out += Digits(t.tm_sec, 2);
        } else if (take("zzz")) {
            out += Digits(ms, 3);
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string FormatLogLine(std::string_view pattern, std::string_view dateFormat,
                          std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A lone '%' at the very end has no letter after it and is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
            case 'd':
                out += FormatLogTime(dateFormat, time);
                break;
            case 'p':
                out += level;
                break;
            case 'm':
                // The message is appended without being scanned again, so a '%' inside it stays
                // literal.
                out += message;
                break;
            case 'n':
                out += '\n';
                break;
            case '%':
                out += '%';
                break;
            default:
                out += '%';
                out += pattern[i];
        }
    }
    return out;
}

int LocalDateNumber(std::chrono::system_clock::time_point time) {
    const std::tm t = LocalTime(time);
    // 5 March 2024 gives 20240000 + 300 + 5 = 20240305. Numeric order is date order, but
    // differences are not day counts.
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

}  // namespace kav::foundation
