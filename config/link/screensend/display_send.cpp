/*
 * Sends a screen's display settings, or its gamma tables alone, to the receiving cards of that
 * screen. Control descends three levels: the send functions check the request and walk the ports,
 * a port function picks addresses and waiting times through the shared WritePort, and a card
 * function writes the blocks in a fixed order. A display write first reads the running scan count
 * from a card, because the RS tables must be rebuilt for it before they go out. Blocks that were
 * written are recorded in args.written, which also decides what a flash save covers. The first
 * failing step ends the send.
 */
#include "config/link/screensend/display_send.h"

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "config/link/cardblocks/card_gamma.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/cardblocks/silan_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/version_reads.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/numbers.h"
#include "config/model/tables/rs_table.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kDisplaySteps = 10;
constexpr uint32_t kSilanDisplaySteps = 18;
constexpr uint32_t kModeByteAddress = 41;
constexpr uint32_t kScanByteAddress = 2;
// Used when the scan count cannot be read: ReadCardModeBytes then leaves its scan output as the
// caller set it, so the tables are built for 16.
constexpr uint8_t kDefaultScan = 16;
// Bits 0-3 of control register 1.
constexpr std::array<bool, 6> kDisplayControlBits = {true, true, true, true, false, false};

bool ClassicGamma(const cfg::TScreen& screen) {
    auto& catalogs = cfg::LibraryCatalogs();
    // The lock stays held until the attribute has been read, because match.chip refers to an entry
    // of the shared chip list.
    std::lock_guard lock(catalogs.mutex);
    const auto match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    // A chip that is not in the catalog counts as not classic; the pointer is tested before its
    // attribute is read.
    return match.chip && cfg::ReadXmlIntAttr(match.chip, "Classic_Gamma", 0) == 1;
}

// Picks the byte by display mode: NoSignal_HR for mode 1, NoSignal for mode 0, and 0 for any other
// mode value.
uint8_t NoSignalByte(const cfg::TRxc_DPARA& d, uint8_t rxcHighRefresh) {
    if (rxcHighRefresh == 1) return d.NoSignal_HR;
    return rxcHighRefresh == 0 ? d.NoSignal : 0;
}

// Takes the value of the first entry only. The count is tested first so that GetTxc(0) is not
// called on an empty list, which gives 0.
uint32_t FrameRate(const cfg::TTx& tx) {
    return tx.TxcCount() > 0 ? tx.GetTxc(0).DVI_Frame : 0;
}

// Runs the steps in order, each preceded by its progress report; the first failing one ends them.
bool RunSteps(TCommandCall& call, bool show, uint32_t total,
              std::initializer_list<std::function<bool()>> steps) {
    uint32_t n = 0;
    for (const auto& step : steps) {
        // The counter is raised before the step runs, so the first report shows 1 and a failing
        // step is the last one reported.
        call.guard.ReportProgress(show, ++n, total, call.wnd, call.status);
        if (!step()) return false;
    }
    return true;
}

// Closes a card write once its steps have succeeded. The flags are set before SaveSelection is
// asked, so the blocks just written are part of the save; without a save they stay recorded for a
// later one. `done` is the number of steps already reported, from which the save goes on counting.
bool FinishCardWrite(TCommandCall& call, const TScreenSendArgs& args, uint16_t src, bool silan, uint32_t done,
                     uint32_t total) {
    args.written.Set(
        {Flag_MPARA, Flag_DPARA, Flag_USER, Flag_GAM_R, Flag_GAM_G, Flag_GAM_B, Flag_RSTable, Flag_RowOrder});
    if (!args.save) return true;
    return SaveBlocksToFlash(call, src, args.written.SaveSelection(silan), true, done, total);
}

