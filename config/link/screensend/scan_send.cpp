/*
 * Sends a screen's scan and module parameters after making sure that its cards run the firmware
 * its driver chip needs. For each port the chip is looked up in the catalog, every card is checked
 * and if necessary switched and restarted, and only then are the parameters written, followed by
 * the control bits. With one screen the parameters go out as a broadcast, otherwise card by card.
 * A port with cards that must be restarted by hand gets no parameters; this is passed up as a flag
 * and not as a failure.
 */
#include "config/link/screensend/scan_send.h"

#include <mutex>

#include "config/link/cardblocks/module_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/card_version_reader.h"
#include "config/link/search/device_search.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/json_readers.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// The wait after the final restart is this base plus a share per card: 20 cards give 10000 + 20 *
// 50 = 11000 ms.
constexpr uint32_t kRestartWaitBaseMs = 10000;
constexpr uint32_t kRestartWaitPerCardMs = 50;
// Bits 0, 2, 4 and 5 of control register 1.
constexpr std::array<bool, 6> kScanControlBits = {true, false, true, false, true, true};

// The screen's driver chip as the catalog describes it.
struct TChipFacts {
    int writeOnce = 0;
    bool firmwareKnown = false;
    cfg::TChipFirmwareInfo firmware;
    std::string error;
};

// Collects what the port send needs from the shared catalog in one go, so the lock is released
// before any communication with the cards starts. An unknown chip is not reported here but left in
// `error`.
TChipFacts ChipFacts(const cfg::TTx& tx, const cfg::TScreen& screen, const cfg::ScanJson& scan) {
    TChipFacts facts;
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const auto match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    facts.writeOnce = static_cast<int>(cfg::ReadXmlIntAttr(match.chip, "Write_Once", 0));
    const int64_t moduleType = cfg::ReadJsonInt(cfg::ModuleParameters(scan), "ModuleType", screen.ModuleType);
    // The chip pointer is tested first, so the firmware lookup is not made without a catalog
    // entry.
    facts.firmwareKnown =
        match.chip && cfg::GetChipFirmwareInfo(match.chip, tx.Rxc_HighRefresh, moduleType, screen.RouteSeq,
                                               facts.firmware, facts.error);
    // Without an entry the lookup above never ran, so the reason is filled in here.
    if (!match.chip) facts.error = win::_("The driver chip of the screen is not in the chip catalog.");
    return facts;
}

// What the firmware check of a port's cards found.
struct TPortCheck {
    // Holds only while every checked card reports series 2 or later; one older card turns it off
    // for the port.
    bool allSeries2 = true;
    // Works the other way round: one card reporting bit0 is enough to turn it on for the whole
    // port.
    bool varLength = false;
    bool needsRepower = false;
};

// Checks the cards first + count - 1 down to first; after the first card that had to switch its
// firmware, that card and every following one is restarted (the last with the long wait and the
// route released), or marked for a restart by hand.
bool CheckPortFirmware(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args,
                       const TChipFacts& chip, const TPlaceTexts& place, uint16_t first, uint32_t count,
                       uint32_t cardsBefore, uint16_t deviceAddress, TPortCheck& check) {
    const TVersionReader reader = CardVersionReader(catalog, win::_("Read version"));
    bool restart = false;
    // Counts down to 1, so with a count of 0 nothing is checked and the result is true. For
    // example, with cards 1 to 4 where card 3 is the first to switch, cards 3, 2 and 1 are
    // restarted while card 4 is not.
    for (uint32_t n = count; n >= 1; --n) {
        const auto address = static_cast<uint16_t>(first + n - 1);
        const std::string cardText = ScreenCardText(args.stepText, place, static_cast<int>(cardsBefore + n));
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        // Tested before the card is contacted, so an unknown chip or firmware ends the send with
        // nothing switched.
        if (!chip.firmwareKnown) {
            ReportMessage(call, chip.error);
            return false;
        }
        cfg::tag_ReadVersion version;
        TSwitchOutcome outcome;
        if (!SelectChipFirmware(call, address, reader, chip.firmware, kCardWriteWaitMs, cardText, version,
                                outcome)) {
            ReportFailed(call, cardText);
            return false;
        }
        check.allSeries2 = check.allSeries2 && version.Protocol_Series >= 2;
        check.varLength = check.varLength || outcome.bit0;
        // Once set it stays set, which is what carries the restart on to the cards checked after
        // the switched one.
        restart = restart || outcome.switched;
        if (!restart) continue;
        // These cards are not restarted from here. They are marked for a restart by hand, and the
        // loop goes on so that the remaining cards are still checked.
        if (version.Lattice_ECP5U != 0) {
            check.needsRepower = true;
            continue;
        }
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        // Card 1 of the stretch comes last in this order. Only its restart gets a waiting time, so
        // the long wait occurs once and not per card; for 4 cards it is 10200 ms.
        const bool last = n == 1;
        if (!RestartController(call, address, 0, false,
                               last ? count * kRestartWaitPerCardMs + kRestartWaitBaseMs : 0, deviceAddress,
                               last, ReceiverResearch(catalog, false, true))) {
            ReportFailed(call, cardText);
            return false;
        }
    }
    return true;
}

// The values are matched to the fields of TModuleWriteArgs by position, so their order here must
// follow the order of that type.
TModuleWriteArgs ModuleArgs(const TScreenSendArgs& args, const TChipFacts& chip, bool varLength, bool show) {
    return {args.tx, args.screenIndex, chip.writeOnce, varLength,        args.scan,
            show,    args.save,        args.written,   args.configFolder};
}

