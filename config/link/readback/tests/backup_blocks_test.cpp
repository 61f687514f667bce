// The backup blocks and parameter areas as bytes: sizes, the record readers with old record sizes,
// and the parameter fields with their clamps.
#include "config/link/readback/backup_blocks.h"

#include <gtest/gtest.h>

#include "config/link/readback/param_areas.h"
#include "config/model/common/converters.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Adds one row of set cards, numbered from 1 and placed 128 apart. Channel 30 is mapped to 7
// instead of 30, so a test can tell a stored channel map from the default one.
void AddScreen(cfg::TTx& tx, int cards, uint32_t x = 0) {
    auto screen = std::make_unique<cfg::TScreen>();
    screen->X = x;
    screen->ColCount = static_cast<uint32_t>(cards);
    screen->RowCount = 1;
    for (int c = 0; c < cards; ++c) {
        auto card = std::make_unique<cfg::TRxc>();
        card->SetOrd = static_cast<uint32_t>(c + 1);
        card->Seted = true;
        card->X = static_cast<uint32_t>(128 * c);
        card->Rxc_ChMux().ChMux(30) = 7;
        screen->AddRxc(std::move(card));
    }
    tx.AddScreen(std::move(screen));
}

// Decodes a whole screen block into `tx`.
void Decode(const Bytes& block, cfg::TTx& tx) {
    // The screen records have to be applied first: that call returns how many card records to
    // expect and fills `outputs`, which the card records need. A failed ASSERT here leaves only
    // this helper, not the calling test.
    const auto header = DecodeScreenBackupHeader(block);
    ASSERT_TRUE(header);
    const std::size_t screensLength = std::size_t{header->screens} * header->screenRecordSize;
    std::vector<uint8_t> outputs;
    const std::size_t cards = ApplyScreenRecords(
        *header, std::span(block).subspan(kScreenBackupHeader, screensLength), tx, outputs);
    ApplyCardRecords(
        *header,
        std::span(block).subspan(kScreenBackupHeader + screensLength, cards * header->cardRecordSize),
        outputs, tx);
}

// The block rewritten with shorter records, as an older writer made them.
Bytes Shorten(const Bytes& block, std::size_t screenSize, std::size_t cardSize) {
    // Byte 2 holds the number of screens, bytes 3 and 4 the record sizes. Each record loses its
    // tail and the header is changed to match, so the input has to be a block with the current
    // record sizes.
    const std::size_t screens = block[2];
    Bytes out(block.begin(), block.begin() + kScreenBackupHeader);
    out[3] = static_cast<uint8_t>(screenSize);
    out[4] = static_cast<uint8_t>(cardSize);
    for (std::size_t s = 0; s < screens; ++s) {
        const auto at = block.begin() + static_cast<long>(kScreenBackupHeader + kScreenRecordSize * s);
        out.insert(out.end(), at, at + static_cast<long>(screenSize));
    }
    // The card records run from the end of the screen records to the end of the block, so their
    // number need not be known.
    for (auto at = block.begin() + static_cast<long>(kScreenBackupHeader + kScreenRecordSize * screens);
         at < block.end(); at += kCardRecordSize)
        out.insert(out.end(), at, at + static_cast<long>(cardSize));
    return out;
}

TEST(BackupBlocksTest, ScreenBlockSize) {
    cfg::TTx tx;
    AddScreen(tx, 3);
    AddScreen(tx, 5);
    // A 5-byte header, 2 screen records of 33 bytes and 8 card records of 137 bytes: 5 + 66 + 1096
    // = 1167.
    EXPECT_EQ(BuildScreenBackupBlock(tx).size(), 1167u);
    EXPECT_EQ(BuildTxcBackupBlock(tx).size(), 6u + 40u * static_cast<std::size_t>(tx.TxcCount()));
}

