/*
 * Sends one chosen receiving card its complete parameters. The link's marks name the device, port
 * and card; the port is located first, then the card gets its firmware choice, its parameter
 * blocks, a restart or control bits, and last the configuration backup. Locating a port behind a
 * sending device leaves the route bit set, and the entry function takes it back whether the send
 * worked or not. The marks are read all along the way and are cleared only when the entry function
 * returns.
 */
#include "config/link/sysparams/single_card.h"
#include "config/link/search/card_version_reader.h"

#include <cstdio>
#include <mutex>

#include "config/link/backup/backup_blocks.h"
#include "config/link/backup/config_backup.h"
#include "config/link/cardblocks/module_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/sysparams/card_count.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/json_readers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
// Longer than the normal card wait, since the card has to come up again after its restart.
constexpr uint32_t kRestartWaitMs = 10050;
constexpr uint32_t kBrightnessAddress = 0x80;
// Filler passed along with copyBrightness false; it is not a level read from a card.
constexpr uint8_t kNoBrightness = 255;
constexpr uint32_t kFixedSteps = 26;
constexpr std::array<bool, 6> kAllControlBits = {true, true, true, true, true, true};

// Clears the single-card marks however the send ends.
class TSingleCardMarks {
  public:
    explicit TSingleCardMarks(TCommunication& link) : link_(link) {}
    // Runs on every return path, so a later request cannot pick up the card number of this one.
    ~TSingleCardMarks() {
        link_.AloneRxcSend = false;
        link_.CurRxcOrd = 0;
    }
    TSingleCardMarks(const TSingleCardMarks&) = delete;
    TSingleCardMarks& operator=(const TSingleCardMarks&) = delete;

  private:
    // The link held by the thread that runs the send.
    TCommunication& link_;
};

struct TChip {
    int writeOnce = 0;
    // True only when the chip type was found and its firmware information could be read; firmware
    // must not be used otherwise.
    bool known = false;
    cfg::TChipFirmwareInfo firmware;
};

TChip ChipOf(const cfg::TTx& tx, const cfg::TScreen& screen, const cfg::ScanJson& scan) {
    TChip chip;
    auto& catalogs = cfg::LibraryCatalogs();
    // The match points into the shared catalog, so the lock is held until its attributes and
    // firmware information have been read.
    std::lock_guard lock(catalogs.mutex);
    const auto match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    chip.writeOnce = static_cast<int>(cfg::ReadXmlIntAttr(match.chip, "Write_Once", 0));
    std::string error;
    // The module type in the scan parameters goes before the screen's own, which serves as the
    // fallback. The error text is not passed on; the caller reports the step as failed instead.
    chip.known = match.chip && cfg::GetChipFirmwareInfo(match.chip, tx.Rxc_HighRefresh,
                                                        cfg::ReadJsonInt(cfg::ModuleParameters(scan),
                                                                         "ModuleType", screen.ModuleType),
                                                        screen.RouteSeq, chip.firmware, error);
    return chip;
}

struct TBackupArea {
    uint32_t address = kDefaultBackupAddress;
    uint32_t sectors = kDefaultRxcBackupSectors;
};

std::optional<TBackupArea> CardBackupArea(uint16_t type) {
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const auto match = cfg::FindControllerByType(catalogs.controllers.list, type);
    // An unknown controller type gives no area at all, so that the caller fails rather than
    // writing flash at a default address. The defaults serve a known controller that lacks the
    // attributes.
    if (!match.controller) return std::nullopt;
    return TBackupArea{
        static_cast<uint32_t>(cfg::ReadXmlIntAttr(match.controller, "BackupPC_Addr", kDefaultBackupAddress)),
        static_cast<uint32_t>(
            cfg::ReadXmlIntAttr(match.controller, "BackupPC_Sector", kDefaultRxcBackupSectors))};
}

void Failed(TCommandCall& call, const std::string& text) {
    ReportFailed(call, text);
}

