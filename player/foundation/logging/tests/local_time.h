#pragma once
#include <chrono>
#include <ctime>

namespace kav::foundation::testing {

// A wall-clock time given in local time, so that tests hold in any time zone.
inline std::chrono::system_clock::time_point LocalTimePoint(int y, int mo, int d, int h = 12, int mi = 0,
                                                            int s = 0, int ms = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

}  // namespace kav::foundation::testing
