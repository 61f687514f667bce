/*
 * Converts the sending devices, screens and receiving cards of a cfg::TTx to backup blocks and
 * back. A block is a marked header followed by fixed-size records with low-byte-first numbers, and
 * the header states the record sizes, so the reading side can step through records shorter than
 * those written here. For screens the order matters: decode the header, then ApplyScreenRecords,
 * then ApplyCardRecords, which uses the screens' defaults and the outputs-by-groups bytes the
 * former collected. Sending devices likewise need their header applied before their records.
 */
#include "config/link/readback/backup_blocks.h"

#include <algorithm>
#include <memory>

#include "config/model/common/converters.h"
#include "config/model/screen/display_options.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/rxc_doors.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

// Stands in the order field of a card record for a card whose Empty flag is set, so no real card
// may use 0xFFFF as its SetOrd.
constexpr uint16_t kEmptySlot = 0xFFFF;
// Eight two-byte door widths fill bytes 14 to 29 of a screen record and 94 to 109 of a card
// record; the next field starts right behind them.
constexpr int kMaxDoors = 8;

// Writes fields relative to the start of one record. It neither grows the vector nor checks
// bounds, so the block must have its full size beforehand. Values are cut to the field's width.
class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out, std::size_t at) : out_(out), at_(at) {}
    void U8(std::size_t offset, uint32_t v) { out_[at_ + offset] = static_cast<uint8_t>(v); }
    void U16(std::size_t offset, uint32_t v) {
        out_[at_ + offset] = static_cast<uint8_t>(v);
        out_[at_ + offset + 1] = static_cast<uint8_t>(v >> 8);
    }

  private:
    std::vector<uint8_t>& out_;
    std::size_t at_;
};

// Reads a record: bytes past its end read as nothing.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> record) : r_(record) {}
    // Lets a caller tell a stored zero from a field the record is too short to hold.
    bool Has(std::size_t offset, std::size_t width = 1) const { return offset + width <= r_.size(); }
    uint8_t U8(std::size_t offset) const { return Has(offset) ? r_[offset] : 0; }
    uint16_t U16(std::size_t offset) const {
        // With only the low byte inside the record, the value is that byte alone; with neither
        // byte, it is 0.
        if (Has(offset, 2)) return static_cast<uint16_t>(r_[offset] | (r_[offset + 1] << 8));
        return U8(offset);
    }

  private:
    std::span<const uint8_t> r_;
};

// Writing and reading both go through this order, so index p is always stored at byte 8 + 2p:
// Port2_X has index 4 and sits at byte 16. The pointers lead into `t` and are valid only while it
// lives.
std::array<uint16_t*, 16> PortFields(cfg::TTxc& t) {
    return {&t.Port1_X, &t.Port1_Y, &t.Port1_W, &t.Port1_H, &t.Port2_X, &t.Port2_Y, &t.Port2_W, &t.Port2_H,
            &t.Port3_X, &t.Port3_Y, &t.Port3_W, &t.Port3_H, &t.Port4_X, &t.Port4_Y, &t.Port4_W, &t.Port4_H};
}

// Outputs of a door layout over `doors` doors: door k from k x q to (k + 1) x q - 1, the last to the end.
void LayOutDoors(uint32_t doors, uint32_t outputs, const auto& setDoor) {
    // Outside 2 to 8 doors setDoor is not called at all. Three doors over 32 outputs give q = 10
    // and the ranges 0 to 9, 10 to 19 and 20 to 31, the last door taking the remainder. Each door
    // starts with width 128, which callers replace where the record has a width.
    if (doors < 2 || doors > kMaxDoors) return;
    const uint32_t q = outputs / doors;
    for (uint32_t k = 0; k < doors; ++k) {
        const uint32_t last = k + 1 == doors ? outputs - 1 : (k + 1) * q - 1;
        setDoor(static_cast<int>(k), static_cast<uint8_t>(k * q), uint16_t{128}, static_cast<uint8_t>(last));
    }
}

}  // namespace