void ShowMessage(TCommandCall& call, const std::string& text) {
    // A message already set is kept, so the first and most exact cause reaches the operator.
    if (!call.status.bMessageExist) {
        call.status.szMessagestr = text;
        call.status.bMessageExist = true;
    }
    // The show flag is raised for this one post and dropped again, so that later progress posts do
    // not show the string too.
    call.status.bShowString = true;
    call.guard.PostStatus(call.wnd, call.status);
    call.status.bShowString = false;
}

// Where the chosen card's port is: its found record and the origin of its positions.
struct TCardPort {
    cfg::tag_PortCardInfo port;
    TPortOrigin origin;
    uint16_t deviceAddress = 0;  // 0 on the gigabit link
};

// Fills the found port and its origin. On a link with sending devices, success leaves the device
// selected, the route bit set and the packet class on receiving cards, and the caller must undo
// that. All failing returns come before the route bit is set, so they need no undoing.
bool LocatePort(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args,
                TCardPort& out) {
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    // Both indexes count from 0; the message below adds 1 to them.
    const auto device = static_cast<int>(call.link.CurTxcOrd);
    const auto portIndex = static_cast<int>(call.link.CurPortOrd);
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        if (CountPortRxcs(0, 0, screen) == 0) {
            ShowMessage(call, win::_("The software is not set receiver card, please re-confirm!"));
            return false;
        }
        if (!SearchReceiverCards(call, catalog, false, false, true, out.port) || out.port.RxcCount == 0) {
            ShowMessage(call, win::_("Did not search the receiver card!"));
            return false;
        }
        return true;
    }
    if (screen.RxcCount() == 0) {
        ShowMessage(call, win::_("The software is not set receiver card, please re-confirm!"));
        return false;
    }
    TDeviceSearch search;
    // As long as some device was found, a search that returns false is not the end; the bounds
    // checks below decide whether the wanted device and port are there.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    // The device index is checked before it is used to reach the device's port list, so the order
    // of these conditions must stay.
    if (CountPortRxcs(device, portIndex, screen) == 0 ||
        static_cast<std::size_t>(device) >= search.Devices.size() ||
        static_cast<std::size_t>(portIndex) >= search.Devices[device].ary_tagPortCardInfo.size()) {
        char text[512];
        std::snprintf(
            text, sizeof text,
            win::_("Send card %d port %d did not find the corresponding receiver card, please re-confirm.")
                .c_str(),
            device + 1, portIndex + 1);
        ReportMessage(call, text);
        return false;
    }
    const cfg::tag_TxcInfo& found = search.Devices[device];
    if (!SelectSendDevice(call, found, search.CascadeFound)) {
        Failed(call, args.stepText);
        return false;
    }
    SetLinkTarget(call.link.CurTxcOrd, call.link.CurPortOrd, call.link);
    // The route bit is set while the packet is still addressed to the sending device. Only then
    // does the class change to receiving cards, for the traffic that follows.
    call.packet.SetDst_addr(found.Addr);
    // A value other than 0 later tells the entry function that there is a route to take back.
    out.deviceAddress = found.Addr;
    SetRouteBit(call, false, true);
    call.packet.SetController_Class(kClassReceivingCard);
    out.port = found.ary_tagPortCardInfo[portIndex];
    out.origin = PortOrigin(args.tx, call.link, device, portIndex);
    return true;
}

