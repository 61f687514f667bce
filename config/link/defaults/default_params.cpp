/*
 * Puts receiving cards back to default parameters. SendDefaultParameters does so for the ports of
 * one screen, SmartScanResetDefaults for a single port it finds by itself, and both hand each port
 * to ApplyDefaultParameters. That first moves the cards to firmware location 0, then derives
 * defaults from the function code found, and writes them through WriteFullRxcParameters. The
 * call's packet destination and read timeout are shared state and must be set before each group of
 * writes. A card that needs a power cycle stops the work before anything is written.
 */
#include "config/link/defaults/default_params.h"

#include <mutex>

#include "config/link/cardblocks/card_gamma.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/defaults/default_block.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/card_version_reader.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/version_reads.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/json_readers.h"
#include "config/model/common/numbers.h"
#include "config/model/screen/display_timing.h"
#include "config/model/tables/rs_table.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
// The wait after the last restart is this base plus a share for each card: 100 cards give 100 x 50
// + 10000 = 15000 ms.
constexpr uint32_t kRestartWaitBaseMs = 10000;
constexpr uint32_t kRestartWaitPerCardMs = 50;
constexpr uint32_t kDefaultFrameRate = 60;
constexpr uint8_t kFullBrightness = 255;
// The module block fills addresses 0 to 50, and these twelve zeros fill 52 to 63; address 51 is
// left alone.
constexpr uint32_t kZeroPieceAddress = 52;
constexpr std::size_t kZeroPieceSize = 12;
constexpr std::array<bool, 6> kAllControlBits = {true, true, true, true, true, true};
constexpr const char* kRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

// The chip of the scan description's identity in the library's chip catalog.
struct TChipLook {
    // A value of 1 sets the top bit of the module block's first byte.
    int writeOnce = 0;
    bool classic = false;
};

TChipLook LookChip(const cfg::ScanJson& scan) {
    const cfg::ScanJson& m = cfg::ModuleParameters(scan);
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the attributes are read, because the match refers to a node inside the shared
    // catalog.
    std::lock_guard lock(catalogs.mutex);
    const auto match =
        cfg::FindChipType(catalogs.chips.list, cfg::ReadJsonInt(m, "Chip_ID", 0),
                          cfg::ReadJsonInt(m, "Reserved0", 0), cfg::ReadJsonInt(m, "Chip_ID_Ord", 0));
    return {static_cast<int>(cfg::ReadXmlIntAttr(match.chip, "Write_Once", 0)),
            cfg::ReadXmlIntAttr(match.chip, "Classic_Gamma", 0) == 1};
}

// Runs the steps in order and stops at the first failure; what earlier steps wrote stays. `done`
// belongs to the caller and is raised before a step runs, so progress names the step about to
// start and carries on over several calls.
bool RunSteps(TCommandCall& call, bool show, uint32_t total, uint32_t& done,
              std::initializer_list<std::function<bool()>> steps) {
    for (const auto& step : steps) {
        call.guard.ReportProgress(show, ++done, total, call.wnd, call.status);
        if (!step()) return false;
    }
    return true;
}