std::vector<uint8_t> BuildTxcBackupBlock(const cfg::TTx& tx) {
    const auto count = static_cast<std::size_t>(tx.TxcCount());
    // Zero-filled, so bytes that no field covers have a fixed value.
    std::vector<uint8_t> block(kTxcBackupHeader + kTxcRecordSize * count, 0);
    Writer head(block, 0);
    head.U8(0, kBackupMark);
    head.U8(2, count);
    head.U8(3, tx.TxcArea_Custom ? 1 : 0);
    head.U8(4, tx.FPS_Half_Flag);
    head.U8(5, kTxcRecordSize);
    for (std::size_t k = 0; k < count; ++k) {
        cfg::TTxc& t = tx.GetTxc(static_cast<int>(k));
        Writer w(block, kTxcBackupHeader + kTxcRecordSize * k);
        w.U16(0, t.Addr);
        w.U16(2, t.Control_Type);
        w.U16(4, t.Resolution_X);
        w.U16(6, t.Resolution_Y);
        // The pointers are writable because restoring uses the same helper; here they are only
        // read.
        const auto ports = PortFields(t);
        for (std::size_t p = 0; p < ports.size(); ++p)
            w.U16(8 + 2 * p, *ports[p]);
    }
    return block;
}

std::vector<uint8_t> BuildScreenBackupBlock(const cfg::TTx& tx) {
    // Cards are counted over all screens first, because the block is allocated once and the
    // writers cannot extend it.
    std::size_t cards = 0;
    for (int s = 0; s < tx.ScreenCount(); ++s)
        cards += static_cast<std::size_t>(tx.GetScreen(s).RxcCount());
    const auto screens = static_cast<std::size_t>(tx.ScreenCount());
    std::vector<uint8_t> block(kScreenBackupHeader + kScreenRecordSize * screens + kCardRecordSize * cards,
                               0);
    Writer head(block, 0);
    head.U8(0, kBackupMark);
    head.U8(2, screens);
    head.U8(3, kScreenRecordSize);
    head.U8(4, kCardRecordSize);
    // Card records start behind the last screen record. This position is never reset between
    // screens, so the cards of screen 1 follow directly on those of screen 0.
    std::size_t cardAt = kScreenBackupHeader + kScreenRecordSize * screens;
    for (std::size_t s = 0; s < screens; ++s) {
        const cfg::TScreen& screen = tx.GetScreen(static_cast<int>(s));
        Writer w(block, kScreenBackupHeader + kScreenRecordSize * s);
        w.U16(0, screen.X);
        w.U16(2, screen.Y);
        w.U16(4, static_cast<uint32_t>(screen.ScreenRxcCount()));
        w.U8(6, screen.Connect);
        w.U8(7, screen.Sort);
        w.U16(8, screen.RowCount);
        w.U16(10, screen.ColCount);
        w.U8(12, screen.def_DoorNum);
        // Capped at 32: 16 outputs by 2 groups gives 32, and 16 by 4 is stored as 32 too.
        w.U8(13, std::min<uint32_t>(screen.def_OutputCount * screen.def_DataGroupCount, 32));
        // Doors beyond the eighth are left out, as their widths would run into the copy count at
        // byte 30.
        for (int d = 0; d < std::min(screen.def_Rxc_DoorCount(), kMaxDoors); ++d)
            w.U16(14 + 2 * d, screen.Getdef_Rxc_Door(d).DoorWidth);
        w.U16(30, screen.CopyScreenCount);
        w.U8(32, screen.def_ChEx_Controller);
        for (int c = 0; c < screen.RxcCount(); ++c, cardAt += kCardRecordSize) {
            const cfg::TRxc& card = screen.GetRxc(c);
            const cfg::TRxc_ChMux& mux = card.Rxc_ChMux();
            Writer r(block, cardAt);
            // Each card names its screen, so the reader can assign it without relying on the
            // per-screen counts.
            r.U8(0, s);
            r.U8(1, card.TxcOrd);
            r.U8(2, card.TxcPortOrd);
            r.U16(3, card.Empty ? kEmptySlot : card.SetOrd);
            r.U16(5, card.X);
            r.U16(7, card.Y);
            r.U16(9, card.Width);
            r.U16(11, card.Height);
            r.U8(13, mux.Normal ? 1 : 0);
            r.U8(14, mux.Odd_Even ? 1 : 0);
            r.U8(15, mux.ReverseOrd ? 1 : 0);
            for (int ch = 0; ch < 24; ++ch)
                r.U8(16 + ch, mux.ChMux(ch));
            r.U8(40, card.Data_Offset_Ch ? 1 : 0);
            // With Data_Offset_None set, the offset fields keep their zeros although byte 40 still
            // says that offsets are on.
            const bool offsets = card.Data_Offset_Ch && !card.Data_Offset_None;
            for (int k = 0; offsets && k < 24; ++k)
                r.U16(41 + 2 * k, card.Team_Data_Offset[k]);
            r.U16(89, card.CopyScreenOrd);
            r.U8(91, card.DoorNum);
            r.U8(92, card.OutputCount);
            r.U8(93, card.DataGroupCount);
            for (int d = 0; d < std::min(card.Rxc_DoorCount(), kMaxDoors); ++d)
                r.U16(94 + 2 * d, card.GetRxc_Door(d).DoorWidth);
            r.U8(110, card.Rxc_ChMuxGUI ? 1 : 0);
            r.U8(111, card.GroupReverseOrd ? 1 : 0);
            // The upper eight channels are stored apart from the first 24, since bytes 40 to 111
            // hold other fields. Their offsets follow in the same way from byte 121.
            for (int ch = 24; ch < 32; ++ch)
                r.U8(112 + ch - 24, mux.ChMux(ch));
            r.U8(120, card.ChEx_Controller);
            for (int k = 24; offsets && k < 32; ++k)
                r.U16(121 + 2 * (k - 24), card.Team_Data_Offset[k]);
        }
    }
    return block;
}

