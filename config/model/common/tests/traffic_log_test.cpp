/*
 * Checks the traffic log's line builders against exact expected texts, and the hex dump against
 * files written below a temporary folder. The cases cover sent and received blocks, an empty block
 * and a count larger than the data.
 */
#include <gtest/gtest.h>

#include "config/model/common/traffic_log.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

TEST(TrafficLogTest, HexLines) {
    const uint8_t bytes[] = {0x01, 0xAB, 0xFF};
    struct Case {
        size_t n;
        bool transmit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {2, true, {"TX_len = 2", "TX --> 01 AB "}},
        {3, false, {"RX_len = 3", "RX --> 01 AB FF ", std::string(66, '-')}},
        {0, true, {"TX_len = 0", "TX --> "}},
        {9, true, {"TX_len = 9", "TX --> 01 AB FF "}},  // never reads past the bytes given
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The count line repeats n even when it is larger than the data: 9 is printed, but only
        // three bytes follow.
        LogHexLine([&](const std::string& line) { lines.push_back(line); }, bytes, c.n, c.transmit);
        EXPECT_EQ(lines, c.expected) << c.n;
    }
}

TEST(TrafficLogTest, TextLines) {
    EXPECT_EQ(TextLogLines("hello", 5, true), (std::vector<std::string>{"TX_len = 5", "TX --> hello"}));
    EXPECT_EQ(TextLogLines("ok", 2, false),
              (std::vector<std::string>{"RX_len = 2", "RX --> ok", std::string(51, '-')}));
}

TEST(TrafficLogTest, SaveHexDumpCreatesFolderAndReplaces) {
    kav::testing::TempDir dir;
    auto path = dir.path() / "sub" / "dump";
    const uint8_t first[] = {0x00, 0x5A, 0xA5};
    SaveHexDump(first, path);
    EXPECT_EQ(kav::testing::ReadFileText(dir.path() / "sub" / "dump_Hex"), "00 5A A5 ");
    const uint8_t second[] = {0x10};
    // The second dump is shorter, so bytes left over from the first would make the comparison
    // fail.
    SaveHexDump(second, path);
    EXPECT_EQ(kav::testing::ReadFileText(dir.path() / "sub" / "dump_Hex"), "10 ");
}

}  // namespace
}  // namespace kav::cfg
