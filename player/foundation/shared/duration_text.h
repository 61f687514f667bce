#pragma once
// Durations (64-bit microsecond counts) as "hh:mm:ss" text, and such texts back to seconds.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kav::foundation {

// The "no value" marker of durations.
inline constexpr int64_t kNoDuration = std::numeric_limits<int64_t>::min();

// y receives x truncated towards zero.
void TruncateFloatValue(double& y, double x);

// "N/A" for the marker; otherwise s = (value + 5000) div 1 000 000 seconds as "%.2d:%.2d:%.2d" (hours
// are not limited to two digits). Throws std::out_of_range when s does not fit in 32 bits.
std::string FormatDurationHms(int64_t microseconds);
// The span from start to end formatted the same way; "N/A" when end - start is the marker.
std::string FormatSpanHms(int64_t start, int64_t end);

// "h:m:s" (split at every ':'; parts after the third are ignored) as h * 3600 + m * 60 + s.
// Throws std::invalid_argument when a part is not a decimal integer and std::out_of_range when there
// are fewer than three parts.
int64_t HmsTextToSeconds(std::string_view text);

}  // namespace kav::foundation
