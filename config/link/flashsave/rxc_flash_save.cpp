/*
 * Makes receiving cards copy chosen parameter blocks from memory to flash, one port after the
 * other. A network link has a single port, found by its own search; on sending cards and video
 * processors the devices are walked, and each is selected, entered, saved port by port and left
 * again. Progress and outcome go to the caller's window as status texts. The first port that fails
 * ends the work, but its device is left first.
 */
#include "config/link/flashsave/rxc_flash_save.h"

#include <algorithm>
#include <array>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Sends to all cards of the port at once but takes the reply from the last one. The wait grows
// with the number of cards: ten cards at 3600 ms make 36000 ms.
bool SaveOnPort(TCommandCall& call, const cfg::tag_PortCardInfo& port, const TBlockFlags& blocks) {
    call.packet.SetDst_addr(PortGroupAddress(port));
    call.link.nReadWaitTimeOut = port.RxcCount * kPortWriteWaitPerCardMs;
    // The block command takes 15 flags and the caller gives eleven; those past the end stay false.
    std::array<bool, 15> chosen{};
    std::copy(blocks.begin(), blocks.end(), chosen.begin());
    const auto total = static_cast<uint32_t>(CountTrueFlags(blocks));
    return SaveBlocksToFlash(call, LastCardAddress(port), chosen, true, 0, total);
}

void ReportFailure(TCommandCall& call, const std::string& text) {
    // A more exact message set deeper down is kept; the general text is used only when there is
    // none.
    if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
    call.guard.PostStatus(call.wnd, call.status);
}

}  // namespace

bool SaveRxcParamsToFlash(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                          const TBlockFlags& blocks) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
        call.packet.SetController_Class(kClassReceivingCard);
        if (port.RxcCount == 0) return true;
        PostStatusText(call, label + win::_(",please wait ..."));
        if (!SaveOnPort(call, port, blocks)) {
            ReportFailure(call, label);
            return false;
        }
        PostStatusText(call, label + win::_(" successfully!"));
        return true;
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;

    TDeviceSearch search;
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    bool result = true;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!device.FindedRxc) continue;
        result = SelectSendDevice(call, device, search.CascadeFound);
        if (!result) continue;  // passed over without a message
        result = EnterSendDevice(call, device, i, kClassReceivingCard);
        bool portFailed = false;
        for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
            // If entering the device failed, its ports are all skipped, yet the loop still runs
            // through to `LeaveSendDevice`.
            if (!result || port.RxcCount == 0) continue;
            SetLinkTarget(static_cast<uint32_t>(i), port.PortOrd, call.link);
            const std::string text = PortProgressText(call.link, label, port);
            // Percentages count the blocks of one port, so each port starts again from 0.
            call.status.nPercentValue = 0;
            PostStatusText(call, text + win::_(",please wait ..."));
            if (!SaveOnPort(call, port, blocks)) {
                ReportFailure(call, text);
                portFailed = true;
                // Leaves the loop rather than the function, so that the device's route is closed
                // before false is returned.
                break;
            }
        }
        LeaveSendDevice(call, device);
        if (portFailed) return false;
        if (result) PostStatusText(call, label + win::_(" successfully!"));
    }
    return result;
}

}  // namespace kav::link

namespace kav::link {

bool RunSaveRxcParamsRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* save = job.request.ArgsAs<TSaveBlocksRequest>();
    if (save == nullptr) return false;  // a request without its block flags saves nothing
    auto call = job.Call();
    return SaveRxcParamsToFlash(call, catalog, job.request.MessageStr, save->Blocks);
}

}  // namespace kav::link