// Only the value 1 selects the Silan writer; its blocks come from the configuration folder carried
// in the arguments.
bool WriteModule(TCommandCall& call, uint16_t expectedSrc, const cfg::TScreen& screen,
                 const TModuleWriteArgs& a) {
    return screen.DPara().Silan == 1 ? WriteModuleParametersSilan(call, expectedSrc, a)
                                     : WriteModuleParameters(call, expectedSrc, a);
}

}  // namespace

// Handles one port: firmware check first, parameters next, control bits last. A true result does
// not by itself mean that parameters were written; needsRepower must be looked at too.
bool SendScanParametersToPort(TCommandCall& call, const TControllerLookup& catalog,
                              const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port,
                              uint16_t deviceAddress, bool& needsRepower) {
    // Reset at once, so that the caller gets a defined value on every way out, failures included.
    needsRepower = false;
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    const TChipFacts chip = ChipFacts(args.tx, screen, args.scan);
    const TPlaceTexts place = PlaceTexts(call.link, args.screenIndex, port);
    const auto lastCard = static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
    TPortCheck check;

    if (args.tx.ScreenCount() == 1) {
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        // The firmware is checked card by card even though the write below is a broadcast, because
        // each card may need its own switch.
        if (!CheckPortFirmware(call, catalog, args, chip, place, port.StartAddr, port.RxcCount, 0,
                               deviceAddress, check))
            return false;
        // Nothing is written while cards still wait for a restart by hand. The result is true
        // because the check itself succeeded.
        if (check.needsRepower) {
            needsRepower = true;
            return true;
        }
        // The series found by the check decides the broadcast address and the matching wait
        // together.
        const int fast = check.allSeries2 ? 1 : 0;
        call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + cfg::GetRxcBroadcastAddr(fast)));
        call.link.nReadWaitTimeOut =
            static_cast<uint32_t>(cfg::CalcReadTimeout(fast, kCardWriteWaitMs, port.RxcCount));
        const std::string text = DevicePortText(args.stepText, place);
        PostStatusText(call, text + win::_(",please wait ..."));
        // The control bits go out only after the module write succeeded, to the same broadcast
        // address; both expect the reply of the last card.
        if (!WriteModule(call, lastCard, screen, ModuleArgs(args, chip, check.varLength, true)) ||
            !SetControlBits(call, lastCard, kScanControlBits)) {
            ReportFailed(call, text);
            return false;
        }
        return true;
    }

    const TScreenPortStart start = ScreenPortStart(args.screenIndex, static_cast<int>(port.TxcOrd),
                                                   static_cast<int>(port.PortOrd), args.tx, call.link);
    const uint32_t count =
        CountPortRxcs(static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd), screen);
    call.link.nReadWaitTimeOut = kCardWriteWaitMs;
    // Only this screen's cards are checked, beginning at its first address on the port; the cards
    // before them count only for the numbering in the texts.
    if (!CheckPortFirmware(call, catalog, args, chip, place, start.address, count, start.cardsBefore,
                           deviceAddress, check))
        return false;
    if (check.needsRepower) {
        needsRepower = true;
        return true;
    }
    // Starts only after all the screen's cards passed the check, so no card gets parameters while
    // a later one still has the wrong firmware.
    for (uint32_t n = 1; n <= count; ++n) {
        const std::string cardText =
            ScreenCardText(args.stepText, place, static_cast<int>(start.cardsBefore + n));
        PostStatusText(call, cardText + win::_(",please wait ..."));
        const auto address = static_cast<uint16_t>(start.address + n - 1);
        // Destination and wait are set anew for each card, and the card itself is the one expected
        // to reply.
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWriteWaitMs;
        if (!WriteModule(call, address, screen, ModuleArgs(args, chip, check.varLength, false))) {
            ReportFailed(call, cardText);
            return false;
        }
    }
    const std::string text = ScreenPortText(args.stepText, place);
    PostStatusText(call, text + win::_(",please wait ..."));
    // The control bits go to the whole port, other screens' cards included, so the wait is scaled
    // by the port's card count and the port's last card answers.
    call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort));
    call.link.nReadWaitTimeOut = port.RxcCount * kCardWriteWaitMs;
    if (!SetControlBits(call, lastCard, kScanControlBits)) {
        ReportFailed(call, text);
        return false;
    }
    return true;
}

bool SendScanParameters(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args) {
    if (args.screenIndex < 0 || args.screenIndex >= args.tx.ScreenCount()) return false;
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    // For these two routes the limit is checked against the screen's height, for the others
    // against its width.
    const bool vertical = screen.RouteSeq == 2 || screen.RouteSeq == 3;
    const TStandUpLimit limit = StandUpLimit(args.scan, screen.ModuleType, screen.RouteSeq,
                                             vertical ? screen.GetMaxHeight() : screen.GetMaxWidth());
    // The text is only information: the send goes on afterwards, and without a prompter it is
    // passed over.
    if (!limit.text.empty() && call.guard.prompter() != nullptr)
        call.guard.prompter()->Inform(limit.text, win::_("Prompt"));

    // Shared by reference between the callback in the options and the port function below, so it
    // has to outlive the walk.
    bool repower = false;
    TScreenWalkOptions options;
    options.stepText = args.stepText;
    options.needsRepower = [&repower] { return repower; };
    return WalkScreenPorts(call, catalog, args.tx, args.screenIndex, options,
                           [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, uint16_t deviceAddress) {
                               bool needs = false;
                               const bool ok =
                                   SendScanParametersToPort(c, catalog, args, port, deviceAddress, needs);
                               // Collected over the ports: one port that needs a restart by hand
                               // keeps the flag set even if later ports do not.
                               repower = repower || needs;
                               return ok;
                           });
}

}  // namespace kav::link
