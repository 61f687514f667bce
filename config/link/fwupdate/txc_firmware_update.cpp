/*
 * Checks a firmware image, searches the sending devices (video processors in QIV_Mode) behind the
 * link, and then identifies, programs and restarts them one after the other from the last to the
 * first. Images of kind Type_MFcg or with a location above 2 first have the devices' boot loaders
 * checked. The steps share the state in call: the route, destination address and controller class
 * must be set for a device before it is read or written. The worker entry point unpacks its
 * request and hands the image to the same update.
 */
#include "config/link/fwupdate/txc_firmware_update.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/fwupdate/firmware_images.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/version_reads.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

// Shows nothing when the guard has no prompter, so a failure must also be posted to the status, as
// UpdateTxcFirmware does for a bad image.
void Prompt(TCommandCall& call, const std::string& text, bool warning) {
    if (auto* prompter = call.guard.prompter()) {
        warning ? prompter->Warn(text, win::_("Prompt")) : prompter->Inform(text, win::_("Prompt"));
    }
}

// The boot flag: true when every device's boot loader passes; nothing when a read failed.
std::optional<bool> CheckBootLoaders(TCommandCall& call, const TDeviceSearch& search, pugi::xml_node image) {
    // Taken from the catalog entry of the image's controller type, because the types of the
    // devices are compared only later, in the update loop.
    const auto bootAddress = static_cast<uint32_t>(cfg::ReadControllerAttr(image, "Boot_Ver_Addr"));
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        // A device whose route cannot be selected has no influence on the answer; the update loop
        // passes it over as well.
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
        call.packet.SetDst_addr(device.Addr);
        call.packet.SetController_Class(kClassSendCard);
        cfg::tag_BootVersion boot;
        if (!ReadBootVersion(call, kSendDeviceAddress, boot, bootAddress, "")) {
            PostFailureOnce(call, win::_(" failed!"));
            return std::nullopt;
        }
        // Both the flag value and the check must hold. One device that fails settles the answer
        // for the whole update, so the prompt appears once and the remaining devices are not read.
        if (boot.Sec_flag != 0xAA || !boot.Checked) {
            Prompt(call, OldBootText(call.link), true);
            return false;
        }
    }
    return true;
}

}  // namespace

// The devices restart from the last to the first, so the only wait falls at the end of the run,
// before the types are read again. With two devices, device 2 gets 0 ms and device 1 the full
// wait.
uint32_t TxcRestartWaitMs(int64_t vsm, bool firstDevice) {
    if (!firstDevice) return 0;
    return vsm == 1 ? kTxcRestartWaitVsm1Ms : kTxcRestartWaitMs;
}

