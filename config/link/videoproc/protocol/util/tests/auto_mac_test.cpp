/*
 * Pins the address text to the number of whole three-second steps between a moment and a fixed
 * start, 2011-07-06 01:00:01 local time. One test goes through calendar moments, the other passes
 * seconds directly.
 */
#include "config/link/videoproc/protocol/util/auto_mac.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kav::vp {
namespace {

std::chrono::system_clock::time_point Local(int year, int month, int day, int h, int m, int s) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // Lets mktime decide on daylight saving; a fixed 0 would shift this July date by an hour in
    // zones that observe it.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(AutoMacTest, CountsThreeSecondStepsFromTheStartMoment) {
    EXPECT_EQ(AutoMacAddress(Local(2011, 7, 6, 1, 0, 1)), "-AA-AA-AA");
    EXPECT_EQ(AutoMacAddress(Local(2011, 7, 6, 1, 0, 3)), "-AA-AA-AA");
    EXPECT_EQ(AutoMacAddress(Local(2011, 7, 6, 1, 0, 4)), "-AA-AA-AB");
    // 3.999 seconds are still one whole step.
    EXPECT_EQ(AutoMacAddress(Local(2011, 7, 6, 1, 0, 4) + std::chrono::milliseconds(999)), "-AA-AA-AB");
    // Before the start moment the distance counts the same way.
    EXPECT_EQ(AutoMacAddress(Local(2011, 7, 6, 0, 59, 58)), "-AA-AA-AB");
}

TEST(AutoMacTest, ThreeBytesFromTheStepCount) {
    // 0x123456 steps: bytes 12 34 56, each XOR AA.
    EXPECT_EQ(AutoMacAddressFromSeconds(int64_t{0x123456} * 3), "-B8-9E-FC");
    // The count repeats after 2^24 steps.
    EXPECT_EQ(AutoMacAddressFromSeconds(7 * 3), "-AA-AA-AD");
    // Only the low 24 bits reach the text: 7 gives 00 00 07, and 07 XOR AA is AD.
    EXPECT_EQ(AutoMacAddressFromSeconds((7 + (int64_t{1} << 24)) * 3), "-AA-AA-AD");
}

}  // namespace
}  // namespace kav::vp
