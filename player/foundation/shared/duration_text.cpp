/*
 * Formats microsecond durations as hours, minutes and seconds, and reads such text back into
 * seconds. FormatSpanHms reduces a start and an end to one duration and passes it to
 * FormatDurationHms, so both share the same rounding and range check. HmsTextToSeconds works on
 * its own and returns seconds, not microseconds.
 */
#include "player/foundation/shared/duration_text.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kav::foundation {

void TruncateFloatValue(double& y, double x) {
    y = std::trunc(x);
}

std::string FormatDurationHms(int64_t microseconds) {
    if (microseconds == kNoDuration) return "N/A";
    // The sum is made in 128 bits because adding 5000 near the 64-bit maximum would overflow. The
    // 5000 lifts only values just short of a second: 995,000 gives 1, while 994,999 gives 0.
    const __int128 total = (static_cast<__int128>(microseconds) + 5000) / 1000000;
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min()) {
        throw std::out_of_range("duration of " + std::to_string(microseconds) +
                                " microseconds is out of range");
    }
    const auto s = static_cast<int32_t>(total);
    char text[48];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string FormatSpanHms(int64_t start, int64_t end) {
    // The difference wraps like the 64-bit arithmetic it stands for.
    const auto span = static_cast<int64_t>(static_cast<uint64_t>(end) - static_cast<uint64_t>(start));
    if (span == kNoDuration) return "N/A";
    return FormatDurationHms(span);
}

int64_t HmsTextToSeconds(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (parts.size() < 3) throw std::out_of_range("time text needs hours, minutes and seconds");
    int64_t values[3];
    for (int i = 0; i < 3; ++i) {
        std::string_view p = parts[static_cast<size_t>(i)];
        while (!p.empty() && p.front() == ' ')
            p.remove_prefix(1);
        const bool negative = !p.empty() && p.front() == '-';
        if (!p.empty() && (p.front() == '-' || p.front() == '+')) p.remove_prefix(1);
        // The nine-digit limit, counted after the sign, keeps the sum far inside 64 bits.
        if (p.empty() || p.size() > 9)
            throw std::invalid_argument("'" + std::string(parts[i]) + "' is not a number");
        int64_t v = 0;
        for (char c : p) {
            if (c < '0' || c > '9')
                throw std::invalid_argument("'" + std::string(parts[i]) + "' is not a number");
            v = v * 10 + (c - '0');
        }
        values[i] = negative ? -v : v;
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

}  // namespace kav::foundation
