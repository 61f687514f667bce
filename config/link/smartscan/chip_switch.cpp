/*
 * Brings the card under trial to the firmware its scan's driver chip needs, then writes a default
 * configuration for that chip. Control runs from a version read through a chip lookup in the
 * shared catalog and a firmware selection to a restart if the card switched, and ends with the
 * full parameter write and the control bits. A failed step ends the run at once, and the outcome
 * filled so far tells the caller how far it came. The right-to-left route is used both for the
 * firmware lookup and for the trial scan, so that the two agree.
 */
#include "config/link/smartscan/chip_switch.h"
#include "config/link/search/card_version_reader.h"

#include <mutex>

#include "config/link/defaults/default_params.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/smartscan/smart_writes.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/json_readers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
constexpr uint32_t kRestartWaitMs = 10000;
constexpr uint8_t kRightToLeft = 1;
constexpr std::array<bool, 6> kAllControlBits = {true, true, true, true, true, true};

bool FirmwareOf(const cfg::TTx& tx, const cfg::ScanJson& scan, int64_t routeSeq, cfg::TChipFirmwareInfo& info,
                std::string& error) {
    const cfg::ScanJson& m = cfg::ModuleParameters(scan);
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the return, because the found chip is an entry of the shared catalog and
    // GetChipFirmwareInfo still reads it.
    std::lock_guard lock(catalogs.mutex);
    const auto chip =
        cfg::FindChipType(catalogs.chips.list, cfg::ReadJsonInt(m, "Chip_ID", 0),
                          cfg::ReadJsonInt(m, "Reserved0", 0), cfg::ReadJsonInt(m, "Chip_ID_Ord", 0))
            .chip;
    if (!chip) {
        error = win::_("The driver chip of the scan is not in the chip catalog.");
        return false;
    }
    return cfg::GetChipFirmwareInfo(chip, tx.Rxc_HighRefresh, cfg::ReadJsonInt(m, "ModuleType", 0), routeSeq,
                                    info, error);
}

}  // namespace

bool SmartScanSwitchChipFirmware(TCommandCall& call, const TControllerLookup& catalog, uint16_t reply,
                                 const cfg::TTx& tx, uint32_t loadWidth, uint16_t height,
                                 const cfg::ScanJson& scan, uint16_t routeAddress,
                                 TChipSwitchOutcome& outcome) {
    outcome = {};
    const uint16_t card = call.packet.Dst_addr();
    call.link.nReadWaitTimeOut = kCardWaitMs;
    const std::string text = win::_("Search receiver card");
    cfg::tag_ReadVersion version;
    if (!ReadCardVersion(call, catalog, reply, true, true, 3, version, text)) return false;
    outcome.cardFound = true;

    // The firmware of the chip for a right-to-left route, which the trial uses from here on.
    cfg::TChipFirmwareInfo info;
    if (!FirmwareOf(tx, scan, kRightToLeft, info, outcome.missingText)) return false;
    const TVersionReader reader = CardVersionReader(catalog, text);
    TFirmwareSwitch how;
    how.bootAddress = card;
    how.waitMs = kCardWaitMs;
    // This text has two uses: it is the message for the operator, and the mark by which a missing
    // firmware is told from a link fault below.
    how.mismatchText = info.NoCompInfo.empty()
                           ? win::_("The receiver card has no firmware for this driver chip.")
                           : info.NoCompInfo;
    how.text = text;
    TSwitchOutcome switched;
    // Cleared first, so that a message left by an earlier exchange cannot pass for the refusal
    // tested after a failure.
    call.status.bMessageExist = false;
    if (!SelectFirmwareByFunction(call, reply, reader, version, how, info.Function_Code2nd,
                                  static_cast<uint8_t>(info.Firmware_Loc2nd), info.Function_Code,
                                  static_cast<uint8_t>(info.Firmware_Location), switched)) {
        // A refusal that names the missing firmware is the firmware check; anything else a link fault.
        if (call.status.bMessageExist && call.status.szMessagestr == how.mismatchText)
            outcome.missingText = how.mismatchText;
        return false;
    }
    outcome.firmwareOk = true;
    if (switched.switched) {
        // Such a card is not restarted by command. The step ends with false although firmwareOk is
        // already set, and the trial parameters stay unwritten.
        if (version.Lattice_ECP5U != 0) {
            outcome.needsRepower = true;
            ReportMessage(call, win::_("The receiver card firmware jumps and needs to be re powered. Please "
                                       "re-power the receiver card."));
            return false;
        }
        call.packet.SetDst_addr(card);
        if (!RestartController(call, reply, 0, false, kRestartWaitMs, routeAddress, true)) return false;
    }

    // A copy, since the caller's scan is const and keeps its own route.
    cfg::ScanJson trialScan = scan;
    trialScan["MPARA"][0]["RouteSeq"] = kRightToLeft;
    const auto trial = MakeTrialConfiguration(tx, trialScan, loadWidth);
    call.packet.SetDst_addr(card);
    call.link.nReadWaitTimeOut = kCardWaitMs;
    const TFullWriteArgs args{
        *trial,        0,
        true,          false,
        false,         {static_cast<uint16_t>(loadWidth), height, static_cast<uint16_t>(loadWidth)},
        kRightToLeft,  trial->GetScreen(0).DPara(),
        switched.bit0, trialScan};
    // The control bits go out only after the whole write succeeded, so the card is not told to use
    // a half-written set.
    return WriteFullRxcParameters(call, reply, args) && SetControlBits(call, reply, kAllControlBits);
}

}  // namespace kav::link