// Steps 5 to 13 on the located port; the route bit is the caller's.
bool SendToCard(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args,
                const TCardPort& where, const std::vector<uint8_t>& backup) {
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    const uint32_t number = call.link.CurRxcOrd;
    const cfg::tag_PortCardInfo& port = where.port;
    call.link.nReadWaitTimeOut = kCardWaitMs;
    // Card numbers count from 1, so number 5 on a port with 4 found cards cannot be reached and
    // the send stops before anything is written.
    if (port.RxcCount < number) {
        ShowMessage(call, CardCountMessage(call.link, static_cast<int>(call.link.CurTxcOrd) + 1,
                                           static_cast<int>(call.link.CurPortOrd) + 1) +
                              win::_(" please re-confirm!"));
        return false;
    }
    const cfg::TRxc* card = FindNumberedRxc(number, static_cast<int>(call.link.CurTxcOrd),
                                            static_cast<int>(call.link.CurPortOrd), screen);
    if (card == nullptr) return true;  // the number is not used in the screen: nothing to send
    // A copy of the found port that carries the link's device and port indexes, so the texts name
    // the place the operator chose.
    cfg::tag_PortCardInfo place = port;
    place.TxcOrd = call.link.CurTxcOrd;
    place.PortOrd = call.link.CurPortOrd;
    const TPlaceTexts texts = PlaceTexts(call.link, args.screenIndex, place);
    const std::string text = ScreenCardText(args.stepText, texts, static_cast<int>(number));
    const std::string backupText =
        ScreenCardText(win::_("Erase receiver card Flash Information"), texts, static_cast<int>(number));
    PostStatusText(call, text + win::_(",please wait ..."));
    // RealOrd is the card's address on the link, a different value from the number the operator
    // chose.
    const auto address = static_cast<uint16_t>(card->RealOrd);
    call.packet.SetDst_addr(address);

    const TChip chip = ChipOf(args.tx, screen, args.scan);
    // Without firmware information for the chip there is nothing to compare the card with, so the
    // send stops before the first write.
    if (!chip.known) {
        Failed(call, text);
        return false;
    }
    const TVersionReader reader = CardVersionReader(catalog, text);
    cfg::tag_ReadVersion version;
    TSwitchOutcome outcome;
    // The outcome is needed twice further on: bit0 goes into the module write, and switched
    // decides between a restart and plain control bits.
    if (!SelectChipFirmware(call, address, reader, chip.firmware, kCardWaitMs, text, version, outcome)) {
        Failed(call, text);
        return false;
    }
    // The destination is set again so that the following steps do not depend on where the firmware
    // selection left it.
    call.packet.SetDst_addr(address);

    // The brightness of a neighbour card, so that the card shows the level of the cards around it.
    // The read is addressed to the neighbour itself. When the neighbour does not answer, the card
    // keeps its own brightness: writing the full level instead could dazzle people in front of the
    // screen.
    uint8_t brightness = kNoBrightness;
    bool copyBrightness = false;
    // Card 1 reads from the second card and any other number from the first. With StartAddr 10,
    // number 1 reads address 11 and number 4 reads address 10. A port with a single card has no
    // neighbour, so nothing is copied.
    if ((number == 1 && port.RxcCount >= 2) || number >= 2) {
        const auto neighbour = static_cast<uint16_t>(number == 1 ? port.StartAddr + 1 : port.StartAddr);
        call.packet.SetDst_addr(neighbour);
        std::vector<uint8_t> data;
        // A failed or wrongly sized answer is no error here; copyBrightness just stays false and
        // the send goes on.
        if (ReadMemory(call, neighbour, kBrightnessAddress, 1, data) && data.size() == 1) {
            brightness = data[0];
            copyBrightness = true;
        }
        // Put back whether or not the neighbour answered; the parameters below are meant for the
        // chosen card.
        call.packet.SetDst_addr(address);
    }

    // The progress scale: 26 fixed steps and 11 more make 37, with done counted up from 0 by the
    // write below.
    const uint32_t total = kFixedSteps + 11;
    uint32_t done = 0;
    const TModuleWriteArgs module{args.tx,      args.screenIndex, chip.writeOnce,
                                  outcome.bit0, args.scan,        call.status.bShowProgress,
                                  true,         args.written,     args.configFolder};
    const TCardWriteArgs cardArgs{*card,
                                  where.origin.x,
                                  where.origin.y,
                                  static_cast<uint8_t>(call.link.CurTxcOrd),
                                  static_cast<uint8_t>(call.link.CurPortOrd),
                                  copyBrightness,
                                  brightness};
    if (!WriteAllRxcParameters(call, address, module, cardArgs, done, total)) {
        Failed(call, text);
        return false;
    }

    // Changed firmware needs a fresh start of the card, while unchanged firmware needs just its
    // control bits set.
    if (outcome.switched) {
        if (version.Lattice_ECP5U != 0) {
            // This card type has to be powered off and on by hand. The run ends as not successful,
            // with its own send result and message, before the backup is written and before the
            // written marks are cleared.
            call.link.SendResult = cfg::seFPGA_Manual_Restart;
            ReportMessage(
                call, win::_("The receiver card firmware jumps and needs to be re powered. Please re-power "
                             "the receiver card."));
            return false;
        }
        call.link.nReadWaitTimeOut = kCardWaitMs;
        // The sending device's address goes along, and is 0 on the gigabit link.
        if (!RestartController(call, address, 0, false, kRestartWaitMs, where.deviceAddress, true)) {
            Failed(call, text);
            return false;
        }
    } else if (!SetControlBits(call, address, kAllControlBits)) {
        Failed(call, text);
        return false;
    }
    call.packet.SetDst_addr(address);
    // The version is read again after the restart or the control bits, because the firmware may
    // have changed and the controller type below must be the one now running.
    if (!ReadCardVersion(call, catalog, address, true, true, 3, version, text)) {
        Failed(call, text);
        return false;
    }
    const auto area = CardBackupArea(version.Controller_Type);
    // The backup comes last, so it is written only to a card that took all its parameters. The
    // area's address and length depend on the controller type, and an unknown type counts as a
    // failure.
    if (!area || !WriteFlashArea(call, address, backupText, area->address, area->sectors, backup, true)) {
        Failed(call, text);
        return false;
    }
    return true;
}

}  // namespace

