/*
 * Pins the lines a logged frame turns into: a time line, a length line, then the content with a
 * direction prefix on its first line and twelve spaces on later ones. Hex frames hold 12 bytes a
 * line and text frames 29 characters, and received frames close with a row of dashes. The line
 * builders get a fixed time; the last test takes it from a clock and hands the lines to a
 * callback.
 */
#include "config/link/videoproc/protocol/util/frame_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <numeric>

namespace kav::vp {
namespace {

// 2024-02-29 13:04:05.067 local time.
win::Clock::WallTime SampleTime() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 1;
    t.tm_mday = 29;
    t.tm_hour = 13;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    // std::tm has no field below seconds, so the 67 ms are added afterwards.
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(67);
}

std::vector<uint8_t> Counting(std::size_t n) {
    std::vector<uint8_t> bytes(n);
    // The byte counter wraps from FF to 00, so 24 bytes run from F0 to 07.
    std::iota(bytes.begin(), bytes.end(), uint8_t{0xF0});
    return bytes;
}

// A line that fills up opens the next one at once, so 24 bytes, exactly two lines, leave a third
// holding only the indent.
TEST(FrameLogTest, SentFrameOfTwoFullLines) {
    const auto lines = HexFrameLogLines(Counting(24), 24, true, SampleTime());
    const std::vector<std::string> expected{
        "[ 2024-02-29 13:04:05.067 ]",
        "TX_len = 24",
        "TX --> F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB ",
        "            FC FD FE FF 00 01 02 03 04 05 06 07 ",
        "            ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(FrameLogTest, ReceivedFrameEndsWithDashes) {
    // The length argument decides, not the buffer: of 14 bytes the last, FD, is not logged.
    const auto lines = HexFrameLogLines(Counting(14), 13, false, SampleTime());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "RX_len = 13");
    EXPECT_EQ(lines[2], "RX --> F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB ");
    EXPECT_EQ(lines[3], "            FC ");
    EXPECT_EQ(lines[4], std::string(66, '-'));
}

TEST(FrameLogTest, EmptyFrameIsOneContentLine) {
    const auto lines = HexFrameLogLines({}, 0, true, SampleTime());
    EXPECT_EQ(lines, (std::vector<std::string>{"[ 2024-02-29 13:04:05.067 ]", "TX_len = 0", "TX --> "}));
}

TEST(FrameLogTest, TextFramesHave29CharactersALine) {
    const std::string text = "AT+WSSSID=display-network-5G,KEY=secret-0123";
    // 35 characters split into 29 and 6; the rest of the text is left out. The closing row is 51
    // dashes here, against 66 for hex.
    const auto lines = TextFrameLogLines(text, 35, false, SampleTime());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "RX_len = 35");
    EXPECT_EQ(lines[2], "RX --> " + text.substr(0, 29));
    EXPECT_EQ(lines[3], std::string(12, ' ') + text.substr(29, 6));
    EXPECT_EQ(lines[4], std::string(51, '-'));
}

TEST(FrameLogTest, AppendsToTheListWithTheClocksTime) {
    win::ManualClock clock(SampleTime());
    // The list starts filled to show that lines are added behind what is there.
    std::vector<std::string> list{"earlier"};
    LogHexArray([&](const std::string& line) { list.push_back(line); }, Counting(2), 2, true, clock);
    EXPECT_EQ(list, (std::vector<std::string>{"earlier", "[ 2024-02-29 13:04:05.067 ]", "TX_len = 2",
                                              "TX --> F0 F1 "}));
}

}  // namespace
}  // namespace kav::vp
