/*
 * Checks how a flash range is cut into erase steps and how data is cut into chunks. The plans are
 * plain values, so no simulated device is needed.
 */
#include "config/link/videoproc/protocol/commands/flash_plan.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// Keeps only the sector counts, so a whole plan can be compared in one line.
std::vector<std::uint32_t> Sizes(const std::vector<QIVEraseStep>& steps) {
    std::vector<std::uint32_t> sizes;
    for (const auto& s : steps)
        sizes.push_back(s.sectors);
    return sizes;
}

TEST(FlashPlan, EraseNeverUsesAMisalignedLargeErase) {
    // 20 sectors from sector 121: seven single sectors, eight at 128, then five single ones.
    const auto steps = PlanFlashErase(0x79000, 20);
    EXPECT_EQ(Sizes(steps), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 1, 8, 1, 1, 1, 1, 1}));
    // The running total includes the step itself: 7 single sectors plus 8 make 15.
    EXPECT_EQ(steps[7].address, 128u * 4096);
    EXPECT_EQ(steps[7].kind, QIVEraseKind::kEightSectors);
    EXPECT_EQ(steps[7].sectorsDone, 15u);
    EXPECT_EQ(steps.back().sectorsDone, 20u);
    for (const auto& s : steps)
        EXPECT_EQ((s.address / 4096) % s.sectors, 0u);
}

TEST(FlashPlan, AlignedSixteenSectorsIsOneErase) {
    const auto steps = PlanFlashErase(0x80 * 4096, 16);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, QIVEraseKind::kSixteenSectors);
    EXPECT_TRUE(PlanFlashErase(0, 0).empty());
    // Eight remain at a multiple of 16: an eight-sector erase.
    EXPECT_EQ(Sizes(PlanFlashErase(0, 24)), (std::vector<std::uint32_t>{16, 8}));
}

TEST(FlashPlan, Chunks) {
    // Each address is the start plus the chunk's offset, and the last chunk takes the rest: 1200 -
    // 1024 = 176.
    EXPECT_EQ(PlanChunks(0x1000, 1200, 512),
              (std::vector<QIVChunk>{{0x1000, 0, 512}, {0x1200, 512, 512}, {0x1400, 1024, 176}}));
    EXPECT_TRUE(PlanChunks(0, 0, 512).empty());
    // A chunk size of 0 must still come to an end: two bytes give two chunks.
    EXPECT_EQ(PlanChunks(0, 2, 0).size(), 2u);
}

}  // namespace
}  // namespace kav::vp
