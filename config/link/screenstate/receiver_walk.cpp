/*
 * Runs one caller-supplied step for each port that carries receiving cards, either behind the
 * sending devices a search finds or on the single port of a gigabit network card. The link's
 * Tx_Mode picks the branch. With sending devices, the route to a device is selected first, the
 * step then runs on its occupied ports, and the device is left again before the next one is tried.
 * Packet, link target and status all live in the one TCommandCall, so each step works with what
 * the walk last set there. The address and text helpers turn a port record into what a step needs
 * for its write and its messages.
 */
#include "config/link/screenstate/receiver_walk.h"

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

bool WalkSendDevices(TCommandCall& call, const TControllerLookup& catalog,
                     const TReceiverWalkOptions& options, const TPortStep& step) {
    TDeviceSearch search;
    // A search that returns false but still sets Found is not the end: the devices it did find are
    // walked.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    bool result = false;
    bool anyReceivers = false;
    // A device that could not be selected got nothing: the walk goes on to the others but does not
    // end in success.
    bool everyDeviceReached = true;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!device.FindedRxc) continue;
        anyReceivers = true;
        result = SelectSendDevice(call, device, search.CascadeFound);
        if (!result) everyDeviceReached = false;
        // Kept apart from result, because a device that could not be selected also leaves result
        // false, yet only a failed port may end the walk.
        bool portFailed = false;
        if (result) {
            EnterSendDevice(call, device, i, kClassReceivingCard);
            for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
                // An empty port has no last card that could answer, so the step is not called for
                // it.
                if (port.RxcCount == 0) continue;
                SetLinkTarget(static_cast<uint32_t>(i), port.PortOrd, call.link);
                result = step(call, port);
                if (!result) {
                    portFailed = true;
                    break;
                }
            }
        }
        // The route bit goes off at the device itself, also after a failed port.
        LeaveSendDevice(call, device);
        if (portFailed) return false;
        if (result && options.reportDeviceSuccess && !options.prefix.empty()) {
            PostStatusText(call, options.prefix + win::_(" successfully!"));
        }
    }
    // Reached with no device marked FindedRxc, or with an empty device list. A message already in
    // the status is kept and posted instead of the general one, and without a prefix nothing is
    // posted.
    if (!anyReceivers) {
        if (!options.prefix.empty()) {
            if (!call.status.bMessageExist) {
                call.status.szMessagestr = win::_("Did not search the receiver card!");
                call.status.bMessageExist = true;
            }
            call.guard.PostStatus(call.wnd, call.status);
        }
        return false;
    }
    // The result variable only tells about the last device tried. If the second of three devices
    // cannot be selected and the third succeeds, result is true and everyDeviceReached makes the
    // walk return false.
    return result && everyDeviceReached;
}

}  // namespace

uint16_t PortGroupAddress(const cfg::tag_PortCardInfo& port) {
    return static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort);
}

// Needs at least one receiving card. StartAddr 0 with 4 cards gives 3, while 0 cards would wrap to
// 0xFFFF.
uint16_t LastCardAddress(const cfg::tag_PortCardInfo& port) {
    return static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
}

std::string DeviceText(const TCommunication& link, int number) {
    return NumberedText(link.Tx_Mode == cfg::QIV_Mode ? "Video processor %d" : "Send card %d", number);
}

std::string PortProgressText(const TCommunication& link, const std::string& prefix,
                             const cfg::tag_PortCardInfo& port) {
    if (link.Tx_Mode == cfg::Nic_Mode) return prefix;
    // TxcOrd and PortOrd count from zero and the text from one: prefix "Brightness" with both at 0
    // gives "Brightness( Send card 1, Port 1 )".
    return prefix + "( " + DeviceText(link, port.TxcOrd + 1) + ", " +
           NumberedText("Port %d", port.PortOrd + 1) + " )";
}

bool WalkReceiverPorts(TCommandCall& call, const TControllerLookup& catalog,
                       const TReceiverWalkOptions& options, const TPortStep& step) {
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        return WalkSendDevices(call, catalog, options, step);
    }
    // Any other mode ends here before a search is made, so nothing goes out on the link.
    if (call.link.Tx_Mode != cfg::Nic_Mode) return false;
    cfg::tag_PortCardInfo port;
    if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
    call.packet.SetController_Class(kClassReceivingCard);
    const bool result = port.RxcCount == 0 || step(call, port);
    if (result && options.reportDeviceSuccess && !options.prefix.empty()) {
        PostStatusText(call, options.prefix + win::_(" successfully!"));
    }
    return result;
}

}  // namespace kav::link