// True does not prove that something was written: it is also returned for modes other than
// Sync_Mode, QIV_Mode and Nic_Mode, and when the first device could not be selected.
bool UpdateTxcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       cfg::TFirmwareType kind, std::span<const uint8_t> image) {
    call.status.bMessageExist = false;
    std::vector<cfg::tag_FcgInfo> images;
    cfg::TFcgHeader header;
    if (!BuildFirmwareImageList(kind, image, TImageCheck::Plain, images, header)) {
        Prompt(call, win::_(kUnrecognizedFirmwareText), true);
        return PostFailureOnce(call, win::_(kUnrecognizedFirmwareText));
    }
    // Owns the copied catalog entry. The node below is only a handle into this document, which
    // therefore has to live until the update ends.
    pugi::xml_document owner;
    const pugi::xml_node controller = catalog.CopyEntry(header.controllerType, owner);
    if (!controller) return false;
    const std::string imageTypeName = cfg::ReadXmlTextAttr(controller, "Controller_Name", "Unknown");
    call.packet.SetSrc_addr(kPcAddress);
    const bool qiv = call.link.Tx_Mode == cfg::QIV_Mode;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        return PostFailureOnce(call,
                               win::_("Gigabit ethernet mode, do not need to send card firmware upgrade!"));
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && !qiv) return true;
    TDeviceSearch search;
    // A search that reports failure but has found devices still counts; only a failure with
    // nothing found ends the update.
    if (!SearchSendDevices(call, catalog, false, false, false, search) && !search.Found) {
        return PostFailureOnce(
            call, (qiv ? win::_("Search the video processor!") : win::_("Search the send card!")) +
                      win::_(" failed!"));
    }

    bool bootFlag = true;
    // A Type_Fcg image for location 2 skips the check and is written with the flag false; one for
    // location 3 needs the check.
    if (kind == cfg::Type_MFcg || header.location > 2) {
        const auto checked = CheckBootLoaders(call, search, controller);
        // Tests whether there is an answer at all, not what it is: a failed read ends the update,
        // while an old boot loader only clears the flag.
        if (!checked) return false;
        bootFlag = *checked;
    } else {
        bootFlag = false;
    }

    const int64_t vsm = cfg::ReadControllerAttr(controller, "VSM");
    bool lastOk = true;
    std::string updateText;
    // Counts down without going below zero: two devices give n = 1, then 0, and an empty list
    // skips the body.
    for (std::size_t n = search.Devices.size(); n-- > 0;) {
        const cfg::tag_TxcInfo& device = search.Devices[n];
        const int number = static_cast<int>(n + 1);
        // The last pass is for device 1, so after the loop lastOk tells whether that device could
        // be selected, whatever happened to the ones behind it.
        lastOk = SelectSendDevice(call, device, search.CascadeFound);
        if (!lastOk) continue;  // passed over
        SetLinkTarget(static_cast<uint32_t>(n), 0, call.link);
        call.packet.SetDst_addr(device.Addr);
        call.packet.SetController_Class(kClassSendCard);
        const std::string checkText =
            NumberedText(qiv ? "Check video processor %d" : "Check sending card %d", number);
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, catalog, kSendDeviceAddress, false, false, 3, version, checkText)) {
            return PostFailureOnce(call, checkText + win::_(" failed!"));
        }
        // Compared for each device just before it is written. With three devices, a mismatch at
        // device 1 is found after devices 3 and 2 have been programmed.
        if (version.Controller_Type != header.controllerType) {
            if (const auto entry = catalog.Find(version.Controller_Type)) {
                char text[512];
                // Both texts take the number, the device's type name and the image's type name in
                // this order, so a changed text must keep it. A longer result is cut to fit the
                // buffer.
                std::snprintf(
                    text, sizeof text,
                    (qiv ? win::_("Detection of the current video processor %d type (%s) is not "
                                  "consistent with the pre upgrade firmware program type (%s)!")
                         : win::_("Detection of the current send card %d type (%s) is not consistent "
                                  "with the pre upgrade firmware program type (%s)!"))
                        .c_str(),
                    number, entry->Name.c_str(), imageTypeName.c_str());
                Prompt(call, text, false);
                PostFailureOnce(call, text);
            }
            return false;
        }
        // Set after the version read, so that read keeps the link's earlier timeout and the
        // programming gets this one.
        call.link.nReadWaitTimeOut = kTxcUpdateReplyWaitMs;
        updateText =
            NumberedText(qiv ? "Update video processor %d firmware" : "Update send card %d firmware", number);
        // The location reported by the version read is passed on, so that read has to succeed
        // before any writing.
        if (!WriteSendCardPackage(call, kSendDeviceAddress, updateText, bootFlag, images,
                                  version.Firmware_Location, controller)) {
            return PostFailureOnce(call, updateText + win::_(" failed!"));
        }
        lastOk = RestartController(call, kSendDeviceAddress, vsm == 1 ? 1 : 0, true,
                                   TxcRestartWaitMs(vsm, n == 0), 0, false);
        // A device that does not take its restart is reported, and the devices in front of it are
        // left untouched.
        if (!lastOk) return PostFailureOnce(call, updateText + win::_(" failed!"));
    }
    if (!lastOk) return true;  // the first device could not be reached; nothing to refresh
    // Runs after the restart wait of device 1. Success is reported under the caller's label, a
    // failure under the text of the device updated last.
    if (RefreshSearchedTxcTypes(call, catalog, label, search.Devices, search.CascadeFound)) {
        PostStatusText(call, label + win::_(" successfully!"));
        return true;
    }
    return PostFailureOnce(call, updateText + win::_(" failed!"));
}

bool RunTxcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = job.request.ArgsAs<TFirmwareRequest>();
    const auto image = RequestImage(args);
    // Comes before args is dereferenced below, so a request without data ends here.
    if (!image) {
        // The result is set by hand because the update, which would post its own failure, is not
        // reached.
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    auto call = job.Call();
    return UpdateTxcFirmware(call, catalog, job.request.MessageStr, args->FirmwareType, *image);
}

}  // namespace kav::link
