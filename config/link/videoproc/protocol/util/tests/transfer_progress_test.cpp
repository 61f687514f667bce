/*
 * Pins the progress text shown during a transfer, first the amounts alone and then with the
 * estimated time left. The estimate carries the average rate so far over to the bytes still to
 * come.
 */
#include "config/link/videoproc/protocol/util/transfer_progress.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(TransferProgressTest, UnitsByTotal) {
    struct Case {
        uint32_t done, total;
        const char* expected;
    };
    // The total alone picks the unit for both numbers: 2560 reads as 2.5 KBytes once the total is
    // 10241. A total exactly at a limit keeps the smaller unit.
    const Case cases[] = {
        {512, 4096, "512 Bytes/4096 Bytes"},
        {10240, 10240, "10240 Bytes/10240 Bytes"},
        {2560, 10241, "2.5 KBytes/10.0 KBytes"},
        {2560, 20480, "2.5 KBytes/20.0 KBytes"},
        {1048576, 1048576, "1024.0 KBytes/1024.0 KBytes"},
        {524288, 1048577, "0.5 MBytes/1.0 MBytes"},
        {0, 0, "0 Bytes/0 Bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTransferProgress(c.done, c.total), c.expected) << c.done << "/" << c.total;
}

TEST(TransferProgressTest, TimeLeftAtTheRateSoFar) {
    // Only the distance from this moment counts, so its value is arbitrary.
    const auto start = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    using std::chrono::milliseconds;
    struct Case {
        uint32_t done, total;
        int64_t elapsedMs;
        const char* expected;
    };
    // The second row: 3000 bytes left at 25 ms each are 75000 ms, or 1 Min 15 S. Without minutes
    // two spaces follow "About", and an even 120000 ms shows no seconds.
    const Case cases[] = {
        {1000, 2000, 25000, "1000 Bytes/2000 Bytes (About  25 S)"},
        {1000, 4000, 25000, "1000 Bytes/4000 Bytes (About 1 Min 15 S)"},
        {1000, 5000, 15000, "1000 Bytes/5000 Bytes (About  60 S)"},      // exactly a minute is not above one
        {1000, 5001, 15000, "1000 Bytes/5001 Bytes (About 1 Min 0 S)"},  // 15 ms left over
        {1000, 9000, 15000, "1000 Bytes/9000 Bytes (About 2 Min)"},
        {1000, 2000, 0, "1000 Bytes/2000 Bytes (About )"},
        {0, 2000, 5000, "0 Bytes/2000 Bytes"},
        {2000, 2000, 5000, "2000 Bytes/2000 Bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTransferTime(c.done, c.total, start + milliseconds(c.elapsedMs), start), c.expected)
            << c.done << "/" << c.total << " " << c.elapsedMs;
    }
}

}  // namespace
}  // namespace kav::vp