// The defaults for the chip whose firmware carries `functionCode`: a scan description and display
// parameters, kept in `screen` (a working screen of the configuration's shape).
void PrepareDefaults(const TDefaultsRun& run, uint16_t functionCode, bool versionBit, cfg::ScanJson& scan,
                     cfg::TScreen& screen) {
    auto& catalogs = cfg::LibraryCatalogs();
    cfg::TChipByFunctionCode chip;
    {
        // The lock covers only the lookup and is let go while the scan description is built. It is
        // taken again below, because `chip.chip` still refers to a node of the catalog.
        std::lock_guard lock(catalogs.mutex);
        chip = cfg::FindChipByFunctionCode(catalogs.chips.list, functionCode);
    }
    scan = BuildDefaultScanJson(versionBit, run.portWide, run.defaultScan, chip.RouteSeq, chip.ModuleType);
    // A reference into `scan`, so the chip identity set here travels with the description.
    // LookChip later finds the chip by these same three keys, with the sub-ID under "Reserved0".
    cfg::ScanJson& m = scan["MPARA"][0];
    m["Chip_ID"] = chip.Chip_ID;
    m["Reserved0"] = chip.Chip_ID_Sub;
    m["Chip_ID_Ord"] = chip.Chip_ID_Ord;
    screen.Chip_ID = chip.Chip_ID;
    screen.Chip_ID_Sub = chip.Chip_ID_Sub;
    screen.Chip_ID_Ord = chip.Chip_ID_Ord;
    screen.ModuleType = chip.ModuleType;
    screen.RouteSeq = chip.RouteSeq;
    screen.Scan = run.defaultScan;
    {
        std::lock_guard lock(catalogs.mutex);
        MakeDefaultDpara(chip.chip, run.portWide, run.tx.Rxc_HighRefresh, screen);
    }
    cfg::TRxc_DPARA& d = screen.DPara();
    // If BuildRSTable throws, the OE_Min calculation after it is skipped too, so that value also
    // stays as MakeDefaultDpara left it.
    try {
        if (run.tx.Rxc_HighRefresh == 1) {
            cfg::BuildRSTableHR(run.tx, run.screenIndex, run.defaultScan, d, scan, false);
        } else {
            cfg::BuildRSTable(run.tx, run.screenIndex, run.defaultScan, d, scan, false);
            d.OE_Min = static_cast<uint16_t>(
                cfg::CalcOEMin(run.spara.width, d.OE_Min_Mode, cfg::ReadJsonInt(m, "Fold_Num", 1), d).oeMin);
        }
    } catch (const std::out_of_range&) {
        // A scan of more rows than the tables hold keeps the tables of a fresh set.
    }
}

std::string PortText(const TCommunication& link, const TDefaultsRun& run, const cfg::tag_PortCardInfo& port) {
    return ScreenPortText(run.stepText, PlaceTexts(link, run.screenIndex, port));
}

}  // namespace

// Writes to whatever destination the packet holds; the caller sets it first. `src` is one card:
// the port's last card when the destination is a broadcast, otherwise the addressed card itself. A
// false result can leave the card with some blocks new and others old, as nothing is rolled back.
bool WriteFullRxcParameters(TCommandCall& call, uint16_t src, const TFullWriteArgs& a) {
    const TChipLook chip = LookChip(a.scan);
    const cfg::ScanJson& m = cfg::ModuleParameters(a.scan);
    const uint8_t hr = a.tx.Rxc_HighRefresh;
    const uint32_t total = (a.full ? 13u : 11u) + (a.save ? 11u : 0u);
    // Shared by all the RunSteps calls below and by the flash save, so the progress runs through
    // without starting again.
    uint32_t done = 0;
    const auto block = DefaultModuleBlock(a.scan, chip.writeOnce, a.routeSeq, a.versionBit, hr);
    // The same gamma table for all three colours: the white balance is not applied to defaults.
    cfg::TRxc_DPARA neutral;
    // Works on a copy, so the white balance in the caller's parameters stays and is still what the
    // other blocks are written from.
    neutral.Assign(a.dpara);
    neutral.WhiteBlance_R = neutral.WhiteBlance_G = neutral.WhiteBlance_B = 100;
    const auto rgb = BuildCardGammaTables(neutral, hr, chip.classic);
    const std::array<uint8_t, kZeroPieceSize> zeros{};
    const cfg::TDATA_OFFSET noOffsets{};
    const bool head =
        RunSteps(call, a.showProgress, total, done,
                 {[&] {
                      // The zero piece is sent only for a full write, and only once the block
                      // itself has gone out.
                      return WriteMemoryBlock(call, src, 0, block) &&
                             (!a.full || WriteMemoryBlock(call, src, kZeroPieceAddress, zeros));
                  },
                  [&] { return WritePwmBlock(call, src, a.dpara, a.scan); },
                  [&] {
                      return WriteScanYQTable(
                          call, src, true, static_cast<int>(cfg::ReadJsonInt(m, "Fold_Num", 0)),
                          static_cast<int>(cfg::ReadJsonInt(m, "RowsPerChn", 0)),
                          static_cast<int>(cfg::ReadJsonInt(m, "M_Width", 0)), a.versionBit, a.scan);
                  },
                  [&] { return WriteRSTable(call, src, hr, false, a.dpara); },
                  [&] { return WriteRowOrder(call, src, hr, false, a.dpara); },
                  [&] { return WriteETable(call, src, a.scan); },
                  [&] { return WriteGammaTables(call, src, rgb[2], rgb[1], rgb[0], true, true, true); },
                  [&] { return WriteDparaBlocks(call, src, hr, kDefaultFrameRate, a.dpara); },
                  [&] { return WriteBrightBlock(call, src, 0, kFullBrightness); }});
    if (!head) return false;
    if (a.full) {
        TSparaValues values;
        values.maxExtent = a.spara.maxExtent;
        values.height = a.spara.height;
        values.width = a.spara.width;
        // The size values come from the run, but this word carries the index of the screen.
        values.wordC = static_cast<uint16_t>(a.screenIndex);
        if (!RunSteps(call, a.showProgress, total, done,
                      {[&] { return WriteSparaBlock(call, src, values); },
                       [&] { return WriteDataOffsetTable(call, src, false, noOffsets); }}))
            return false;
    }
    if (!RunSteps(call, a.showProgress, total, done,
                  {[&] { return WriteHighRefreshPara(call, src, a.dpara); }}))
        return false;
    // Without a save the values are written but SaveBlocksToFlash is not called.
    if (!a.save) return true;
    std::array<bool, 15> all{};
    // Sets the first 11 of the 15 flags, matching the 11 steps a save adds to the total; the last
    // four stay false.
    std::fill(all.begin(), all.begin() + 11, true);
    return SaveBlocksToFlash(call, src, all, true, done, total);
}