// Gives nothing when the data is shorter than a header or does not begin with the mark, so callers
// must test the result before applying records.
std::optional<TTxcBackupHeader> DecodeTxcBackupHeader(std::span<const uint8_t> h) {
    if (h.size() < kTxcBackupHeader || h[0] != kBackupMark) return std::nullopt;
    return TTxcBackupHeader{h[2], h[3] == 1, h[5]};
}

// The two record sizes are taken as stored, not compared with the sizes written here; the apply
// functions adapt to them.
std::optional<TScreenBackupHeader> DecodeScreenBackupHeader(std::span<const uint8_t> h) {
    if (h.size() < kScreenBackupHeader || h[0] != kBackupMark) return std::nullopt;
    return TScreenBackupHeader{h[2], h[3], h[4]};
}

void ApplyTxcBackupHeader(const TTxcBackupHeader& header, cfg::TTx& tx) {
    // Surplus devices go from the end, so the remaining ones keep their index and their current
    // values until the records overwrite them.
    while (tx.TxcCount() > header.count)
        tx.DeleteTxc(tx.TxcCount() - 1);
    while (tx.TxcCount() < header.count)
        tx.AddTxc(std::make_unique<cfg::TTxc>());
    tx.TxcArea_Custom = header.custom;
}

// Fills devices that already exist and adds none. `versionSub` comes from the caller, not from the
// block, and is set on each device whose record is present.
void ApplyTxcBackupRecords(const TTxcBackupHeader& header, std::span<const uint8_t> records,
                           uint8_t versionSub, cfg::TTx& tx) {
    for (int k = 0; k < tx.TxcCount() && k < header.count; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * header.recordSize;
        // A record cut off by the end of the data stops the loop; that device and the later ones
        // stay unchanged.
        if (at + header.recordSize > records.size()) break;
        const Reader r(records.subspan(at, header.recordSize));
        cfg::TTxc& t = tx.GetTxc(k);
        t.Version_Sub = versionSub;
        // A field the record does not hold keeps the device's present value. A record size of 6,
        // for example, replaces Addr, Control_Type and Resolution_X but leaves Resolution_Y and
        // the ports alone.
        if (r.Has(0, 2)) t.Addr = r.U16(0);
        if (r.Has(2, 2)) t.Control_Type = r.U16(2);
        if (r.Has(4, 2)) t.Resolution_X = r.U16(4);
        if (r.Has(6, 2)) t.Resolution_Y = r.U16(6);
        const auto ports = PortFields(t);
        for (std::size_t p = 0; p < ports.size(); ++p)
            if (r.Has(8 + 2 * p, 2)) *ports[p] = r.U16(8 + 2 * p);
    }
}