// Works out how many blocks the save will add to the progress total, which is needed before the
// first write. It sets the same eight flags as FinishCardWrite, but on a snapshot, so nothing is
// recorded as written too early. With one other flag already set the result is 9, or 13 for Silan.
// The two flag lists must be kept alike.
uint32_t SaveCount(const TScreenSendArgs& args, bool silan) {
    if (!args.save) return 0;
    TBlockFlags flags = args.written.Snapshot();
    for (TBlockFlag f :
         {Flag_MPARA, Flag_DPARA, Flag_USER, Flag_GAM_R, Flag_GAM_G, Flag_GAM_B, Flag_RSTable, Flag_RowOrder})
        flags[f] = true;
    return static_cast<uint32_t>(CountTrueFlags(flags)) + (silan ? 4 : 0);
}

// Reads the scan count (memory 2) and mode byte (memory 41) of the addressed card.
bool ReadCardModeBytes(TCommandCall& call, uint16_t src, uint8_t& byte41, uint8_t& scan,
                       const std::string& text) {
    PostStatusText(call, text + win::_(",please wait ..."));
    std::vector<uint8_t> data;
    // A failed scan read is reported but does not end the function: `scan` keeps the caller's
    // value and the mode byte is still read.
    if (ReadMemory(call, src, kScanByteAddress, 1, data) && data.size() == 1) {
        // The top bit is not part of the count: a byte of 0x90 gives 16.
        scan = data[0] & 0x7F;
    } else {
        PostStatusText(call, text + win::_(" failed!"));
    }
    // Emptied so that the size test below judges only the second read.
    data.clear();
    // Unlike the scan count, the mode byte has no fallback: without exactly one byte the whole
    // preparation fails.
    if (!ReadMemory(call, src, kModeByteAddress, 1, data) || data.size() != 1) {
        PostStatusText(call, text + win::_(" failed!"));
        return false;
    }
    byte41 = data[0];
    return true;
}

// The RS table and row order rebuilt for the scan count the card runs.
bool RebuildRSTables(const TScreenSendArgs& args, uint8_t scan) {
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    try {
        // The high-refresh mode has its own table builder; any mode value other than 1 takes the
        // normal one.
        if (args.tx.Rxc_HighRefresh == 1) {
            cfg::BuildRSTableHR(args.tx, args.screenIndex, scan, screen.DPara(), args.scan, true);
        } else {
            cfg::BuildRSTable(args.tx, args.screenIndex, scan, screen.DPara(), args.scan, true);
        }
    } catch (const std::out_of_range&) {
        return false;  // a table of more rows than a card holds is not sent
    }
    return true;
}

// The order matters: the rebuild needs the scan count that the read delivers, and it is skipped
// when the read fails, so the existing tables are then left alone.
bool ReadModeAndRebuild(TCommandCall& call, const TScreenSendArgs& args, uint16_t src,
                        const std::string& text) {
    uint8_t byte41 = 0;
    uint8_t scan = kDefaultScan;
    return ReadCardModeBytes(call, src, byte41, scan, text) && RebuildRSTables(args, scan);
}

// White balance above 100 % would overflow the gamma tables: refused before anything is sent.
bool WhiteBalanceInRange(TCommandCall& call, const cfg::TRxc_DPARA& d) {
    // Exactly 100 is still accepted, 101 is not. The gamma send does not come through here; it
    // replaces such values by GammaWhiteBalance instead.
    if (d.WhiteBlance_R <= 100 && d.WhiteBlance_G <= 100 && d.WhiteBlance_B <= 100) return true;
    ReportMessage(call, win::_("The white balance must lie between 0 and 100."));
    return false;
}

using TCardWrite = std::function<bool(TCommandCall&, uint16_t expectedSrc, bool showSteps)>;

