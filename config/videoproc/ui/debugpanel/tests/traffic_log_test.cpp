// The console's traffic log: frames are logged only while the log is on, in the log's lines.
#include "config/videoproc/ui/debugpanel/traffic_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace kav::vp {
namespace {

TEST(QIVTrafficLogTest, LogsSentAndReceivedFramesOnlyWhileOn) {
    // 2026-03-04 05:06:07.089 local time.
    std::tm local{};
    local.tm_year = 126, local.tm_mon = 2, local.tm_mday = 4, local.tm_hour = 5, local.tm_min = 6,
    local.tm_sec = 7, local.tm_isdst = -1;
    const auto at =
        std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(89);
    win::ManualClock clock(std::chrono::time_point_cast<win::Clock::WallTime::duration>(at));
    std::atomic<bool> on = false;
    TQIVTrafficLog log;
    const link::TrafficSink sink = log.Sink(on, clock);
    std::vector<uint8_t> request(14);
    for (std::size_t i = 0; i < request.size(); ++i)
        request[i] = static_cast<uint8_t>(0xA0 + i);
    sink(request, true);
    EXPECT_TRUE(log.Take().empty());

    on = true;
    // From the worker thread, as the link calls it.
    std::thread worker([&] {
        sink(request, true);
        sink(std::vector<uint8_t>{0x01, 0xFF}, false);
    });
    worker.join();
    const std::vector<std::string> expected = {
        "[ 2026-03-04 05:06:07.089 ]",
        "TX_len = 14",
        "TX --> A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB ",
        "            AC AD ",
        "[ 2026-03-04 05:06:07.089 ]",
        "RX_len = 2",
        "RX --> 01 FF ",
        std::string(66, '-'),
    };
    EXPECT_EQ(log.Take(), expected);
    EXPECT_TRUE(log.Take().empty());
}

}  // namespace
}  // namespace kav::vp