// Returns the number of card records the screens call for, which covers only the screens whose
// records were complete. `outputsByGroups` gets one entry per screen for ApplyCardRecords.
std::size_t ApplyScreenRecords(const TScreenBackupHeader& header, std::span<const uint8_t> records,
                               cfg::TTx& tx, std::vector<uint8_t>& outputsByGroups) {
    while (tx.ScreenCount() > header.screens)
        tx.DeleteScreen(tx.ScreenCount() - 1);
    while (tx.ScreenCount() < header.screens)
        tx.AddScreen(std::make_unique<cfg::TScreen>());
    // Sized for all screens up front, so screens after an early break still have an entry, namely
    // 0.
    outputsByGroups.assign(header.screens, 0);
    const std::size_t sr = header.screenRecordSize;
    std::size_t cards = 0;
    for (std::size_t i = 0; i < header.screens; ++i) {
        if ((i + 1) * sr > records.size()) break;
        const Reader r(records.subspan(i * sr, sr));
        cfg::TScreen& screen = tx.GetScreen(static_cast<int>(i));
        screen.X = r.U16(0);
        screen.Y = r.U16(2);
        const uint16_t count = r.U16(4);
        screen.Connect = cfg::IntToRxcConnect(r.U8(6));
        screen.Sort = cfg::IntToRxcSort(r.U8(7));
        screen.RowCount = r.U16(8);
        screen.ColCount = r.U16(10);
        // Records of 32 bytes carry no doors; their outputs-by-groups byte still names the card model.
        outputsByGroups[i] = r.U8(13);
        if (sr != 32 && r.Has(12)) {
            screen.def_DoorNum = r.U8(12);
            // Only surplus doors are removed here; the layout below then sets the ranges before
            // the stored widths are put in.
            while (screen.def_Rxc_DoorCount() > static_cast<int>(screen.def_DoorNum))
                screen.Deletedef_Rxc_Door(screen.def_Rxc_DoorCount() - 1);
            LayOutDoors(screen.def_DoorNum, screen.def_OutputCount,
                        [&](int k, uint8_t first, uint16_t width, uint8_t last) {
                            cfg::SetScreenDefDoor(screen, k, first, width, last);
                        });
            // Runs after the layout, which would otherwise reset the widths to 128. With 20-byte
            // records only doors 0 to 2 have a stored width, since door 3 would need bytes 20 and
            // 21.
            for (int d = 0; d < screen.def_Rxc_DoorCount() && d < kMaxDoors; ++d)
                if (r.Has(14 + 2 * d, 2)) screen.Getdef_Rxc_Door(d).DoorWidth = r.U16(14 + 2 * d);
        }
        // At exactly 31 bytes just the low byte of the copy count is present, and U16 returns that
        // byte.
        if (sr >= 31) {
            screen.CopyScreenCount = r.U16(30);
            screen.CopyScreenEnable = screen.CopyScreenCount != 0;
        } else {
            screen.CopyScreenCount = 0;
            screen.CopyScreenEnable = false;
        }
        screen.def_ChEx_Controller = sr >= 33 ? r.U8(32) : 0;
        // The original screen and each copy have their own card records: 6 cards with a copy count
        // of 2 make 6 x 3 = 18.
        cards += std::size_t{count} * (screen.CopyScreenCount + 1u);
    }
    return cards;
}