// The port level both writes share: with one screen the port at once (after `prepareOne`), else card
// by card (after `prepareEach`); the display write ends with the control write.
bool WritePort(
    TCommandCall& call, const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port,
    const std::function<bool(uint16_t lastCard, uint16_t& destination, uint32_t& wait)>& prepareOne,
    const std::function<bool(uint16_t first)>& prepareEach, const TCardWrite& write, bool controlWrite) {
    const TPlaceTexts place = PlaceTexts(call.link, args.screenIndex, port);
    const std::string text = ScreenPortText(args.stepText, place);
    // The card whose reply is awaited after a broadcast. With a start address of 100 and 4 cards
    // it is 103.
    const auto lastCard = static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
    // With a single screen the whole port can be addressed at once. With several, the port may
    // also carry cards of other screens, which must not receive this screen's data, so its own
    // cards are addressed one by one.
    if (args.tx.ScreenCount() == 1) {
        // Destination and wait start as the plain port broadcast; prepareOne may replace both, as
        // the display write does, or leave them, as the gamma write does.
        uint16_t destination = static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort);
        uint32_t wait = port.RxcCount * kCardWriteWaitMs;
        if (!prepareOne(lastCard, destination, wait)) {
            ReportFailed(call, text);
            return false;
        }
        // Set only after prepareOne, which may have pointed the packet at a single card and
        // shortened the wait for its own reads.
        call.packet.SetDst_addr(destination);
        call.link.nReadWaitTimeOut = wait;
        PostStatusText(call, text + win::_(",please wait ..."));
        // The control write is reached only when the blocks went out successfully, and it uses the
        // same destination and wait.
        if (!write(call, lastCard, true) ||
            (controlWrite && !SetControlBits(call, lastCard, kDisplayControlBits))) {
            ReportFailed(call, text);
            return false;
        }
        return true;
    }
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    const TScreenPortStart start = ScreenPortStart(args.screenIndex, static_cast<int>(port.TxcOrd),
                                                   static_cast<int>(port.PortOrd), args.tx, call.link);
    const uint32_t count =
        CountPortRxcs(static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd), screen);
    // Runs once for the screen's part of the port and is given only its first card, so what it
    // reads there serves all the cards written below.
    if (!prepareEach(start.address)) {
        ReportFailed(call, text);
        return false;
    }
    // n counts from 1 for the texts, addresses from the start. With start address 5, 3 cards and
    // 10 cards before them, addresses 5, 6 and 7 appear as cards 11, 12 and 13.
    for (uint32_t n = 1; n <= count; ++n) {
        const std::string cardText =
            ScreenCardText(args.stepText, place, static_cast<int>(start.cardsBefore + n));
        const auto address = static_cast<uint16_t>(start.address + n - 1);
        PostStatusText(call, cardText + win::_(",please wait ..."));
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        // Each card answers for itself here, so the expected source is the address just set. Step
        // progress is off.
        if (!write(call, address, false)) {
            ReportFailed(call, cardText);
            return false;
        }
    }
    if (!controlWrite) return true;
    // After the last card a single control write goes to the whole port, not just this screen's
    // cards. The reply is therefore expected from the port's last card, and the wait covers every
    // card of the port.
    call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort));
    call.link.nReadWaitTimeOut = port.RxcCount * kCardWriteWaitMs;
    if (!SetControlBits(call, lastCard, kDisplayControlBits)) {
        ReportFailed(call, text);
        return false;
    }
    return true;
}

}  // namespace

