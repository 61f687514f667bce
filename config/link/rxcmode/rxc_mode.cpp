/*
 * Switches sending devices to the firmware location that belongs to the configured receiving-card
 * brand. A worker request is reduced to its screen configuration, the devices are searched for,
 * and they are then handled one at a time from the end of the list to its start. For each
 * reachable device the version is read first, and flash is written and the device restarted only
 * when its location differs from the wanted one. The call object carries packet, link and status
 * through all steps, so the device has to be selected and addressed before anything is sent to it.
 * A failed switch ends the run, and the device types are read again once the loop is through.
 */
#include "config/link/rxcmode/rxc_mode.h"

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/version_reads.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/screen/display_options.h"
#include "config/model/screen/tx.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

// Location 3 needs a current boot loader on every device; an old one is reported and stops the switch.
bool CheckBootLoaders(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                      const TDeviceSearch& search) {
    for (const cfg::tag_TxcInfo& device : search.Devices) {
        pugi::xml_document owner;
        const pugi::xml_node controller = catalog.CopyEntry(device.Control_Type, owner);
        if (!controller) return false;
        // A device that cannot be selected is passed over here and does not stop the switch; the
        // main loop tries to select it again.
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        call.packet.SetDst_addr(device.Addr);
        call.packet.SetController_Class(kClassSendCard);
        cfg::tag_BootVersion boot;
        const auto bootAddress = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "Boot_Ver_Addr"));
        if (!ReadBootVersion(call, kSendDeviceAddress, boot, bootAddress, label)) {
            return PostFailureOnce(call, label + win::_(" failed!"));
        }
        // Both conditions must hold: a record with the 0xAA flag but a failed check is refused
        // just like one without the flag.
        if (boot.Sec_flag != 0xAA || !boot.Checked) {
            if (auto* prompter = call.guard.prompter())
                prompter->Warn(OldBootText(call.link), win::_("Prompt"));
            call.status.szMessagestr = label + win::_(" failed!");
            call.status.bMessageExist = true;
            // bReadData is raised only for the post that carries the boot record and lowered right
            // after it, because the same status object is used for later posts.
            call.status.bReadData = true;
            call.guard.PostStatus(call.wnd, call.status, TReportRecord{0, boot});
            call.status.bReadData = false;
            return false;
        }
    }
    return true;
}

// Location 0 has no case of its own: it and any value above 3 take the APP0 address.
uint32_t AppAreaAddress(pugi::xml_node controller, uint8_t location) {
    switch (location) {
        case 1:
            return static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP1_Addr"));
        case 2:
            return static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP2_Addr"));
        case 3:
            return static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP3_Addr"));
        default:
            return static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP0_Addr"));
    }
}

// Skipped counts as success for the caller; only Failed ends the run.
enum class SwitchStep { Done, Skipped, Failed };

SwitchStep SwitchDevice(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                        const cfg::tag_TxcInfo& device, std::size_t i, bool last, uint8_t location) {
    const std::string text = DeviceStepText(call.link, label, static_cast<int>(i + 1));
    call.packet.SetDst_addr(device.Addr);
    call.packet.SetController_Class(kClassSendCard);
    cfg::tag_ReadVersion version;
    if (!ReadCardVersion(call, catalog, kSendDeviceAddress, false, false, 3, version, text)) {
        PostFailureOnce(call, text + win::_(" failed!"));
        return SwitchStep::Failed;
    }
    // The comparison comes before any erase, so repeating a request neither rewrites the flash nor
    // restarts a device that already runs the wanted location.
    if (version.Firmware_Location == location) return SwitchStep::Skipped;
    pugi::xml_document owner;
    // The catalog entry is chosen by the type the device has just reported, not by the type stored
    // in the search result, since the flash addresses below are taken from it.
    const pugi::xml_node controller = catalog.CopyEntry(version.Controller_Type, owner);
    if (!controller) {
        PostFailureOnce(call, text + win::_(" failed!"));
        return SwitchStep::Failed;
    }
    // A copy is handed to the firmware check, so location keeps the requested value for the
    // writes. The check stands before the erase of the mode record: if it fails, the device keeps
    // its old record.
    uint8_t checked = location;
    if (!FindFirmwareByFunctionCode(call, kSendDeviceAddress, text + win::_(" failed!"), 0, checked,
                                    controller, text)) {
        return SwitchStep::Failed;
    }
    // The order matters and && stops at the first failure: mode record, then boot selection, then
    // restart, so a device is not restarted after a failed write. Only the last device handled
    // gets the 10000 ms restart wait; the others pass 0.
    const bool ok =
        WriteFcgModeFlag(call, kSendDeviceAddress, false, location, controller,
                         SendDeviceEraseText(call.link), text) &&
        WriteBootSelectBlock(call, kSendDeviceAddress, text, AppAreaAddress(controller, location),
                             static_cast<int>(cfg::ReadControllerAttr(controller, "Lattice_ECP5U")), false,
                             static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "PARA1_Sector")),
                             static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "PARA1_Addr")),
                             location) &&
        RestartController(call, kSendDeviceAddress, 0, false, last ? kRxcModeRestartWaitMs : 0, 0, false);
    if (!ok) {
        PostFailureOnce(call, text + win::_(" failed!"));
        return SwitchStep::Failed;
    }
    return SwitchStep::Done;
}

}  // namespace