// Works in two passes: all cards are brought to firmware location 0, then the parameters are
// written, either once to the whole port or card by card. True with `needsRepower` set means that
// no parameters were written, so callers must look at both. `lastCard` must be a real card of the
// port, since it stands for the port in the broadcast steps.
bool ApplyDefaultParameters(TCommandCall& call, const TControllerLookup& catalog, const TDefaultsRun& run,
                            const cfg::tag_PortCardInfo& port, uint16_t lastCard, uint16_t deviceAddress,
                            bool& needsRepower) {
    needsRepower = false;
    const TPlaceTexts place = PlaceTexts(call.link, run.screenIndex, port);
    const std::string portText = PortText(call.link, run, port);
    const bool portWide = run.tx.ScreenCount() == 1 || run.portWide;
    uint16_t first = port.StartAddr;
    uint32_t count = port.RxcCount;
    uint32_t cardsBefore = 0;
    // With several screens on the configuration only this screen's cards are touched. If its part
    // starts at address 4 behind four other cards and has three cards, the loops handle addresses
    // 4 to 6 and the texts call them 5 to 7.
    if (!portWide) {
        const TScreenPortStart start = ScreenPortStart(run.screenIndex, static_cast<int>(port.TxcOrd),
                                                       static_cast<int>(port.PortOrd), run.tx, call.link);
        first = start.address;
        cardsBefore = start.cardsBefore;
        count = CountPortRxcs(static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd),
                              run.tx.GetScreen(run.screenIndex));
    }
    // Used for port-wide restarts, and for the control bits in both modes.
    const auto broadcast = static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort);

    // Location 0 made the running firmware, from the last card to the first.
    bool versionBit = false;
    bool switched = false;
    // Handed to each SelectFirmwareLocation call; what it holds after the loop chooses the chip
    // whose defaults are written.
    uint16_t lastCode = 0;
    // Counts down to 1, so the unsigned counter never has to pass below zero, and a count of 0
    // skips the loop.
    for (uint32_t n = count; n >= 1; --n) {
        const auto address = static_cast<uint16_t>(first + n - 1);
        const std::string text = ScreenCardText(run.stepText, place, static_cast<int>(cardsBefore + n));
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        const TVersionReader reader = CardVersionReader(catalog, text);
        TFirmwareSwitch how;
        how.bootAddress = address;
        how.waitMs = kCardWaitMs;
        how.text = text;
        cfg::tag_ReadVersion version;
        TSwitchOutcome outcome;
        if (!SelectFirmwareLocation(call, address, reader, version, how, 0, lastCode, outcome)) {
            ReportFailed(call, text);
            return false;
        }
        versionBit = versionBit || outcome.bit0;
        // Stays set once a card has switched. Only the pass for n = 1 waits for the restart, so if
        // card 3 switched and card 1 did not, the last pass must still restart and wait.
        switched = switched || outcome.switched;
        if (!switched) continue;
        // These cards get no restart command. The loop still goes on, so that the remaining cards
        // are moved to location 0 before the user has to cut the power.
        if (version.Lattice_ECP5U != 0) {
            needsRepower = true;
            continue;
        }
        const uint16_t target = portWide ? broadcast : address;
        call.packet.SetDst_addr(target);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        const bool last = n == 1;
        // A broadcast restarts every card on the port, so the wait counts them all, not just those
        // of the screen.
        const uint32_t handled = portWide ? port.RxcCount : count;
        if (!RestartController(call, portWide ? lastCard : address, 0, false,
                               last ? handled * kRestartWaitPerCardMs + kRestartWaitBaseMs : 0, deviceAddress,
                               last, ReceiverResearch(catalog, false, true))) {
            ReportFailed(call, text);
            return false;
        }
    }
    // The cards are not yet running the chosen firmware, so writing parameters now would be too
    // early.
    if (needsRepower) return true;

    cfg::ScanJson scan;
    cfg::TScreen work;
    PrepareDefaults(run, lastCode, versionBit, scan, work);
    // Taken from the configured screen, not from the chip's RouteSeq that PrepareDefaults put into
    // the working screen.
    const uint8_t routeSeq = static_cast<uint8_t>(run.tx.GetScreen(run.screenIndex).RouteSeq);
    if (portWide) {
        TPortTypeCheck check;
        if (!CheckPortRxcTypes(call, catalog, port, false, false, check)) return false;
        // The fast mode needs every card to be of series 2 and of one type; a single exception
        // selects the normal broadcast address and timeout for the whole port.
        const int fast = check.allSeries2 && check.sameType ? 1 : 0;
        call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + cfg::GetRxcBroadcastAddr(fast)));
        call.link.nReadWaitTimeOut =
            static_cast<uint32_t>(cfg::CalcReadTimeout(fast, kCardWaitMs, port.RxcCount));
        PostStatusText(call, portText + win::_(",please wait ..."));
        // Filled by position: the fourth value turns the progress display on. The card-by-card
        // branch below passes false there and shows a text for each card instead.
        const TFullWriteArgs args{run.tx,    run.screenIndex, run.full,     true,       run.save,
                                  run.spara, routeSeq,        work.DPara(), versionBit, scan};
        if (!WriteFullRxcParameters(call, lastCard, args)) {
            ReportFailed(call, portText);
            return false;
        }
    } else {
        for (uint32_t a = 1; a <= count; ++a) {
            const std::string text = ScreenCardText(run.stepText, place, static_cast<int>(cardsBefore + a));
            const auto address = static_cast<uint16_t>(first + a - 1);
            PostStatusText(call, text + win::_(",please wait ..."));
            // Each card is both destination and `src` here, and the destination must be set anew
            // on every pass.
            call.packet.SetDst_addr(address);
            call.link.nReadWaitTimeOut = kCardWaitMs;
            const TFullWriteArgs args{run.tx,    run.screenIndex, run.full,     false,      run.save,
                                      run.spara, routeSeq,        work.DPara(), versionBit, scan};
            if (!WriteFullRxcParameters(call, address, args)) {
                ReportFailed(call, text);
                return false;
            }
        }
    }
    call.packet.SetDst_addr(broadcast);
    // The timeout grows with all cards of the port, not just the screen's: 10 cards allow 36000
    // ms.
    call.link.nReadWaitTimeOut = port.RxcCount * kCardWaitMs;
    if (!SetControlBits(call, lastCard, kAllControlBits)) {
        ReportFailed(call, portText);
        return false;
    }
    // Reached only after the writes, the flash save and the control bits have succeeded; after a
    // failure the record stays as it was.
    if (run.save) {
        run.written.ClearAll();
        PostStatusText(call, portText + win::_(" successfully!"));
    }
    return true;
}