// Writes all display blocks to whatever destination and wait the caller has put in the call. The
// RS tables must already match the card's scan count, which the port level sees to. Silan chips
// take a separate route with blocks loaded from the configuration folder.
bool WriteRxcDisplayParams(TCommandCall& call, const TScreenSendArgs& args, uint16_t src, bool show) {
    const cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    const cfg::TRxc_DPARA& d = screen.DPara();
    const uint8_t hr = args.tx.Rxc_HighRefresh;
    const auto rgb = BuildCardGammaTables(d, hr, ClassicGamma(screen));
    if (d.Silan == 1) {
        const uint32_t total = kSilanDisplaySteps + SaveCount(args, true);
        // Loaded before the first write, so a failed load leaves the card untouched.
        const auto blocks = LoadSilanBlocksReported(call, args.configFolder, d);
        if (!blocks) return false;
        // The last step writes nothing; it only moves the progress count to 12, from which the
        // save continues.
        const bool ok =
            RunSteps(call, show, total,
                     {[&] { return WriteDparaBlocks(call, src, hr, FrameRate(args.tx), d); },
                      [&] { return WritePwmBlock(call, src, d, args.scan); },
                      [&] { return WriteRSTableSilan(call, src, false, *blocks); },
                      [&] { return WriteRowOrderSilan(call, src, false, *blocks); },
                      [&] { return WriteSilanPm(call, src, *blocks); },
                      [&] { return WriteSilanDm0(call, src, *blocks); },
                      [&] { return WriteSilanDm1(call, src, *blocks); },
                      [&] { return WriteSilanDm2(call, src, *blocks); },
                      [&] { return WriteSilanGamma(call, src, *blocks); },
                      [&] { return WriteNoSignalByte(call, src, NoSignalByte(d, hr), "NoSignal_Silan"); },
                      [&] { return WriteHighRefreshPara(call, src, d); }, [] { return true; }});
        return ok && FinishCardWrite(call, args, src, true, 12, total);
    }
    const uint32_t total = kDisplaySteps + SaveCount(args, false);
    // WriteGammaTables is given the tables in reverse, index 2 first and index 0 last, and
    // WriteRxcGamma does the same; keep the two alike. The empty last step brings the count to 8
    // for the save.
    const bool ok =
        RunSteps(call, show, total,
                 {[&] { return WriteDparaBlocks(call, src, hr, FrameRate(args.tx), d); },
                  [&] { return WritePwmBlock(call, src, d, args.scan); },
                  [&] { return WriteRSTable(call, src, hr, false, d); },
                  [&] { return WriteRowOrder(call, src, hr, false, d); },
                  [&] { return WriteGammaTables(call, src, rgb[2], rgb[1], rgb[0], true, true, true); },
                  [&] { return WriteNoSignalByte(call, src, NoSignalByte(d, hr)); },
                  [&] { return WriteHighRefreshPara(call, src, d); }, [] { return true; }});
    return ok && FinishCardWrite(call, args, src, false, 8, total);
}

// Supplies WritePort with the two preparations of the display write. Both read the scan count from
// one card and rebuild the tables before any block goes out, and the control write is asked for at
// the end.
bool WriteScreenDisplayParams(TCommandCall& call, const TControllerLookup& catalog,
                              const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port) {
    const std::string text = ScreenPortText(args.stepText, PlaceTexts(call.link, args.screenIndex, port));
    const auto prepareOne = [&](uint16_t, uint16_t& destination, uint32_t& wait) {
        // Reads must go to one card, so the port's first card is addressed with the single-card
        // wait until the broadcast settings are known.
        call.packet.SetDst_addr(port.StartAddr);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        if (!ReadModeAndRebuild(call, args, port.StartAddr, text)) return false;
        TPortTypeCheck check;
        if (!CheckPortRxcTypes(call, catalog, port, false, false, check)) return false;
        // The fast broadcast is chosen only when all cards are of series 2 and of the same type;
        // one older or different card is enough for the ordinary one. The same flag sets both
        // address and wait, so the two always match.
        const int fast = check.allSeries2 && check.sameType ? 1 : 0;
        destination = static_cast<uint16_t>(port.StartAddr + cfg::GetRxcBroadcastAddr(fast));
        wait = static_cast<uint32_t>(cfg::CalcReadTimeout(fast, kCardWriteWaitMs, port.RxcCount));
        return true;
    };
    // With several screens the first card of this screen's stretch is asked, not the first of the
    // port, because other screens' cards may come before it.
    const auto prepareEach = [&](uint16_t first) {
        call.packet.SetDst_addr(first);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        return ReadModeAndRebuild(call, args, first, text);
    };
    return WritePort(
        call, args, port, prepareOne, prepareEach,
        [&](TCommandCall& c, uint16_t src, bool show) { return WriteRxcDisplayParams(c, args, src, show); },
        true);
}

