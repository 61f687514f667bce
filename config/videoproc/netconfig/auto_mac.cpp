/*
 * Turns a wall-clock time into the second half of a MAC address.
 */
#include "config/videoproc/netconfig/auto_mac.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace kav::vp {

std::string AutoMacSuffix(win::Clock::WallTime t) {
    std::tm base{};
    base.tm_year = 2011 - 1900;
    base.tm_mon = 6;
    base.tm_mday = 6;
    base.tm_hour = 1;
    base.tm_min = 0;
    base.tm_sec = 1;
    base.tm_isdst = -1;
    const std::time_t from = std::mktime(&base);
    const std::time_t now = std::chrono::system_clock::to_time_t(t);
    // Times before the base date count as 0 and give -AA-AA-AA; 6 seconds after it u is 2, which
    // gives -AA-AA-A8. Only 24 bits are used, so values repeat after about 582 days.
    const auto u = static_cast<uint32_t>(static_cast<uint64_t>(std::max<std::time_t>(now - from, 0)) / 3);
    char text[16];
    std::snprintf(text, sizeof text, "-%02X-%02X-%02X", ((u >> 16) & 0xFF) ^ 0xAA, ((u >> 8) & 0xFF) ^ 0xAA,
                  (u & 0xFF) ^ 0xAA);
    return text;
}

}  // namespace kav::vp