bool SendSingleRxcParameters(TCommandCall& call, const TControllerLookup& catalog,
                             const TScreenSendArgs& args) {
    // Declared first and so destroyed last: the marks are still valid in all the steps below and
    // are cleared on the early returns too.
    const TSingleCardMarks marks(call.link);
    call.status.bMessageExist = false;
    const std::vector<uint8_t> backup = BuildScreenBackupBlock(args.tx);
    if (args.screenIndex < 0 || args.screenIndex >= args.tx.ScreenCount()) return false;
    cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    // Routes 2 and 3 run vertically, so the limit is checked against the height; other routes use
    // the width.
    const bool vertical = screen.RouteSeq == 2 || screen.RouteSeq == 3;
    const TStandUpLimit limit = StandUpLimit(args.scan, screen.ModuleType, screen.RouteSeq,
                                             vertical ? screen.GetMaxHeight() : screen.GetMaxWidth());
    // This only informs the operator; the send goes on after it. Without a prompter the text is
    // not shown.
    if (!limit.text.empty() && call.guard.prompter() != nullptr)
        call.guard.prompter()->Inform(limit.text, win::_("Prompt"));

    // Card numbers start at 1, so 0 means that no card was chosen.
    if (!call.link.AloneRxcSend || call.link.CurRxcOrd == 0) {
        Failed(call, args.stepText);
        return false;
    }
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode != cfg::Nic_Mode && call.link.Tx_Mode != cfg::Sync_Mode &&
        call.link.Tx_Mode != cfg::QIV_Mode)
        return false;
    TCardPort where;
    if (!LocatePort(call, catalog, args, where)) return false;
    const bool ok = SendToCard(call, catalog, args, where, backup);
    if (ok) {
        // The written marks are cleared only after full success, so a failed send leaves them for
        // the next try.
        args.written.ClearAll();
        call.status.szMessagestr = args.stepText + win::_(" successfully!");
        call.guard.PostStatus(call.wnd, call.status);
    }
    // Done after success and failure alike: the packet is addressed to the sending device again,
    // with its class, before the route bit is changed back. Leaving this out would keep the device
    // routing to its receiving cards.
    if (where.deviceAddress != 0) {
        call.packet.SetDst_addr(where.deviceAddress);
        call.packet.SetController_Class(kClassSendCard);
        SetRouteBit(call, true, true);
        call.status.nPercentValue = 100;
        call.guard.PostStatus(call.wnd, call.status);
    }
    return ok;
}

}  // namespace kav::link