TEST(BackupBlocksTest, EmptySlotAndCardsRoundTrip) {
    cfg::TTx tx;
    AddScreen(tx, 3, 64);
    // An empty slot is stored as 0xFF in bytes 3 and 4 of its card record. It must come back as
    // Empty and not Seted, yet with its width of 77 kept.
    tx.GetScreen(0).GetRxc(1).Empty = true;
    tx.GetScreen(0).GetRxc(1).Width = 77;
    const Bytes block = BuildScreenBackupBlock(tx);
    // Start of the second card's record: 5 + 33 + 137 = 175.
    const std::size_t second = kScreenBackupHeader + kScreenRecordSize + kCardRecordSize;
    EXPECT_EQ(block[second + 3], 0xFF);
    EXPECT_EQ(block[second + 4], 0xFF);
    EXPECT_EQ(block[second + 9], 77);
    cfg::TTx back;
    Decode(block, back);
    ASSERT_EQ(back.ScreenCount(), 1);
    const cfg::TScreen& screen = back.GetScreen(0);
    EXPECT_EQ(screen.X, 64u);
    ASSERT_EQ(screen.RxcCount(), 3);
    EXPECT_TRUE(screen.GetRxc(1).Empty);
    EXPECT_FALSE(screen.GetRxc(1).Seted);
    EXPECT_EQ(screen.GetRxc(1).Width, 77u);
    EXPECT_EQ(screen.GetRxc(2).SetOrd, 3u);
    EXPECT_EQ(screen.GetRxc(2).Rxc_ChMux().ChMux(30), 7);
}

TEST(BackupBlocksTest, OldRecordSizesTakeTheScreensDoorsAndDefaultChannels) {
    cfg::TTx tx;
    AddScreen(tx, 2);
    cfg::TScreen& screen = tx.GetScreen(0);
    screen.def_DoorNum = 2;
    screen.def_OutputCount = 12;
    screen.def_DataGroupCount = 2;  // 24 outputs by groups: the 24-channel model
    cfg::TTx back;
    back.AddScreen(std::make_unique<cfg::TScreen>());
    // The door setting is put into the target screen beforehand, because the cards from the short
    // records are expected to take their door count from the screen they land in.
    back.GetScreen(0).def_DoorNum = 2;
    // 32 instead of 33 bytes for a screen and 89 instead of 137 for a card. The 7 stored for
    // channel 30 is lost with the tail, so the default 30 has to appear.
    Decode(Shorten(BuildScreenBackupBlock(tx), 32, 89), back);
    ASSERT_EQ(back.GetScreen(0).RxcCount(), 2);
    const cfg::TRxc& card = back.GetScreen(0).GetRxc(1);
    EXPECT_EQ(card.Rxc_ChMux().ChMux(30), 30) << "channels 24-31 are 24 .. 31";
    EXPECT_EQ(card.ChEx_Controller, 0) << "the 24-channel model by the outputs byte";
    EXPECT_EQ(card.OutputCount, 12);
    EXPECT_EQ(card.Rxc_DoorCount(), back.GetScreen(0).def_Rxc_DoorCount());
    EXPECT_EQ(card.CopyScreenOrd, 0);
}

TEST(BackupBlocksTest, CardOfAMissingScreenIsDroppedAndSurplusScreensGo) {
    cfg::TTx tx;
    AddScreen(tx, 1);
    AddScreen(tx, 1);
    Bytes block = BuildScreenBackupBlock(tx);
    // The first byte of a card record is the screen's index from 0. The second card's record
    // starts at 5 + 66 + 137 = 208, and index 2 is past the two screens of the header.
    block[kScreenBackupHeader + 2 * kScreenRecordSize + kCardRecordSize] = 2;  // second card names screen 3
    cfg::TTx back;
    // The target starts with four screens of one card each. After decoding, two are left, and the
    // counts of 1 and 0 show that the old cards were replaced, not added to. The number of sending
    // cards must not change.
    for (int s = 0; s < 4; ++s)
        AddScreen(back, 1);
    const int txcs = back.TxcCount();
    Decode(block, back);
    EXPECT_EQ(back.ScreenCount(), 2);
    EXPECT_EQ(back.GetScreen(0).RxcCount(), 1);
    EXPECT_EQ(back.GetScreen(1).RxcCount(), 0);
    EXPECT_EQ(back.TxcCount(), txcs);
}

