/*
 * Writes the configuration backup blocks into controller flash over the current link. In Nic_Mode
 * the screen block goes straight to the receiver cards. In Sync_Mode and QIV_Mode each usable
 * device is selected and entered, gets the sending-device block, passes the screen block to its
 * ports that have cards, and is then left. The shared call carries the target address, read
 * timeout and message status, so these are set before the writes that depend on them.
 */
#include "config/link/backup/config_backup.h"

#include <mutex>
#include <optional>

#include "config/link/backup/backup_blocks.h"
#include "config/link/commands/command_codes.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/guard/fault_target.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/version_reads.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
constexpr uint32_t kDeviceWaitMs = 800;

struct TBackupArea {
    uint32_t address = kDefaultBackupAddress;
    uint32_t sectors = 0;
};

// The backup area of a controller type; nothing when the catalog does not know the type.
std::optional<TBackupArea> BackupArea(uint16_t type, uint32_t defaultSectors) {
    // The catalog is shared, so the attributes are read under its lock and plain numbers are
    // handed out. Cards and sending devices have separate sector defaults, which is why the caller
    // passes one.
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const auto match = cfg::FindControllerByType(catalogs.controllers.list, type);
    if (!match.controller) return std::nullopt;
    return TBackupArea{
        static_cast<uint32_t>(cfg::ReadXmlIntAttr(match.controller, "BackupPC_Addr", kDefaultBackupAddress)),
        static_cast<uint32_t>(cfg::ReadXmlIntAttr(match.controller, "BackupPC_Sector", defaultSectors))};
}

// A message already set at a deeper level is kept, and the general text is used when there is
// none. The status is posted in both cases.
void Failed(TCommandCall& call, const std::string& text) {
    if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
    call.guard.PostStatus(call.wnd, call.status);
}

std::string DeviceText(const TCommunication& link, int number) {
    return NumberedText(link.Tx_Mode == cfg::QIV_Mode ? "Video processor %d" : "Send card %d", number);
}

}  // namespace

// Writes one block to the cards of a port. Cards of one type share a single broadcast write, with
// replyAddress passed as the answering card. Mixed types are written one by one, each at its own
// address and with the flash area of its own type, and the first failure ends the run.
bool WriteRxcBackup(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddress,
                    std::span<const uint8_t> block, const cfg::tag_PortCardInfo& port,
                    const std::string& label) {
    const std::string place = "( " + DeviceText(call.link, static_cast<int>(port.TxcOrd) + 1) + ", " +
                              NumberedText("Port %d", static_cast<int>(port.PortOrd) + 1);
    call.packet.SetController_Class(kClassReceivingCard);
    TPortTypeCheck check;
    if (!CheckPortRxcTypes(call, catalog, port, true, true, check)) return false;
    // The check for an empty list protects front() below.
    if (check.sameType && !check.versions.empty()) {
        const auto area = BackupArea(check.versions.front().Controller_Type, kDefaultRxcBackupSectors);
        // An unknown type returns false without going through Failed, so no message is posted
        // here.
        if (!area) return false;
        const int fast = check.allSeries2 ? 1 : 0;
        call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + cfg::GetRxcBroadcastAddr(fast)));
        // The broadcast wait is calculated from the number of cards; the single writes below use
        // the flat 3600 ms.
        call.link.nReadWaitTimeOut =
            static_cast<uint32_t>(cfg::CalcReadTimeout(fast, kCardWaitMs, port.RxcCount));
        const std::string text = label + place + " )";
        if (!WriteFlashArea(call, replyAddress, text, area->address, area->sectors, block, true)) {
            Failed(call, text);
            return false;
        }
        return true;
    }
    for (std::size_t n = 0; n < check.versions.size(); ++n) {
        const std::string text =
            label + place + ", " + NumberedText("receiver card %d", static_cast<int>(n) + 1) + " )";
        const auto area = BackupArea(check.versions[n].Controller_Type, kDefaultRxcBackupSectors);
        if (!area) return false;
        // With StartAddr 10, the third card (n = 2) is written at address 12 and appears in
        // messages as receiver card 3.
        const auto address = static_cast<uint16_t>(port.StartAddr + n);
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        if (!WriteFlashArea(call, address, text, area->address, area->sectors, block, true)) {
            Failed(call, text);
            return false;
        }
    }
    return true;
}

bool BackupConfigToFlash(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                         const cfg::TTx& tx) {
    // Cleared first, since a flag left from an earlier command would make Failed keep the old
    // text.
    call.status.bMessageExist = false;
    const std::vector<uint8_t> txcBlock = BuildTxcBackupBlock(tx);
    const std::vector<uint8_t> screenBlock = BuildScreenBackupBlock(tx);
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
        call.packet.SetController_Class(kClassReceivingCard);
        // A port without cards counts as success, but no message is posted.
        if (port.RxcCount == 0) return true;
        // The last card is named for the reply: StartAddr 10 with 4 cards gives 13.
        if (!WriteRxcBackup(call, catalog, static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1),
                            screenBlock, port, label))
            return false;
        PostStatusText(call, label + win::_(" successfully!"));
        return true;
    }
    // Other link modes have nothing to back up here and report true.
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    TDeviceSearch search;
    // A search that returns false still goes on when it has set Found, using the devices it
    // collected.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        // Without FindedRxc the device is passed over whole, so its own block is not written
        // either.
        if (!device.FindedRxc) continue;
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        EnterSendDevice(call, device, i, kClassSendCard);
        // The outcome is kept here instead of returned at once, because LeaveSendDevice has to run
        // after EnterSendDevice.
        bool result = true;
        const auto area = BackupArea(device.Control_Type, kDefaultTxcBackupSectors);
        if (area) {
            // Set again for each device, as WriteRxcBackup leaves the longer card timeout in the
            // link.
            call.link.nReadWaitTimeOut = kDeviceWaitMs;
            const std::string erase =
                win::_(call.link.Tx_Mode == cfg::QIV_Mode ? "Erase video processor Flash Information"
                                                          : "Erase send card Flash Information");
            result =
                WriteFlashArea(call, kSendDeviceAddress, erase, area->address, area->sectors, txcBlock, true);
            if (!result) Failed(call, label);
        }
        // The port loop is skipped when the device's own block failed or its type is unknown, and
        // it stops at the first port that fails.
        for (std::size_t j = 0; result && area && j < device.ary_tagPortCardInfo.size(); ++j) {
            const cfg::tag_PortCardInfo& port = device.ary_tagPortCardInfo[j];
            if (port.RxcCount == 0) continue;
            SetLinkTarget(static_cast<uint32_t>(i), static_cast<uint32_t>(j), call.link);
            result = WriteRxcBackup(call, catalog, static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1),
                                    screenBlock, port, label);
        }
        // The route bit goes off at the device itself, also after a failure.
        LeaveSendDevice(call, device);
        if (!area || !result) return false;  // a type the catalog lacks ends the backup without a message
        // Posted once per device, so two devices give two messages.
        PostStatusText(call, label + win::_(" successfully!"));
    }
    return true;
}

}  // namespace kav::link
