/*
 * Serialises the configuration model into two byte blocks, each a short header followed by
 * fixed-size records. The screen block holds the records of all screens first and then those of
 * all cards, where each card names its screen by index. Blocks start zero-filled, so bytes and
 * slots that are not written read as 0. Two-byte numbers go low byte first.
 */
#include "config/link/backup/backup_blocks.h"

#include <algorithm>
#include <span>

namespace kav::link {
namespace {

// Eight widths take 16 bytes, 14 to 29 in a screen record and 94 to 109 in a card record. A ninth
// would land on the field that follows.
constexpr int kMaxDoors = 8;
constexpr uint16_t kEmptySlot = 0xFFFF;
constexpr uint32_t kMaxOutputGroups = 32;

// Numbers wider than 16 bits keep their low 16 bits.
void Put16(std::span<uint8_t> out, std::size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

template <typename Owner, typename GetDoor>
void PutDoors(std::span<uint8_t> out, std::size_t at, int count, const GetDoor& door) {
    // Doors beyond the eighth are dropped; with fewer, the remaining slots stay 0.
    for (int d = 0; d < std::min(count, kMaxDoors); ++d)
        Put16(out, at + 2 * static_cast<std::size_t>(d), door(d));
}

void PutScreen(std::span<uint8_t> r, const cfg::TScreen& s) {
    Put16(r, 0, s.X);
    Put16(r, 2, s.Y);
    Put16(r, 4, static_cast<uint32_t>(s.ScreenRxcCount()));
    r[6] = s.Connect == cfg::Complex_Connect ? 1 : 0;
    r[7] = static_cast<uint8_t>(s.Sort);
    Put16(r, 8, s.RowCount);
    Put16(r, 10, s.ColCount);
    r[12] = static_cast<uint8_t>(s.def_DoorNum);
    // Capped before narrowing to a byte: 16 outputs of 4 groups make 64 and are stored as 32,
    // while an uncapped 256 would become 0.
    r[13] =
        static_cast<uint8_t>(std::min<uint32_t>(s.def_OutputCount * s.def_DataGroupCount, kMaxOutputGroups));
    PutDoors<cfg::TScreen>(r, 14, s.def_Rxc_DoorCount(),
                           [&](int d) { return s.Getdef_Rxc_Door(d).DoorWidth; });
    Put16(r, 30, s.CopyScreenCount);
    r[32] = s.def_ChEx_Controller;
}

void PutCard(std::span<uint8_t> r, int screenIndex, const cfg::TRxc& c) {
    const cfg::TRxc_ChMux& mux = c.Rxc_ChMux();
    r[0] = static_cast<uint8_t>(screenIndex);
    r[1] = static_cast<uint8_t>(c.TxcOrd);
    r[2] = static_cast<uint8_t>(c.TxcPortOrd);
    // An empty card stores 0xFFFF in place of its SetOrd.
    Put16(r, 3, c.Empty ? kEmptySlot : c.SetOrd);
    Put16(r, 5, c.X);
    Put16(r, 7, c.Y);
    Put16(r, 9, c.Width);
    Put16(r, 11, c.Height);
    r[13] = mux.Normal ? 1 : 0;
    r[14] = mux.Odd_Even ? 1 : 0;
    r[15] = mux.ReverseOrd ? 1 : 0;
    // The 32 channel entries are split: 24 here at 16 to 39, the last 8 at 112 to 119. The offsets
    // are split the same way, at 41 to 88 and 121 to 136, which ends the 137-byte record.
    std::copy_n(mux.Ch_Mux.begin(), 24, r.begin() + 16);
    r[40] = c.Data_Offset_Ch ? 1 : 0;
    // Byte 40 follows Data_Offset_Ch alone, so a card that also has Data_Offset_None set keeps the
    // flag at 1 with zero offsets.
    const bool offsets = c.Data_Offset_Ch && !c.Data_Offset_None;
    Put16(r, 89, c.CopyScreenOrd);
    r[91] = static_cast<uint8_t>(c.DoorNum);
    r[92] = c.OutputCount;
    r[93] = c.DataGroupCount;
    PutDoors<cfg::TRxc>(r, 94, c.Rxc_DoorCount(), [&](int d) { return c.GetRxc_Door(d).DoorWidth; });
    r[110] = c.Rxc_ChMuxGUI ? 1 : 0;
    r[111] = c.GroupReverseOrd ? 1 : 0;
    std::copy_n(mux.Ch_Mux.begin() + 24, 8, r.begin() + 112);
    r[120] = c.ChEx_Controller;
    // Fields written for every card must stay above this return.
    if (!offsets) return;
    for (std::size_t i = 0; i < 24; ++i)
        Put16(r, 41 + 2 * i, c.Data_Offset[i]);
    for (std::size_t i = 0; i < 8; ++i)
        Put16(r, 121 + 2 * i, c.Data_Offset[24 + i]);
}

}  // namespace

std::vector<uint8_t> BuildTxcBackupBlock(const cfg::TTx& tx) {
    const auto count = static_cast<std::size_t>(tx.TxcCount());
    std::vector<uint8_t> block(kTxcBackupHeader + kTxcBackupRecord * count, 0);
    block[0] = kBackupMark;
    block[2] = static_cast<uint8_t>(count);
    block[3] = tx.TxcArea_Custom ? 1 : 0;
    block[4] = tx.FPS_Half_Flag;
    block[5] = kTxcBackupRecord;
    for (std::size_t k = 0; k < count; ++k) {
        const cfg::TTxc& t = tx.GetTxc(static_cast<int>(k));
        // The order here is the record layout: 20 values of two bytes fill the 40 bytes exactly.
        const uint32_t values[20] = {t.Addr,    t.Control_Type, t.Resolution_X, t.Resolution_Y, t.Port1_X,
                                     t.Port1_Y, t.Port1_W,      t.Port1_H,      t.Port2_X,      t.Port2_Y,
                                     t.Port2_W, t.Port2_H,      t.Port3_X,      t.Port3_Y,      t.Port3_W,
                                     t.Port3_H, t.Port4_X,      t.Port4_Y,      t.Port4_W,      t.Port4_H};
        std::span<uint8_t> record(block.data() + kTxcBackupHeader + kTxcBackupRecord * k, kTxcBackupRecord);
        for (std::size_t v = 0; v < 20; ++v)
            Put16(record, 2 * v, values[v]);
    }
    return block;
}

std::vector<uint8_t> BuildScreenBackupBlock(const cfg::TTx& tx) {
    const int screens = tx.ScreenCount();
    // Cards are counted first so that the block gets its full size at once. One screen with two
    // cards needs 5 + 33 + 2 * 137 = 312 bytes.
    std::size_t cards = 0;
    for (int s = 0; s < screens; ++s)
        cards += static_cast<std::size_t>(tx.GetScreen(s).RxcCount());
    const auto screenCount = static_cast<std::size_t>(screens);
    std::vector<uint8_t> block(
        kScreenBackupHeader + kScreenBackupRecord * screenCount + kCardBackupRecord * cards, 0);
    block[0] = kBackupMark;
    block[2] = static_cast<uint8_t>(screens);
    block[3] = kScreenBackupRecord;
    block[4] = kCardBackupRecord;
    std::size_t at = kScreenBackupHeader;
    for (int s = 0; s < screens; ++s, at += kScreenBackupRecord)
        PutScreen(std::span<uint8_t>(block.data() + at, kScreenBackupRecord), tx.GetScreen(s));
    // The offset carries on from the last screen record, so with one screen the first card starts
    // at 38.
    for (int s = 0; s < screens; ++s) {
        const cfg::TScreen& screen = tx.GetScreen(s);
        for (int c = 0; c < screen.RxcCount(); ++c, at += kCardBackupRecord)
            PutCard(std::span<uint8_t>(block.data() + at, kCardBackupRecord), s, screen.GetRxc(c));
    }
    return block;
}

}  // namespace kav::link
