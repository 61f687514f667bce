/*
 * Updates multi-function cards, either straight over the network card or through the sending
 * devices. RunMfcFirmwareRequest takes the image from the job, UpdateMfcFirmware checks it and
 * finds the ports, UpdateMfcFirmwareOnPort walks the cards of a port, and ProgramMfcFirmware
 * erases and writes one card. They share the TCommandCall: its packet must already hold the source
 * address, the controller class and the card's address when a card is programmed. A card that
 * fails ends the update.
 */
#include "config/link/fwupdate/mfc_firmware_update.h"

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/fwupdate/firmware_images.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/host_callbacks.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

// Holds references only, to the caller's arguments and to locals of UpdateMfcFirmware, so it must
// not be kept after that call.
struct TMfcUpdate {
    const TControllerLookup& catalog;
    const std::string& label;
    const std::vector<cfg::tag_FcgInfo>& images;
    const cfg::TFcgHeader& header;
};

std::string Place(const TCommunication& link, const std::string& text, const cfg::tag_PortCardInfo& port,
                  int n) {
    // In Nic_Mode there is no sending device or port to name, so only the card number is shown.
    // Otherwise the zero-based ordinals are shown from 1: TxcOrd 0 and PortOrd 1 give device 1 and
    // "Port 2".
    if (link.Tx_Mode == cfg::Nic_Mode) return text + "( " + std::to_string(n) + " )";
    return text + "( " + DeviceText(link, port.TxcOrd + 1) + ", " +
           NumberedText("Port %d", port.PortOrd + 1) + ", " + std::to_string(n) + " )";
}

bool UpdateMfcFirmwareOnPort(TCommandCall& call, const TMfcUpdate& update, const cfg::tag_PortCardInfo& port,
                             uint16_t routeAddress) {
    const std::string erase = SendDeviceEraseText(call.link);
    call.packet.SetController_Class(kClassMultiFunction);
    // `n` counts from 1, hence the minus one in the address: with StartAddr 0 and three cards the
    // addresses are kMfcAddressBase plus 2, 1 and 0, in that order.
    for (int n = port.MfcCount; n >= 1; --n) {
        const auto address = static_cast<uint16_t>(kMfcAddressBase + port.StartAddr + n - 1);
        call.packet.SetDst_addr(address);
        call.link.nReadWaitTimeOut = kPortWriteWaitPerCardMs;
        const std::string cardLabel = Place(call.link, update.label, port, n);
        if (!ProgramMfcFirmware(call, update.catalog, address, update.images, update.header.location,
                                update.header.controllerType, cardLabel, Place(call.link, erase, port, n))) {
            return PostFailureOnce(call, cardLabel + win::_(" failed!"));
        }
        // The restart must succeed before the next card is touched. A routeAddress of 0, as
        // Nic_Mode passes, also turns the route flag off.
        if (!RestartController(call, address, 0, false, kMfcRestartWaitMs, routeAddress, routeAddress != 0,
                               ReceiverResearch(update.catalog, true, false)))
            return PostFailureOnce(call, cardLabel + win::_(" failed!"));
    }
    return true;
}

}  // namespace

bool ProgramMfcFirmware(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddress,
                        const std::vector<cfg::tag_FcgInfo>& images, uint8_t location,
                        uint16_t controllerType, const std::string& label, const std::string& eraseLabel) {
    pugi::xml_document owner;
    const pugi::xml_node controller = catalog.CopyEntry(controllerType, owner);
    // Without a catalog entry the flash layout is unknown, so the function leaves before anything
    // is erased.
    if (!controller) return false;
    const TFlashLayout layout = ReadFlashLayout(controller);
    if (!EraseFlashRange(call, replyAddress, eraseLabel, layout.para1Addr, layout.para1Sectors, false)) {
        return PostFailureOnce(call, label + win::_(" failed!"));
    }
    // The boot selection is written after the last image. A failed image write returns first, so
    // the card is not told to boot from an incomplete set.
    for (const cfg::tag_FcgInfo& image : images) {
        if (!WriteFirmwareImage(call, replyAddress, label, image.Fcg_Data, layout, true, image.Fcg_Location,
                                false))
            return false;
    }
    // No image address and no ECP5 jump table: the record is the location byte alone.
    return WriteBootSelectBlock(call, replyAddress, label, 0, 0, false, layout.para1Sectors, layout.para1Addr,
                                location);
}

bool UpdateMfcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       cfg::TFirmwareType kind, std::span<const uint8_t> image) {
    call.status.bMessageExist = false;
    std::vector<cfg::tag_FcgInfo> images;
    cfg::TFcgHeader header;
    // The image is checked before the search, so a refused one causes no traffic to the cards.
    if (!BuildFirmwareImageList(kind, image, TImageCheck::SingleVersion10, images, header)) {
        if (auto* prompter = call.guard.prompter())
            prompter->Warn(win::_(kUnrecognizedFirmwareText), win::_("Prompt"));
        return PostFailureOnce(call, win::_(kUnrecognizedFirmwareText));
    }
    call.packet.SetSrc_addr(kPcAddress);
    const TMfcUpdate update{catalog, label, images, header};
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::NotifyHostLinkUse(0, 1, static_cast<int32_t>(call.link.Tx_Mode), call.link.tagPcap.AdapterID);
        cfg::tag_PortCardInfo port;
        // A search that succeeds but counts no card is reported as not found.
        bool ok = SearchReceiverCards(call, catalog, false, true, false, port) && port.MfcCount > 0;
        if (ok) {
            ok = UpdateMfcFirmwareOnPort(call, update, port, 0);
            if (ok) PostStatusText(call, label + win::_(" successfully!"));
        } else {
            PostFailureOnce(call, win::_("Did not search the multi function card!"));
        }
        // Reached after success and failure alike, so the notification with 0 above gets its
        // counterpart with 1.
        cfg::NotifyHostLinkUse(1, 1, static_cast<int32_t>(call.link.Tx_Mode), call.link.tagPcap.AdapterID);
        return ok;
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    TDeviceSearch search;
    // A search that reports failure is still used if it found something.
    if (!SearchSendDevices(call, catalog, false, true, false, search) && !search.Found) return false;
    bool result = true;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!device.FindedMfc) continue;
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        EnterSendDevice(call, device, i, kClassMultiFunction);
        for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
            if (port.MfcCount == 0) continue;
            SetLinkTarget(static_cast<uint32_t>(i), port.PortOrd, call.link);
            result = UpdateMfcFirmwareOnPort(call, update, port, device.Addr);
            // Leaves only the port loop, so that LeaveSendDevice still runs for the device entered
            // above before the failure is returned.
            if (!result) break;
        }
        LeaveSendDevice(call, device);
        if (!result) return false;
        PostStatusText(call, label + win::_(" successfully!"));
    }
    return result;
}

bool RunMfcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = job.request.ArgsAs<TFirmwareRequest>();
    const auto image = RequestImage(args);
    // A request without an image ends as a send error before a command call is made.
    if (!image) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    auto call = job.Call();
    return UpdateMfcFirmware(call, catalog, job.request.MessageStr, args->FirmwareType, *image);
}

}  // namespace kav::link