bool SendDefaultParameters(TCommandCall& call, const TControllerLookup& catalog, const TDefaultsRun& run,
                           bool warnMixed, bool force) {
    call.packet.SetSrc_addr(kPcAddress);
    if (run.screenIndex < 0 || run.screenIndex >= run.tx.ScreenCount()) return false;
    // In other transmission modes nothing is sent and the result is still true.
    if (call.link.Tx_Mode != cfg::Nic_Mode && call.link.Tx_Mode != cfg::Sync_Mode &&
        call.link.Tx_Mode != cfg::QIV_Mode)
        return true;
    bool switched = false;
    if (!ReadRxcVersions(call, catalog, run.stepText, false, warnMixed, false, run.tx, switched))
        return false;
    // Also ends with true although no defaults were written; the reason is left only in
    // SendResult, which the caller has to read.
    if (switched && !force) {
        call.link.SendResult = cfg::SeRxcVersionHighRefreshUnCompatbile;
        return true;
    }
    bool repower = false;
    TScreenWalkOptions options;
    options.stepText = run.stepText;
    // Captures the flag by reference, so the walk sees what the ports handled so far have set;
    // `repower` must live until WalkScreenPorts returns.
    options.needsRepower = [&repower] { return repower; };
    if (run.save) options.afterDeviceSuccess = [&run] { run.written.ClearAll(); };
    return WalkScreenPorts(call, catalog, run.tx, run.screenIndex, options,
                           [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, uint16_t deviceAddress) {
                               // A separate flag per port, because ApplyDefaultParameters clears
                               // the one it is given; handing it `repower` would lose the result
                               // of an earlier port.
                               bool needs = false;
                               const bool ok = ApplyDefaultParameters(
                                   c, catalog, run, port,
                                   static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1), deviceAddress,
                                   needs);
                               repower = repower || needs;
                               return ok;
                           });
}

