/*
 * Cuts a time text into three fields at its colons and sums them into microseconds, and rescales
 * element volumes; a malformed text throws, so no partly read time gets out.
 */
#include "player/video/video/time_string.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace kav::playcontrol {

namespace {

int64_t ParseField(std::string_view field, std::string_view whole) {
    // Surrounding blanks are tolerated, as an integer conversion would.
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    int64_t value = 0;
    const char* begin = field.data();
    const char* end = field.data() + field.size();
    if (!field.empty() && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The conversion stops at the first character it cannot use, so the end must be reached too:
    // "12x" throws instead of giving 12.
    if (field.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("'" + std::string(whole) + "' is not a valid time");
    }
    return value;
}

}  // namespace

int64_t TimeStrToPTS(std::string_view text) {
    if (text.empty()) return 0;
    int64_t fields[3] = {0, 0, 0};
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const size_t colon = rest.find(':');
        // A colon must follow the first two fields and not the third: "1:2" and "1:2:3:4" both
        // throw.
        if ((i < 2) != (colon != std::string_view::npos)) {
            throw std::invalid_argument("'" + std::string(text) + "' is not a valid time");
        }
        fields[i] = ParseField(i < 2 ? rest.substr(0, colon) : rest, text);
        if (i < 2) rest.remove_prefix(colon + 1);
    }
    // "00:01:30" gives 90005000.
    return (fields[0] * 3600 + fields[1] * 60 + fields[2]) * 1000000 + 5000;
}

int32_t PlayerVolumeOf(int32_t volume) {
    // Multiplied before dividing: 50 gives 64.
    return std::clamp(volume, 0, 100) * 128 / 100;
}

}  // namespace kav::playcontrol
