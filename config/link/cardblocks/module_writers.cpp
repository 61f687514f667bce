/*
 * Sends a receiving card its parameter blocks one after another and stops at the first write that
 * fails. The two module writers share WriteModuleHead for steps 1 to 6 and then go on with
 * standard or Silan tables, while WriteAllRxcParameters sends its own longer sequence with gamma,
 * position and door data. The block-written flags are shared state: they are set only after the
 * last write has succeeded, and before the optional save to flash. A failed write therefore leaves
 * the flags untouched, although earlier blocks have already gone out.
 */
#include "config/link/cardblocks/module_writers.h"

#include <optional>

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/card_gamma.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/cardblocks/module_bytes.h"
#include "config/link/cardblocks/silan_writers.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"

namespace kav::link {
namespace {

constexpr uint32_t kModuleSteps = 11;
constexpr uint32_t kSilanModuleSteps = 15;
constexpr uint32_t kSilanBlocks = 4;

// Takes the rate of the first sending device. With no device the result is 0, which FramePeriod
// turns into a period of 0 instead of dividing by it.
uint32_t FrameRateOf(const cfg::TTx& tx) {
    return tx.TxcCount() > 0 ? tx.GetTxc(0).DVI_Frame : 0;
}

// The blocks the save of a module write sends: the six it writes and those of the others already
// written.
uint32_t ModuleSaveCount(const TBlockWritten& w) {
    // The progress total has to be known before the first write, when the flags of this run are
    // not yet set. The six blocks about to be written are therefore entered as true, and the other
    // five count only if an earlier write set them, so the result lies between 6 and 11.
    const TBlockFlags f = {true,
                           w.Get(Flag_SPARA),
                           true,
                           true,
                           true,
                           true,
                           true,
                           w.Get(Flag_GAM_B),
                           w.Get(Flag_GAM_G),
                           w.Get(Flag_GAM_R),
                           w.Get(Flag_USER)};
    return static_cast<uint32_t>(CountTrueFlags(f));
}

// "Classic_Gamma" of the screen's driver chip in the chip catalog (0 when absent).
bool ClassicGamma(const cfg::TScreen& screen) {
    auto& catalogs = cfg::LibraryCatalogs();
    // The lock is held until the return, because match.chip refers into the shared catalog and its
    // attribute is read on the last line.
    std::lock_guard lock(catalogs.mutex);
    const auto match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    return match.chip && cfg::ReadXmlIntAttr(match.chip, "Classic_Gamma", 0) == 1;
}

// Keeps a reference to the call, so it must not outlive it. The step number comes from the caller
// and is not counted here, which lets the shared head and the writer that called it report through
// one object.
class StepCounter {
  public:
    StepCounter(TCommandCall& call, bool show, uint32_t total) : call_(call), show_(show), total_(total) {}
    void Step(uint32_t n) { call_.guard.ReportProgress(show_, n, total_, call_.wnd, call_.status); }
    uint32_t Total() const { return total_; }