// Expects the screens to be in place, with an `outputsByGroups` entry for each. Existing cards are
// dropped first, even if no record follows.
void ApplyCardRecords(const TScreenBackupHeader& header, std::span<const uint8_t> records,
                      const std::vector<uint8_t>& outputsByGroups, cfg::TTx& tx) {
    for (int s = 0; s < tx.ScreenCount(); ++s)
        tx.GetScreen(s).ClearRxc();
    const std::size_t cr = header.cardRecordSize;
    // A record size of 0 would never advance the loop below.
    if (cr == 0) return;
    for (std::size_t at = 0; at + cr <= records.size(); at += cr) {
        const Reader r(records.subspan(at, cr));
        auto card = std::make_unique<cfg::TRxc>();
        cfg::TRxc_ChMux& mux = card->Rxc_ChMux();
        card->TxcOrd = r.U8(1);
        card->TxcPortOrd = r.U8(2);
        const uint16_t setOrd = r.U16(3);
        // An empty slot is restored with order 0, not 0xFFFF, and its Seted flag is cleared.
        card->Empty = setOrd == kEmptySlot;
        card->SetOrd = card->Empty ? 0 : setOrd;
        card->Seted = !card->Empty;
        card->X = r.U16(5);
        card->Y = r.U16(7);
        card->Width = r.U16(9);
        card->Height = r.U16(11);
        mux.Normal = r.U8(13) == 1;
        mux.Odd_Even = r.U8(14) == 1;
        mux.ReverseOrd = r.U8(15) == 1;
        for (int ch = 0; ch < 24; ++ch)
            mux.ChMux(ch) = r.U8(16 + ch);
        card->Data_Offset_Ch = r.U8(40) == 1;
        card->Team_Data_Offset = {};
        // The offsets were reset just above, so a card without the flag has zeros whatever the
        // record contains.
        if (card->Data_Offset_Ch)
            for (int k = 0; k < 24; ++k)
                card->Team_Data_Offset[k] = r.U16(41 + 2 * k);
        // Byte 89 is the first of the copy order, so 90 is the smallest size that holds part of
        // it. Shorter records get fixed defaults.
        if (cr >= 90) {
            card->CopyScreenOrd = r.U16(89);
        } else {
            card->CopyScreenOrd = 0;
            card->Rxc_ChMuxGUI = false;
            card->GroupReverseOrd = false;
            card->ChEx_Controller = 0;
        }
        const std::size_t screenIndex = r.U8(0);
        // Checked before the screen is looked up. The unattached card is freed, and the loop goes
        // on with the next record.
        if (screenIndex >= static_cast<std::size_t>(tx.ScreenCount())) continue;  // dropped
        cfg::TScreen& screen = tx.GetScreen(static_cast<int>(screenIndex));
        // From 97 bytes on, the card's own door, output and group counts are used. The doors are
        // cleared and laid out anew before stored widths replace the default 128.
        if (cr >= 97) {
            card->DoorNum = r.U8(91);
            card->OutputCount = r.U8(92);
            card->DataGroupCount = r.U8(93);
            card->ClearRxc_Door();
            LayOutDoors(card->DoorNum, card->OutputCount,
                        [&](int k, uint8_t first, uint16_t width, uint8_t last) {
                            cfg::SetRxcDoor(*card, k, first, width, last);
                        });
            for (int d = 0; d < card->Rxc_DoorCount() && d < kMaxDoors; ++d)
                if (r.Has(94 + 2 * d, 2)) card->GetRxc_Door(d).DoorWidth = r.U16(94 + 2 * d);
            if (r.Has(110)) card->Rxc_ChMuxGUI = (r.U8(110) & 1) != 0;
            if (r.Has(111)) card->GroupReverseOrd = (r.U8(111) & 1) != 0;
        }
        if (cr >= 113) {
            for (int ch = 24; ch < 32; ++ch)
                mux.ChMux(ch) = r.U8(112 + ch - 24);
            // Reads as 0 when the record ends before byte 120.
            card->ChEx_Controller = r.U8(120);
            if (cr > 121 && card->Data_Offset_Ch)
                for (int k = 24; k < 32; ++k)
                    card->Team_Data_Offset[k] = r.U16(121 + 2 * (k - 24));
        } else {
            // Without stored values the upper channels map to themselves, 24 to 24 up to 31 to 31.
            for (int ch = 24; ch < 32; ++ch)
                mux.ChMux(ch) = static_cast<uint8_t>(ch);
            card->ChEx_Controller = 0;
        }
        // Short records do not describe doors or card model, so both come from the screen. If the
        // screen record reaches byte 32, its controller code selects the model; otherwise the
        // outputs-by-groups byte does.
        if (cr < 97) {
            card->DoorNum = screen.def_DoorNum;
            const cfg::ChExController& model =
                header.screenRecordSize > 32
                    ? cfg::GetChExController(screen.def_ChEx_Controller)
                    : cfg::ChExControllers[static_cast<std::size_t>(
                          cfg::ChExControllerIndexByOutputs(outputsByGroups[screenIndex]))];
            card->OutputCount = static_cast<uint8_t>(model.Outputs);
            card->DataGroupCount = static_cast<uint8_t>(model.DataGroups);
            // Must come after the branch above, which sets the code to 0 for records this short.
            card->ChEx_Controller = model.Code;
            card->ClearRxc_Door();
            for (int d = 0; d < screen.def_Rxc_DoorCount(); ++d) {
                // A new door object per card is needed because the card takes ownership of it; the
                // screen keeps its default doors for the next card.
                auto door = std::make_unique<cfg::TRxc_Door>();
                door->Assign(screen.Getdef_Rxc_Door(d));
                card->AddRxc_Door(std::move(door));
            }
        }
        // Ownership passes to the screen, so cards end up there in record order.
        screen.AddRxc(std::move(card));
    }
}

}  // namespace kav::link