std::array<uint8_t, 3> FcgModeRecord(uint8_t location) {
    // The third byte lets a reader check the second: location 2 gives 0xAA, 0x02, 0xA8, and XOR of
    // the last two gives 0xAA again.
    return {kFcgModeMark, location, static_cast<uint8_t>(location ^ kFcgModeMark)};
}

bool WriteFcgModeFlag(TCommandCall& call, uint16_t expectedSrc, bool showProgress, uint8_t location,
                      pugi::xml_node controller, const std::string& eraseText, const std::string& writeText) {
    const auto record = FcgModeRecord(location);
    const auto address = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "Fcg_Mode_Addr"));
    return EraseWriteFlash(call, expectedSrc, eraseText, writeText, address, 1, record, showProgress);
}

bool SetTxcRxcMode(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                   const cfg::TTx& tx) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    // This mode is refused with a message before the search, so nothing is sent. Modes other than
    // Sync and QIV return true below without doing anything.
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        return PostFailureOnce(call, win::_("Gigabit ethernet mode, do not need to reset EDID!"));
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    // An index without a brand falls back to location 0.
    const auto location = static_cast<uint8_t>(brand != nullptr ? brand->Code : 0);

    TDeviceSearch search;
    // A search that returns false is still used if it found something; only a failure with nothing
    // found ends the run.
    if (!SearchSendDevices(call, catalog, false, false, false, search) && !search.Found) {
        return PostFailureOnce(call, NoSendDeviceText(call.link));
    }
    // The boot loaders are examined for the whole list before the loop, so a refusal here leaves
    // all devices unchanged.
    if (location == 3 && !CheckBootLoaders(call, catalog, label, search)) return false;

    bool lastOk = true;
    // The counter is tested before it is decremented, so the unsigned value does not wrap inside
    // the body: two devices give n = 1, then 0, and an empty list gives no pass.
    for (std::size_t n = search.Devices.size(); n-- > 0;) {
        const cfg::tag_TxcInfo& device = search.Devices[n];
        // Overwritten on each pass, so after the loop it tells about the device at index 0 alone;
        // other unreachable devices are skipped without a message.
        lastOk = SelectSendDevice(call, device, search.CascadeFound);
        if (!lastOk) continue;
        SetLinkTarget(static_cast<uint32_t>(n), 0, call.link);
        // Returning here leaves devices with a higher index already switched and those with a
        // lower index untouched.
        if (SwitchDevice(call, catalog, label, device, n, n == 0, location) == SwitchStep::Failed)
            return false;
    }
    if (!lastOk) return true;  // the first device could not be reached: nothing left to refresh
    if (RefreshSearchedTxcTypes(call, catalog, label, search.Devices, search.CascadeFound)) {
        PostStatusText(call, label + win::_(" successfully!"));
        return true;
    }
    return PostFailureOnce(call, DeviceStepText(call.link, label, 1) + win::_(" failed!"));
}

bool RunRxcModeRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const cfg::TTx* tx = nullptr;
    if (const auto* firmware = job.request.ArgsAs<TFirmwareRequest>()) tx = firmware->Tx;
    if (const auto* screen = job.request.ArgsAs<TScreenRequest>()) tx = screen->Tx;
    // Without a configuration there is no brand to derive a location from, so the job is marked as
    // a send error before a call is made.
    if (tx == nullptr) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    auto call = job.Call();
    return SetTxcRxcMode(call, catalog, job.request.MessageStr, *tx);
}

}  // namespace kav::link