  private:
    TCommandCall& call_;
    bool show_;
    uint32_t total_;
};

// Steps 1 to 6 shared by both module writers: block 0 pieces, the register block and the scan table.
bool WriteModuleHead(TCommandCall& call, uint16_t src, const TModuleWriteArgs& a, StepCounter& steps,
                     uint8_t dataGroupByte) {
    const cfg::TScreen& screen = a.tx.GetScreen(a.screenIndex);
    const cfg::TRxc_DPARA& d = screen.DPara();
    const TModuleGeometry g = ReadModuleGeometry(a.scan);
    const TRefreshKind kind = RefreshKindOf(a.tx.Rxc_HighRefresh);
    // Any set other than high refresh gives false here, including the unknown one. That is why the
    // pieces that depend on hr are also guarded by known below.
    const bool hr = kind == TRefreshKind::HighRefresh;

    steps.Step(1);
    if (!WriteNamedBlock(call, src, kAddrIdentityPiece,
                         IdentityPiece(screen, g, {a.writeOnce, true, dataGroupByte}), "MPARA"))
        return false;
    steps.Step(2);
    if (!WriteMemoryBlock(call, src, kAddrConfOptionPiece,
                          ConfOptionPiece(g, a.varLength, a.tx.Rxc_HighRefresh)))
        return false;
    // A set that is neither normal nor high refresh has no gamma, timing and afterglow pieces.
    const bool known = kind != TRefreshKind::Other;
    if (known && !WriteMemoryBlock(call, src, kAddrDpara1, GammaModePiece(d, hr))) return false;
    // Steps advance even when a piece is skipped, so the numbering and the total stay the same for
    // every refresh kind.
    steps.Step(3);
    if (known && !WriteMemoryBlock(call, src, kAddrDpara2, TimingBytes(d, hr))) return false;
    steps.Step(4);
    if (known && !WriteMemoryBlock(call, src, kAddrDpara4, AfterglowBytes(d, FrameRateOf(a.tx))))
        return false;
    steps.Step(5);
    if (!WritePwmBlock(call, src, d, a.scan)) return false;
    steps.Step(6);
    return WriteScanYQTable(call, src, false, static_cast<int>(g.foldNum), static_cast<int>(g.rowsPerChn),
                            static_cast<int>(g.width), a.varLength, a.scan);
}

}  // namespace

bool WriteModuleParameters(TCommandCall& call, uint16_t src, const TModuleWriteArgs& a) {
    const cfg::TRxc_DPARA& d = a.tx.GetScreen(a.screenIndex).DPara();
    // Without a save the total is 11. With one it runs from 17, when no other block was written
    // before, to 22, when all were.
    StepCounter steps(call, a.showProgress, kModuleSteps + (a.save ? ModuleSaveCount(a.written) : 0));
    if (!WriteModuleHead(call, src, a, steps, d.DataGroup)) return false;
    steps.Step(7);
    if (!WriteRSTable(call, src, a.tx.Rxc_HighRefresh, false, d)) return false;
    steps.Step(8);
    if (!WriteRowOrder(call, src, a.tx.Rxc_HighRefresh, false, d)) return false;
    steps.Step(9);
    if (!WriteETable(call, src, a.scan)) return false;
    steps.Step(10);
    if (!WriteHighRefreshPara(call, src, d)) return false;
    steps.Step(11);
    // The flags have to be set before the save, since the selection of blocks to save is taken
    // from this same object.
    a.written.Set({Flag_MPARA, Flag_DPARA, Flag_STable, Flag_ETable, Flag_RSTable, Flag_RowOrder});
    if (!a.save) return true;
    // Progress of the save continues after step 11, towards the total fixed at the start.
    return SaveBlocksToFlash(call, src, a.written.SaveSelection(false), true, kModuleSteps, steps.Total());
}

bool WriteModuleParametersSilan(TCommandCall& call, uint16_t src, const TModuleWriteArgs& a) {
    const cfg::TRxc_DPARA& d = a.tx.GetScreen(a.screenIndex).DPara();
    // An empty result means the files could not be loaded. Returning here, ahead of the step
    // counter, leaves the card and the progress display untouched.
    const auto blocks = LoadSilanBlocksReported(call, a.configFolder, d);
    if (!blocks) return false;
    // The save adds the four Silan blocks to the shared count, so the total is 15 without a save
    // and between 25 and 30 with one.
    StepCounter steps(call, a.showProgress,
                      kSilanModuleSteps + (a.save ? kSilanBlocks + ModuleSaveCount(a.written) : 0));
    // The data group byte is sent as 0 for these chips, where the standard writer passes
    // DataGroup.
    if (!WriteModuleHead(call, src, a, steps, 0)) return false;
    steps.Step(7);
    if (!WriteRSTableSilan(call, src, false, *blocks)) return false;
    steps.Step(8);
    if (!WriteRowOrderSilan(call, src, false, *blocks)) return false;
    steps.Step(9);
    if (!WriteETable(call, src, a.scan)) return false;
    steps.Step(10);
    if (!WriteHighRefreshPara(call, src, d)) return false;
    steps.Step(11);
    if (!WriteSilanPm(call, src, *blocks)) return false;
    steps.Step(12);
    if (!WriteSilanDm0(call, src, *blocks)) return false;
    steps.Step(13);
    if (!WriteSilanDm1(call, src, *blocks)) return false;
    steps.Step(14);
    if (!WriteSilanDm2(call, src, *blocks)) return false;
    steps.Step(15);
    a.written.Set({Flag_MPARA, Flag_DPARA, Flag_STable, Flag_ETable, Flag_RSTable, Flag_RowOrder});
    if (!a.save) return true;
    return SaveBlocksToFlash(call, src, a.written.SaveSelection(true), true, kSilanModuleSteps,
                             steps.Total());
}

bool WriteAllRxcParameters(TCommandCall& call, uint16_t src, const TModuleWriteArgs& a,
                           const TCardWriteArgs& c, uint32_t& done, uint32_t total) {
    cfg::TScreen& screen = a.tx.GetScreen(a.screenIndex);
    const cfg::TRxc_DPARA& d = screen.DPara();
    const TModuleGeometry g = ReadModuleGeometry(a.scan);
    const TRefreshKind kind = RefreshKindOf(a.tx.Rxc_HighRefresh);
    const bool hr = kind == TRefreshKind::HighRefresh;
    const bool known = kind != TRefreshKind::Other;
    // Raises the caller's counter before reporting it, so the first step shows as 1 and a count
    // that is already running is carried on.
    auto step = [&] { call.guard.ReportProgress(a.showProgress, ++done, total, call.wnd, call.status); };
    // The screen's extent along its route first: measuring the card loads may raise the shift clock
    // of the display parameters, and every block below must be built from the same parameters.
    const bool horizontal = screen.RouteSeq == 0 || screen.RouteSeq == 1;
    const bool vertical = screen.RouteSeq == 2 || screen.RouteSeq == 3;
    // Routes 0 and 1 measure the width, 2 and 3 the height, and any other route gives 0. The
    // result is kept for the position block sent at step 17.
    const auto maxExtent = static_cast<uint16_t>(horizontal ? screen.GetMaxWidth()
                                                 : vertical ? screen.GetMaxHeight()
                                                            : 0);

    step();  // 1
    // Unlike the shared head, this write leaves out the Scan_Mode bit and sends a data group byte
    // of 0. Both differences matter if the sequence is ever merged with WriteModuleHead.
    if (!WriteNamedBlock(call, src, kAddrIdentityPiece, IdentityPiece(screen, g, {a.writeOnce, false, 0}),
                         "MPARA"))
        return false;
    step();  // 2
    if (!WriteMemoryBlock(call, src, kAddrConfOptionPiece,
                          ConfOptionPiece(g, a.varLength, a.tx.Rxc_HighRefresh)))
        return false;
    if (known && !WriteMemoryBlock(call, src, kAddrDpara1, GammaModePiece(d, hr))) return false;
    step();  // 3
    if (known && !WriteMemoryBlock(call, src, kAddrDpara2, TimingBytes(d, hr))) return false;
    step();  // 4
    if (known && !WriteMemoryBlock(call, src, kAddrDpara4, AfterglowBytes(d, FrameRateOf(a.tx))))
        return false;
    step();  // 5
    if (!WritePwmBlock(call, src, d, a.scan)) return false;
    step();  // 6
    if (!WriteScanYQTable(call, src, false, static_cast<int>(g.foldNum), static_cast<int>(g.rowsPerChn),
                          static_cast<int>(g.width), a.varLength, a.scan))
        return false;
    step();  // 7
    if (!WriteRSTable(call, src, a.tx.Rxc_HighRefresh, false, d)) return false;
    step();  // 8
    if (!WriteRowOrder(call, src, a.tx.Rxc_HighRefresh, false, d)) return false;
    step();  // 9
    if (!WriteETable(call, src, a.scan)) return false;
    step();  // 10
    // Only builds the tables, so step 10 is counted without a send. ClassicGamma has released the
    // catalog lock again by the time the next block goes out.
    const auto rgb = BuildCardGammaTables(d, a.tx.Rxc_HighRefresh, ClassicGamma(screen));
    step();  // 11
    // The tables are handed over in reverse index order, 2, 1, 0, so a change to the array's order
    // has to be followed here.
    if (!WriteGammaTables(call, src, rgb[2], rgb[1], rgb[0], true, true, true)) return false;
    if (!WriteDparaBlocks(call, src, a.tx.Rxc_HighRefresh, FrameRateOf(a.tx), d)) return false;
    step();  // 12, no write of its own
    step();  // 13
    if (!WriteNoSignalByte(call, src, NoSignalByte(d, kind))) return false;
    step();  // 14
    if (!WriteHighRefreshPara(call, src, d)) return false;
    step();  // 15
    // The brightness is optional, but its step is counted either way to keep the sequence at 20.
    if (c.writeBright && !WriteBrightBlock(call, src, 0, c.brightness)) return false;
    step();  // 16
    TSparaValues spara;
    spara.flagA = c.deviceIndex;
    spara.flagB = c.portIndex;
    spara.wordC = static_cast<uint16_t>(a.screenIndex);
    spara.realOrd = static_cast<uint16_t>(c.card.RealOrd);
    // Positions are relative to the sending area: a card at X 640 with an origin of 512 is sent as
    // 128. The card must not lie before the origin, because a negative difference would wrap to a
    // large 16-bit number.
    spara.offsetX = static_cast<uint16_t>(c.card.X - c.originX);
    spara.offsetY = static_cast<uint16_t>(c.card.Y - c.originY);
    spara.width = static_cast<uint16_t>(c.card.Width);
    spara.height = static_cast<uint16_t>(c.card.Height);
    spara.maxExtent = maxExtent;
    if (!WriteSparaBlock(call, src, spara)) return false;
    step();  // 17
    if (!WriteChMux(call, src, c.card.Rxc_ChMux())) return false;
    step();  // 18
    if (!WriteDataOffsetTable(call, src, c.card.Data_Offset_Ch, c.card.Data_Offset)) return false;
    step();  // 19
    // This is the card's own size along the route, while maxExtent above covers the whole screen.
    const auto extent = static_cast<uint16_t>(horizontal ? c.card.Width : vertical ? c.card.Height : 0);
    if (!WriteDoors(call, src, screen, extent, c.card)) return false;
    step();  // 20
    a.written.SetAll();
    if (!a.save) return true;
    // The first 11 entries are selected, which matches the 11 steps added to done below. The last
    // four stay false.
    std::array<bool, 15> all{};
    for (std::size_t i = 0; i < 11; ++i)
        all[i] = true;
    const bool saved = SaveBlocksToFlash(call, src, all, a.showProgress, done, total);
    // Added whether or not the save succeeded, because the save received the count before it. A
    // count that began at 0 ends at 31.
    done += 11;
    return saved;
}

}  // namespace kav::link
