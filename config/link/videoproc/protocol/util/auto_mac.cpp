/*
 * Turns the local time into a second count relative to a fixed moment and encodes that count as
 * three address groups. Both moments go through the same calendar arithmetic, so no time zone
 * conversion is applied to their difference.
 */
#include "config/link/videoproc/protocol/util/auto_mac.h"

#include <ctime>

namespace kav::vp {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its end. For 2011-07-06 the era
    // is 5, yoe 11, doy 127 and doe 4144, giving day 15161.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t CivilSeconds(int64_t y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss;
}

}  // namespace

std::string AutoMacAddressFromSeconds(int64_t seconds) {
    // The sign is dropped, so equal distances before and after the moment give the same text. 0 to
    // 2 seconds give "-AA-AA-AA", 3 seconds give "-AA-AA-AB".
    const uint64_t u = static_cast<uint64_t>(seconds < 0 ? -seconds : seconds) / 3;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift : {16, 8, 0}) {
        const uint8_t b = static_cast<uint8_t>(((u >> shift) & 0xFF) ^ 0xAA);
        text += '-';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string AutoMacAddress(std::chrono::system_clock::time_point now) {
    // The counting is in local wall-clock time, whole seconds.
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t at = CivilSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec);
    return AutoMacAddressFromSeconds(at - CivilSeconds(2011, 7, 6, 1, 0, 1));
}

}  // namespace kav::vp