// Needs no screen to be chosen: it takes the first port that has cards, and handles only that one.
// On a serial link it asks the send card for its ports; on a network link it searches for the
// receiving cards directly.
bool SmartScanResetDefaults(TCommandCall& call, const TControllerLookup& catalog, cfg::TTx& tx,
                            uint8_t defaultScan, TBlockWritten& written) {
    call.packet.SetSrc_addr(kPcAddress);
    if (tx.ScreenCount() == 0) return false;
    cfg::tag_PortCardInfo port;
    const bool serial = call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode;
    if (serial) {
        call.packet.SetDst_addr(kSendDeviceAddress);
        call.packet.SetController_Class(kClassSendCard);
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, catalog, kSendDeviceAddress, true, true, 3, version,
                             win::_("Search send card")))
            return false;
        cfg::tag_TxcInfo info;
        info.Control_Type = version.Controller_Type;
        bool found = false;
        if (!ReadSendDeviceInfo(call, catalog, true, 3, found, false, true, info, 0, 0)) return false;
        const auto withCards = std::find_if(info.ary_tagPortCardInfo.begin(), info.ary_tagPortCardInfo.end(),
                                            [](const cfg::tag_PortCardInfo& p) { return p.RxcCount > 0; });
        // A port without cards must not go further, since the last card's address is worked out as
        // StartAddr + RxcCount - 1.
        if (withCards == info.ary_tagPortCardInfo.end()) return false;
        port = *withCards;
        call.packet.SetDst_addr(kSendDeviceAddress);
        call.packet.SetController_Class(kClassSendCard);
        // Undone by the opposite call after the defaults have been sent; no return may be added
        // between the two.
        SetRouteBit(call, false, true);
    } else if (call.link.Tx_Mode == cfg::Nic_Mode) {
        if (!SearchReceiverCards(call, catalog, false, false, true, port) || port.RxcCount == 0) return false;
    } else {
        return false;
    }
    // The steps above may have left the packet addressed to the send card, but the defaults go to
    // receiving cards.
    call.packet.SetController_Class(kClassReceivingCard);
    // Works on screen 0 with the fixed size values 512, 64 and 512 in place of the configured
    // screen's.
    const TDefaultsRun run{
        tx,     0,           true,           false,
        true,   defaultScan, {512, 64, 512}, win::_("Set the default parameters receiver card"),
        written};
    bool needsRepower = false;
    const bool ok = ApplyDefaultParameters(call, catalog, run, port,
                                           static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1),
                                           serial ? kSendDeviceAddress : 0, needsRepower);
    // Runs whether or not the defaults went through, which is why the result is kept in `ok` and
    // not returned at once.
    if (serial) {
        call.packet.SetDst_addr(kSendDeviceAddress);
        call.packet.SetController_Class(kClassSendCard);
        SetRouteBit(call, true, false);
    }
    // Turns the success that ApplyDefaultParameters reports in this case into a failure, because
    // the parameters are still to be written after the power cycle.
    if (needsRepower) {
        call.link.SendResult = cfg::seFPGA_Manual_Restart;
        ReportMessage(call, win::_(kRepowerText));
        return false;
    }
    return ok;
}

}  // namespace kav::link