TEST(BackupBlocksTest, MissingMarkIsNoBackup) {
    EXPECT_FALSE(DecodeScreenBackupHeader(Bytes{0xFF, 0, 1, 33, 137}));
    // The mark is right here, but three bytes are less than the 6-byte header; the next line has
    // it whole.
    EXPECT_FALSE(DecodeTxcBackupHeader(Bytes{0xCC, 0, 1}));
    EXPECT_TRUE(DecodeTxcBackupHeader(Bytes{0xCC, 0, 1, 0, 0, 40}));
}

TEST(ParamAreasTest, GammaWhiteBalanceAndClamps) {
    struct Case {
        uint8_t gamma;
        bool quality;
    };
    // The two gamma bytes differ only in bit 6 (0x40), which selects the enhanced quality; the
    // mode and type must come out the same for both.
    for (const Case c : {Case{0xFF, true}, Case{0xBF, false}}) {
        Bytes area(kRxcParamAreaSize, 0);
        area[90] = c.gamma;
        area[91] = 0x02;  // advanced preset 2
        area[92] = 0x20;
        area[93] = 0x64;
        // The three white balance bytes are 32, 100 and 101. The first and last are out of range
        // and become 100, the middle one is kept.
        area[94] = 0x65;
        area[108] = 3;  // blanking 3
        area[114] = 9;  // afterglow end 9
        area[110] = 8;  // wrap time 8
        cfg::TScreen screen;
        ASSERT_TRUE(ApplyRxcParamArea(area, 0, screen));
        const cfg::TRxc_DPARA& d = screen.DPara();
        EXPECT_EQ(d.Gamma_Mode, cfg::Gamma_Balanced);
        EXPECT_EQ(d.Gamma_Quality == cfg::Quality_Enhanced, c.quality);
        EXPECT_EQ(d.Gamma_Type, cfg::GammaType_Advanced);
        EXPECT_EQ(d.Gamma_Ad_Type, cfg::IntToGammaAdType(2));
        EXPECT_EQ((std::array{d.WhiteBlance_R, d.WhiteBlance_G, d.WhiteBlance_B}),
                  (std::array<uint8_t, 3>{100, 100, 100}));
        // Blanking 3 is raised to 5, then afterglow end 9 is cut to 4 and wrap time 8 to 3, each
        // one below the value before it.
        EXPECT_EQ(d.Blanking, 5);
        EXPECT_EQ(d.AfterglowEnd, 4);
        EXPECT_EQ(d.WrapTime, 3);
    }
    cfg::TScreen screen;
    EXPECT_FALSE(ApplyRxcParamArea(Bytes(1000, 0), 0, screen)) << "a short area sets nothing";
}

TEST(ParamAreasTest, SendDeviceArea) {
    Bytes area(kTxcParamAreaSize, 0);
    // Two-byte values are stored low byte first: 0x34, 0x12 is 0x1234, 0x00, 0x05 is 0x0500 =
    // 1280, and 0xD0, 0x02 is 0x02D0 = 720. The flag byte 3 must come out as 1.
    area[6] = 0x34;
    area[7] = 0x12;
    area[81] = 0x03;
    area[87] = 0x00;
    area[88] = 0x05;
    area[89] = 0xD0;
    area[90] = 0x02;
    area[91] = 50;
    cfg::TTx tx;
    ASSERT_TRUE(ApplyTxcParamArea(area, tx));
    EXPECT_EQ(tx.GetTxc(0).Pix_inc, 0x1234);
    EXPECT_EQ(tx.FPS_Half_Flag, 1);
    EXPECT_EQ(tx.GetTxc(0).Resolution_W, 1280);
    EXPECT_EQ(tx.GetTxc(0).Resolution_H, 720);
    EXPECT_EQ(tx.GetTxc(0).DVI_Frame, 50);
}

}  // namespace
}  // namespace kav::link
