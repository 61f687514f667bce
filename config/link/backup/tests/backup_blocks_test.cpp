// The configuration backup blocks: sizes, headers and record layouts.
#include "config/link/backup/backup_blocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads by iterator without a bounds check, so at + n must not pass the end of b; the tests assert
// the block size before slicing.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The cards keep their default values, so a test sets just the fields whose bytes it checks.
void AddScreen(cfg::TTx& tx, int cards) {
    auto screen = std::make_unique<cfg::TScreen>();
    for (int i = 0; i < cards; ++i)
        screen->AddRxc(std::make_unique<cfg::TRxc>());
    tx.AddScreen(std::move(screen));
}

// Two screens with 3 and 5 cards give a 5-byte header, 2 * 33 = 66 bytes of screen records and 8 *
// 137 = 1096 bytes of card records.
TEST(BackupBlocksTest, ScreenBlockOfTwoScreens) {
    cfg::TTx tx;
    AddScreen(tx, 3);
    AddScreen(tx, 5);
    cfg::TScreen& second = tx.GetScreen(1);
    second.X = 0x12345;  // wider than 16 bits: the low 16 bits stay
    second.def_OutputCount = 16;
    second.def_DataGroupCount = 4;  // 64 groups are recorded as 32
    cfg::TRxc& empty = second.GetRxc(0);
    empty.Empty = true;
    empty.X = 256;
    empty.Width = 192;
    empty.TxcPortOrd = 2;
    cfg::TRxc& own = second.GetRxc(1);
    own.SetOrd = 7;
    own.Data_Offset_Ch = true;
    own.Data_Offset_None = false;
    own.Data_Offset[0] = 0x0102;
    own.Data_Offset[31] = 0x0304;
    own.Rxc_ChMux().ChMux(25) = 9;
    second.GetRxc(2).Data_Offset_Ch = true;  // marked, but "none": no offsets written
    second.GetRxc(2).Data_Offset[0] = 0x5555;

    const Bytes block = BuildScreenBackupBlock(tx);
    ASSERT_EQ(block.size(), 1167u) << "5 + 66 + 1096";
    // After 0xCC and 0 come the screen count and the two record lengths, 33 per screen and 137 per
    // card.
    EXPECT_EQ(Slice(block, 0, 5), (Bytes{0xCC, 0, 2, 33, 137}));
    const std::size_t screen2 = 5 + 33;
    // Words are stored low byte first: 0x12345 is cut to 0x2345 and read back as 45 23.
    EXPECT_EQ(Slice(block, screen2, 2), (Bytes{0x45, 0x23}));
    EXPECT_EQ(Slice(block, screen2 + 4, 2), (Bytes{5, 0}));
    EXPECT_EQ(block[screen2 + 13], 32);

    const std::size_t cards = 5 + 66;
    // Card records follow all screen records, so this one starts at 71 + 411 = 482.
    const std::size_t emptyAt = cards + 3 * 137;  // after the first screen's three cards
    EXPECT_EQ(block[emptyAt], 1) << "screen index";
    EXPECT_EQ(block[emptyAt + 2], 2);
    // An empty card records 0xFFFF in the place of SetOrd. X = 256 follows as 0, 1 and Width = 192
    // as 192, 0; the other values are defaults.
    EXPECT_EQ(Slice(block, emptyAt + 3, 10), (Bytes{0xFF, 0xFF, 0, 1, 0, 0, 192, 0, 96, 0}));
    const std::size_t ownAt = emptyAt + 137;
    EXPECT_EQ(Slice(block, ownAt + 3, 2), (Bytes{7, 0}));
    EXPECT_EQ(block[ownAt + 40], 1);
    EXPECT_EQ(Slice(block, ownAt + 41, 2), (Bytes{0x02, 0x01}));
    // The offsets lie in two runs, 0-23 from byte 41 and 24-31 from byte 121, so offset 31 is at
    // 121 + 7 * 2 = 135.
    EXPECT_EQ(Slice(block, ownAt + 135, 2), (Bytes{0x04, 0x03})) << "offset 31";
    EXPECT_EQ(block[ownAt + 113], 9) << "Ch25_Mux";
    const std::size_t noneAt = ownAt + 137;
    EXPECT_EQ(block[noneAt + 40], 1);
    EXPECT_EQ(Slice(block, noneAt + 41, 48), Bytes(48, 0));
    EXPECT_EQ(Slice(block, noneAt + 121, 16), Bytes(16, 0));
}

// The block counts two devices although one is added, because a TTx starts with one; the added
// device is therefore index 1. Its 40-byte record starts at 6 + 40 = 46, and Port4_H fills the
// last two bytes.
TEST(BackupBlocksTest, SendingDeviceBlock) {
    cfg::TTx tx;
    tx.AddTxc(std::make_unique<cfg::TTxc>());
    tx.TxcArea_Custom = true;
    tx.FPS_Half_Flag = 1;
    tx.GetTxc(1).Addr = 0xF001;
    tx.GetTxc(1).Port4_H = 0x0203;
    const Bytes block = BuildTxcBackupBlock(tx);
    ASSERT_EQ(block.size(), 6u + 80u);
    EXPECT_EQ(Slice(block, 0, 6), (Bytes{0xCC, 0, 2, 1, 1, 40}));
    EXPECT_EQ(Slice(block, 46, 2), (Bytes{0x01, 0xF0}));
    EXPECT_EQ(Slice(block, 46 + 38, 2), (Bytes{0x03, 0x02}));
}

}  // namespace
}  // namespace kav::link
