/*
 * Finds the sending devices on the link, opens the route to the receiving cards of one after the
 * other, reads the firmware list of one card on the first port and posts its entries to the
 * caller's window. Between entering and leaving a device its route stays open, so the way out
 * after a failed read leaves the device too. The worker's entry point unpacks the request and
 * calls the same walk.
 */
#include "config/link/firmwarelist/rxc_firmware_lists.h"

#include <vector>

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/loader_commands.h"
#include "config/link/guard/link_messages.h"
#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {

bool ReadRxcFirmwareLists(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                          uint32_t readCard) {
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    TDeviceSearch search;
    // A search that failed can still have found devices, and the walk goes on with those unless
    // the link reports a search error.
    if (!SearchSendDevices(call, catalog, false, false, true, search) &&
        (!search.Found || call.link.SendResult == cfg::seSearchError)) {
        return false;
    }
    bool result = true;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!device.FindedRxc) continue;
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;  // passed over
        EnterSendDevice(call, device, i, kClassReceivingCard);
        const auto& ports = device.ary_tagPortCardInfo;
        if (!ports.empty() && ports.front().RxcCount > 0) {
            // Cards are addressed in a row from the port's start address: with a start of 0,
            // `readCard` 1 is the second card.
            const auto card = static_cast<uint16_t>(ports.front().StartAddr + readCard);
            call.packet.SetDst_addr(card);
            std::vector<cfg::tag_FirmwareInfo> list;
            result = ReadFirmwareList(call, card, list, label);
            if (!result) {
                LeaveSendDevice(call, device);
                return false;
            }
            for (const cfg::tag_FirmwareInfo& entry : list)
                call.guard.PostStatus(call.wnd, call.status, TReportRecord{kReportFirmwareInfo, entry});
        }
        LeaveSendDevice(call, device);
        PostStatusText(call, label + win::_(" successfully!"));
    }
    return result;
}

bool RunRxcFirmwareListRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = job.request.ArgsAs<TFirmwareListRequest>();
    auto call = job.Call();
    return ReadRxcFirmwareLists(call, catalog, job.request.MessageStr, args != nullptr ? args->ReadCard : 0);
}

}  // namespace kav::link