// Checks everything that can refuse the send before any display block is written: first the index,
// since GetScreen depends on it, then the white balance, then the display mode of the cards.
bool SendDisplayParams(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args) {
    if (args.screenIndex < 0 || args.screenIndex >= args.tx.ScreenCount()) return false;
    if (!WhiteBalanceInRange(call, args.tx.GetScreen(args.screenIndex).DPara())) return false;
    // Cards whose firmware runs the other display mode than the configuration's get nothing: the
    // configuration has been switched to their mode and its pages are to be set again first.
    call.packet.SetSrc_addr(kPcAddress);
    bool switched = false;
    if (!ReadRxcVersions(call, catalog, args.stepText, false, false, false, args.tx, switched)) return false;
    // A mode switch returns true although no display block was sent. The caller has to look at
    // SendResult to tell this from a completed send.
    if (switched) {
        call.link.SendResult = cfg::SeRxcVersionHighRefreshUnCompatbile;
        return true;
    }
    TScreenWalkOptions options;
    options.stepText = args.stepText;
    options.reportEachDevice = false;
    return WalkScreenPorts(call, catalog, args.tx, args.screenIndex, options,
                           [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, uint16_t) {
                               return WriteScreenDisplayParams(c, catalog, args, port);
                           });
}

// Low values are not raised to the lower limit: 50 stays 50, but 49 becomes 100, just as 120 does.
uint8_t GammaWhiteBalance(uint8_t percent) {
    return percent >= 50 && percent <= 100 ? percent : 100;
}

std::array<cfg::TGAM_TABLE, 3> GammaWriteTables(const cfg::TRxc_DPARA& d, uint8_t rxcHighRefresh,
                                                bool classic) {
    // The replacement is done on a copy, so the configured percentages stay as the user set them.
    cfg::TRxc_DPARA clamped;
    clamped.Assign(d);
    clamped.WhiteBlance_R = GammaWhiteBalance(d.WhiteBlance_R);
    clamped.WhiteBlance_G = GammaWhiteBalance(d.WhiteBlance_G);
    clamped.WhiteBlance_B = GammaWhiteBalance(d.WhiteBlance_B);
    return BuildCardGammaTables(clamped, rxcHighRefresh, classic);
}

// Writes only the gamma tables to the current destination. It has no steps to count, so the
// progress goes to 100 percent before the write begins.
bool WriteRxcGamma(TCommandCall& call, const TScreenSendArgs& args, uint16_t src, bool) {
    const cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    const auto rgb = GammaWriteTables(screen.DPara(), args.tx.Rxc_HighRefresh, ClassicGamma(screen));
    call.status.nPercentValue = 100;
    call.guard.PostStatus(call.wnd, call.status);
    if (!WriteGammaTables(call, src, rgb[2], rgb[1], rgb[0], true, true, true)) return false;
    // Marked only after all three tables were accepted, and before the save, whose selection is
    // taken from this record and may include blocks from earlier writes.
    args.written.Set({Flag_GAM_R, Flag_GAM_G, Flag_GAM_B});
    if (!args.save) return true;
    return SaveBlocksToFlash(call, src, args.written.SaveSelection(false), true, 0, 1);
}

// Gamma does not depend on the card's scan count, so both preparations do nothing, the default
// port broadcast is kept and no control write follows.
bool WriteScreenGamma(TCommandCall& call, const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port) {
    return WritePort(
        call, args, port, [](uint16_t, uint16_t&, uint32_t&) { return true; }, [](uint16_t) { return true; },
        [&](TCommandCall& c, uint16_t src, bool show) { return WriteRxcGamma(c, args, src, show); }, false);
}

// Needs neither the white-balance check nor the display-mode check of SendDisplayParams:
// out-of-range percentages are replaced when the tables are built.
bool SendGamma(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args) {
    if (args.screenIndex < 0 || args.screenIndex >= args.tx.ScreenCount()) return false;
    TScreenWalkOptions options;
    options.stepText = args.stepText;
    options.reportEachDevice = false;
    return WalkScreenPorts(call, catalog, args.tx, args.screenIndex, options,
                           [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, uint16_t) {
                               return WriteScreenGamma(c, args, port);
                           });
}

}  // namespace kav::link
