/*
 * Switches the screen on or off by writing a two-bit state field, then passes the same state to
 * the multi-function cards' power outputs. On a gigabit port a single write addresses all
 * receiving cards at once; with sending devices the write goes to each selected device itself. The
 * flag write relies on the destination address already being in the packet, so SendSwitchStatus
 * sets that first.
 */
#include "config/link/screenswitch/screen_switch.h"

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/mcudata/mcu_data.h"
#include "config/link/mcudata/mcu_send.h"
#include "config/link/mfc/mfc_operations.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

bool Fail(TCommandCall& call, const std::string& prefix) {
    PostStatusText(call, prefix + win::_(" failed!"));
    return false;
}

}  // namespace

// The mask covers the lock bits too, so this write replaces a lock: a field of 0x02 becomes 0x04
// when switching off and 0 when switching on.
bool WriteSwitchFlag(TCommandCall& call, uint16_t replyAddr, bool on) {
    return WriteControlRegister(call, replyAddr, kRouteRegister, kLockMask, 0, on ? 0 : kSwitchOffValue);
}

bool SendSwitchStatus(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                      const cfg::TTx& tx, const cfg::tag_MfcConfig& settings, bool on) {
    call.packet.SetSrc_addr(kPcAddress);
    const std::string success = prefix + win::_(" successfully!");
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
        call.packet.SetController_Class(kClassReceivingCard);
        if (port.RxcCount > 0) {
            PostStatusText(call, prefix + win::_(",please wait ..."));
            call.packet.SetDst_addr(PortGroupAddress(port));
            // All cards get the write but only the last one answers, so the wait covers the whole
            // port: 4 cards give 14400 ms.
            call.link.nReadWaitTimeOut = port.RxcCount * kPortWriteWaitPerCardMs;
            if (!WriteSwitchFlag(call, LastCardAddress(port), on)) return Fail(call, prefix);
        }
        // Checked apart from the receiving cards, so a port with only multi-function cards still
        // has its outputs switched.
        if (port.MfcCount > 0 && !SwitchMfcPowerAll(call, catalog, prefix, on, settings, tx)) {
            return Fail(call, prefix);
        }
        PostStatusText(call, success);
        return true;
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return false;

    TDeviceSearch search;
    // As in the receiver walk, devices found by a search that returned false are still used.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    bool result = false;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        result = SelectSendDevice(call, device, search.CascadeFound);
        if (!result) continue;
        // The write goes to the device itself, so there is no port to name and 0 is passed.
        SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
        call.packet.SetDst_addr(device.Addr);
        if (!WriteSwitchFlag(call, kSendDeviceAddress, on)) return Fail(call, prefix);
        if (device.VSM_Support == 1 && !WriteMcuData(call, kSendDeviceAddress, McuData_SwitchMarker, {})) {
            return false;
        }
        // Only a device with multi-function cards has power outputs to switch.
        if (device.FindedMfc && !SwitchMfcPowerAll(call, catalog, prefix, on, settings, tx)) {
            return Fail(call, prefix);
        }
        PostStatusText(call, success);
    }
    return result;
}

}  // namespace kav::link
