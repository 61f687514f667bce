/*
 * Walks the sending devices found on the link and gives each one it can select its area and output
 * control, saves block 0 and then writes the configuration backup. The screen is locked before the
 * first write and unlocked after the last. A failed write ends the walk, while a failed backup
 * lets it go on but is remembered, so the run still ends as failed. The gigabit link has no
 * sending device, so there the run succeeds at once.
 */
#include "config/link/sysparams/send_device_params.h"

#include <optional>

#include "config/link/backup/config_backup.h"
#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/search/device_search.h"
#include "config/link/txcarea/txc_area.h"
#include "config/link/worker/worker_request.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kDeviceWaitMs = 800;

}  // namespace

bool WriteSendDeviceParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                               const cfg::TTx& tx) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Nic_Mode) return true;
    TDeviceSearch search;
    // A search that returns false but has Found set still goes on with the devices it lists.
    if (!SearchSendDevices(call, catalog, false, false, false, search) && !search.Found) return false;
    SendScreenLock(call, catalog, text, true);
    // Stays false when no device can be selected, so a run that wrote nothing is not reported as
    // done.
    bool result = false;
    // A device whose backup failed still leaves the run failed when a later device's backup succeeds.
    std::optional<std::string> backupFailure;
    const bool vp = call.link.Tx_Mode == cfg::QIV_Mode;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        // The link target counts devices from 0, while the texts shown to the operator count from
        // 1.
        SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
        call.packet.SetDst_addr(device.Addr);
        call.link.nReadWaitTimeOut = kDeviceWaitMs;
        const std::string deviceText =
            NumberedText(vp ? "Setting video processor %d parameters" : "Setting send card %d parameters",
                         static_cast<int>(i) + 1);
        PostStatusText(call, deviceText + win::_(",please wait ..."));
        // A device without its own record in the configuration has nothing to be given.
        const bool written = static_cast<int>(i) < tx.TxcCount() &&
                             WriteSendCardArea(call, kSendDeviceAddress, device, false, tx.FPS_Half_Flag,
                                               tx.GetTxc(static_cast<int>(i))) &&
                             WriteSendCardOutputControl(call, kSendDeviceAddress, device, false, true) &&
                             SaveBlock0ToFlash(call, kSendDeviceAddress);
        if (!written) {
            ReportFailed(call, deviceText);
            result = false;
            break;
        }
        result = BackupConfigToFlash(call, catalog, text, tx);
        PostStatusText(call, text + win::_(result ? " successfully!" : " failed!"));
        // The first failure's message is copied now, because the next device's texts overwrite the
        // status.
        if (!result && !backupFailure) backupFailure = call.status.szMessagestr;
    }
    // With device 1 failed and device 2 fine, result is true here and is turned back to false with
    // the message of device 1. When result is already false, the later failure's own message
    // stays.
    if (backupFailure && result) {
        result = false;
        call.status.szMessagestr = *backupFailure;
    }
    // Unlocking uses the same status, so the outcome is put aside and restored before the final
    // post.
    const std::string kept = call.status.szMessagestr;
    const bool keptFlag = call.status.bMessageExist;
    SendScreenLock(call, catalog, text, false);
    call.status.szMessagestr = kept;
    call.status.bMessageExist = keptFlag;
    call.guard.PostStatus(call.wnd, call.status);
    return result;
}

bool RunSendDeviceParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    // The configuration is dereferenced below, so a request without one ends here, before a call
    // is made.
    if (request == nullptr || request->Tx == nullptr) return false;
    auto call = job.Call();
    return WriteSendDeviceParameters(call, catalog, job.request.MessageStr, *request->Tx);
}

}  // namespace kav::link
