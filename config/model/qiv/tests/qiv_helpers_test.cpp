/*
 * Checks the video-processor helpers on fixed inputs: whether a window counts as open, the search
 * for a source through an enable mask, and the default output sizes. In the source tests bit i of
 * the mask stands for position i of the source list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/qiv/qiv_helpers.h"

namespace kav::cfg {
namespace {

TEST(IsQIVWindowOpenTest, DependsOnTheGeneration) {
    struct Case {
        std::uint16_t word;
        std::uint16_t protocol;
        bool open;
    };
    // The same word is judged by protocol: 1 is open under protocol 0 but not under 1 or 3, while
    // 0x0800 is open under 1 to 3 but not under 0 or 4.
    const Case cases[] = {
        {0x0800, 0, false}, {0x0800, 1, true}, {0x0800, 2, true}, {0x0800, 3, true},  {0x0900, 3, true},
        {1, 0, true},       {1, 1, false},     {1, 3, false},     {0x0800, 4, false}, {0x0100, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsQIVWindowOpen(c.word, c.protocol), c.open) << c.word << "/" << c.protocol;
}

TEST(FindNthEnabledSourceTest, CountsOnlyEnabledPositions) {
    const std::vector<std::uint16_t> sources = {2, 3, 4, 5, 6, 7, 9};
    const std::uint32_t mask = 0b1010110;  // positions 1, 2, 4, 6
    struct Case {
        std::int32_t n;
        bool found;
        std::uint16_t code;
        std::int32_t slot;
    };
    // n counts from 0 over the set bits: n = 2 passes positions 1 and 2 and lands on position 4,
    // code 6. Only four bits are set, so n = 4 fails and the outputs must read 0 and -1.
    const Case cases[] = {
        {0, true, 3, 1}, {1, true, 4, 2}, {2, true, 6, 4}, {3, true, 9, 6}, {4, false, 0, -1}};
    for (const auto& c : cases) {
        std::uint16_t code = 0;
        std::int32_t slot = -1;
        EXPECT_EQ(FindNthEnabledSource(c.n, mask, sources, code, slot), c.found) << c.n;
        EXPECT_EQ(code, c.code) << c.n;
        EXPECT_EQ(slot, c.slot) << c.n;
    }
    std::uint16_t code = 0;
    std::int32_t slot = 0;
    EXPECT_FALSE(FindNthEnabledSource(0, 0, sources, code, slot));
}

TEST(FindQIVSourceSlotTest, FindsTheFirstEnabledEntryWithTheCode) {
    const std::vector<std::uint16_t> sources = {0, 1, 2, 1, 6};
    std::int32_t before = -1, slot = -1;
    // Code 1 stands at positions 1 and 3. With 1 disabled the match is 3, and the enabled
    // positions ahead of it are 0 and 2.
    EXPECT_TRUE(FindQIVSourceSlot(1, 0b11101, sources, before, slot));  // position 1 disabled
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(before, 2);
    // This mask leaves positions 0 and 2, which hold codes 0 and 2, so code 1 has no enabled
    // entry.
    EXPECT_FALSE(FindQIVSourceSlot(1, 0b00101, sources, before, slot));
    EXPECT_FALSE(FindQIVSourceSlot(0, 0, sources, before, slot));
}

TEST(SetDefaultQIVOutputsTest, GivesTheLedSizeToTheOutputsTheModelHas) {
    TQIV_para para;
    para.LED_W = 3840;
    para.LED_H = 1080;
    // A non-zero offset shows that the call resets positions as well as sizes.
    para.Out2_X = 5;
    SetDefaultQIVOutputs(para, 2);
    EXPECT_EQ(std::vector<int>({para.Out1_W, para.Out1_H, para.Out1_X, para.Out1_Y}),
              std::vector<int>({3840, 1080, 0, 0}));
    EXPECT_EQ(std::vector<int>({para.Out2_W, para.Out2_H, para.Out2_X, para.Out2_Y}),
              std::vector<int>({3840, 1080, 0, 0}));
    // Out4_W is 2048 in a new record, so its 0 must have been written by the call.
    EXPECT_EQ(std::vector<int>({para.Out3_W, para.Out3_H, para.Out4_W, para.Out4_H}),
              std::vector<int>({0, 0, 0, 0}));
}

}  // namespace
}  // namespace kav::cfg
