// Random and cut-short blocks through the backup-block readers: nothing is read outside the bytes
// given (run under the address sanitizer), and the lists stay consistent with the headers.
#include <gtest/gtest.h>

#include <random>

#include "config/link/readback/backup_blocks.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

TEST(RandomBlocksTest, ReadersStayInsideTheirRecords) {
    // The fixed seed gives the same blocks on each run, so a failure can be repeated.
    std::mt19937 rng(51);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 900);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> block(length(rng));
        for (auto& b : block)
            b = static_cast<uint8_t>(byte(rng));
        // Without the mark almost all random blocks would be refused at the header and the record
        // readers would hardly run.
        if (!block.empty()) block[0] = kBackupMark;
        if (block.size() > 2) block[2] %= 6;  // a few screens
        cfg::TTx tx;
        const auto header = DecodeScreenBackupHeader(block);
        if (!header) continue;
        const std::size_t screensLength = std::size_t{header->screens} * header->screenRecordSize;
        const std::span<const uint8_t> rest = std::span(block).subspan(kScreenBackupHeader);
        // The header may promise more bytes than the block has, and first() must not be asked for
        // more than the span holds; the card reader then gets what is left, possibly nothing.
        const auto screens = rest.first(std::min(screensLength, rest.size()));
        std::vector<uint8_t> outputs;
        ApplyScreenRecords(*header, screens, tx, outputs);
        ApplyCardRecords(*header, rest.subspan(screens.size()), outputs, tx);
        // The number of screens follows the header even when their records are cut short.
        ASSERT_EQ(tx.ScreenCount(), header->screens);
        int cards = 0;
        for (int s = 0; s < tx.ScreenCount(); ++s)
            cards += tx.GetScreen(s).RxcCount();
        // A random header can give a card record size of 0, which must not become a divisor. The
        // count is an upper bound, because cards that name a missing screen are dropped.
        const std::size_t records =
            header->cardRecordSize == 0 ? 0 : rest.subspan(screens.size()).size() / header->cardRecordSize;
        EXPECT_LE(static_cast<std::size_t>(cards), records);
    }
}

TEST(RandomBlocksTest, SendDeviceRecordsShorterThanTheirFields) {
    // Records of 10 bytes carry Addr, Control_Type, the resolution origin and Port1_X only.
    const std::vector<uint8_t> head = {kBackupMark, 0, 1, 0, 0, 10};
    // Low byte first: 0x01, 0xF0 is Addr 0xF001 and 0x02, 0x0B is Control_Type 0x0B02.
    const std::vector<uint8_t> record = {0x01, 0xF0, 0x02, 0x0B, 5, 0, 6, 0, 7, 0};
    cfg::TTx tx;
    const auto header = DecodeTxcBackupHeader(head);
    ASSERT_TRUE(header);
    ApplyTxcBackupHeader(*header, tx);
    // Taken after the header is applied, so a later difference could only come from the record.
    const uint16_t portY = tx.GetTxc(0).Port1_Y;
    ApplyTxcBackupRecords(*header, record, 2, tx);
    EXPECT_EQ(tx.GetTxc(0).Addr, 0xF001);
    EXPECT_EQ(tx.GetTxc(0).Control_Type, 0x0B02);
    EXPECT_EQ(tx.GetTxc(0).Port1_X, 7);
    EXPECT_EQ(tx.GetTxc(0).Port1_Y, portY) << "a field past the record is left alone";
    EXPECT_EQ(tx.GetTxc(0).Version_Sub, 2);
}

}  // namespace
}  // namespace kav::link
