/*
 * Finds the ports that carry a screen's receiving cards, runs the caller's step on them and
 * reports the outcome. WalkScreenPorts chooses the path by transmit mode: Sync and QIV search the
 * sending devices and then walk one chosen port or all of them, while Nic works on its single
 * port. On a sending device the order is select, route bit and card class, link target, step,
 * leave, and leaving also follows a failure. The repower question comes after the devices are
 * left, and a yes makes the result false although the steps succeeded.
 */
#include "config/link/screensend/screen_walk.h"

#include <cstdio>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr const char* kRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

bool PortCarriesScreen(const cfg::tag_PortCardInfo& port, cfg::TTx& tx, int screenIndex, int device,
                       int portIndex) {
    // CountPortRxcs also records the count in the screen's port record.
    const uint32_t cards = CountPortRxcs(device, portIndex, tx.GetScreen(screenIndex));
    // With a single screen a port that has cards is enough, even if the configuration places none
    // there. With two screens, a port where 4 cards were found but none belongs to this screen is
    // skipped.
    return port.RxcCount > 0 && (tx.ScreenCount() == 1 || cards > 0);
}

// True means the message is posted and the caller must return false. A missing callback counts as
// no.
bool Repower(TCommandCall& call, const TScreenWalkOptions& options) {
    if (!options.needsRepower || !options.needsRepower()) return false;
    call.link.SendResult = cfg::seFPGA_Manual_Restart;
    call.status.szMessagestr = win::_(kRepowerText);
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
    return true;
}

// The callback and the text go together, so with reportEachDevice off the callback too runs once,
// at the end of the walk.
void ReportSuccess(TCommandCall& call, const TScreenWalkOptions& options) {
    if (options.afterDeviceSuccess) options.afterDeviceSuccess();
    PostStatusText(call, options.stepText + win::_(" successfully!"));
}

std::string TwoNumbers(const char* pattern, int a, int b) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, win::_(pattern).c_str(), a, b);
    return buffer;
}

bool WalkSinglePort(TCommandCall& call, const TScreenWalkOptions& options, const TDeviceSearch& search,
                    const TScreenPortStep& step) {
    const uint32_t deviceIndex = call.link.CurTxcOrd;
    // CurTxcOrd counts from 0 and the message from 1: index 2 with two devices found reports send
    // card 3.
    if (deviceIndex >= search.Devices.size()) {
        ReportMessage(call, NumberedText("The system has not detected the send card %d.",
                                         static_cast<int>(deviceIndex) + 1));
        return false;
    }
    const cfg::tag_TxcInfo& device = search.Devices[deviceIndex];
    if (device.ary_tagPortCardInfo.empty()) return false;
    // A port number beyond the device's ports takes the first port's record.
    const std::size_t portIndex =
        call.link.CurPortOrd < device.ary_tagPortCardInfo.size() ? call.link.CurPortOrd : 0;
    const cfg::tag_PortCardInfo& port = device.ary_tagPortCardInfo[portIndex];
    // At least one card must remain after the skipped ones: a skip count of 2 needs 3 cards on the
    // port.
    if (port.RxcCount <= call.link.SkipRxcCount) {
        ReportMessage(
            call, TwoNumbers("Send card %d port %d did not find the corresponding receiver card, "
                             "please re-confirm.",
                             static_cast<int>(deviceIndex) + 1, static_cast<int>(call.link.CurPortOrd) + 1));
        return false;
    }
    bool result = SelectSendDevice(call, device, search.CascadeFound);
    if (result) {
        SetLinkTarget(deviceIndex, call.link.CurPortOrd, call.link);
        call.packet.SetDst_addr(device.Addr);
        SetRouteBit(call, false, true);
        call.packet.SetController_Class(kClassReceivingCard);
        result = step(call, port, device.Addr);
    }
    // Reached whether the selection or the step succeeded or not, so the device is not left in the
    // state set up for the step.
    LeaveSendDevice(call, device);
    if (Repower(call, options)) return false;
    if (result) ReportSuccess(call, options);
    return result;
}

bool WalkAllDevices(TCommandCall& call, cfg::TTx& tx, int screenIndex, const TScreenWalkOptions& options,
                    const TDeviceSearch& search, const TScreenPortStep& step) {
    bool result = false;
    bool anyReceivers = false;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        // A device without receiving cards is passed over; if this holds for all of them, the walk
        // ends with the search message below.
        if (!device.FindedRxc) continue;
        anyReceivers = true;
        result = SelectSendDevice(call, device, search.CascadeFound);
        bool portFailed = false;
        if (result) {
            result = EnterSendDevice(call, device, i, kClassReceivingCard);
            for (std::size_t j = 0; j < device.ary_tagPortCardInfo.size(); ++j) {
                const cfg::tag_PortCardInfo& port = device.ary_tagPortCardInfo[j];
                // The test runs on skipped ports too, which keeps their RealRxcCount up to date.
                if (!PortCarriesScreen(port, tx, screenIndex, static_cast<int>(i), static_cast<int>(j)))
                    continue;
                SetLinkTarget(static_cast<uint32_t>(i), static_cast<uint32_t>(j), call.link);
                result = step(call, port, device.Addr);
                if (!result) {
                    portFailed = true;
                    break;
                }
            }
        }
        // The route bit goes off at the device itself, also after a failed port.
        LeaveSendDevice(call, device);
        // One failed port ends the whole walk: later devices are not visited, and neither the
        // repower question nor a success text follows.
        if (portFailed) return false;
        if (result && options.reportEachDevice) ReportSuccess(call, options);
    }
    if (Repower(call, options)) return false;
    if (!anyReceivers) {
        ReportMessage(call, win::_("Did not search the receiver card!"));
        return false;
    }
    if (result && !options.reportEachDevice) ReportSuccess(call, options);
    return result;
}

}  // namespace

// A message set earlier in the operation says more than the general text, so it is kept and posted
// again.
void ReportFailed(TCommandCall& call, const std::string& text) {
    if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
    call.guard.PostStatus(call.wnd, call.status);
}

// Setting bMessageExist is what makes a later ReportFailed keep this text.
void ReportMessage(TCommandCall& call, const std::string& text) {
    call.status.szMessagestr = text;
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
}

// The ordinals count from 0 and the texts from 1, so TxcOrd 0 becomes "Send card 1". Device and
// port are filled in on the gigabit port as well; the flag tells the text functions to leave them
// out.
TPlaceTexts PlaceTexts(const TCommunication& link, int screenIndex, const cfg::tag_PortCardInfo& port) {
    TPlaceTexts place;
    place.screen = NumberedText("Screen %d", screenIndex + 1);
    place.gigabit = link.Tx_Mode == cfg::Nic_Mode;
    place.device = NumberedText(link.Tx_Mode == cfg::QIV_Mode ? "Video processor %d" : "Send card %d",
                                static_cast<int>(port.TxcOrd) + 1);
    place.port = NumberedText("Port %d", static_cast<int>(port.PortOrd) + 1);
    return place;
}

// For step "Scan" on screen 0, device 0, port 1 the untranslated text is "Scan( Screen 1, Send
// card 1, Port 2 )".
std::string ScreenPortText(const std::string& stepText, const TPlaceTexts& place) {
    if (place.gigabit) return stepText + "( " + place.screen + " )";
    return stepText + "( " + place.screen + ", " + place.device + ", " + place.port + " )";
}

std::string DevicePortText(const std::string& stepText, const TPlaceTexts& place) {
    if (place.gigabit) return stepText;
    return stepText + "( " + place.device + ", " + place.port + " )";
}

// Unlike the other ordinals, cardNumber is shown as given, so the caller passes it counted from 1.
std::string ScreenCardText(const std::string& stepText, const TPlaceTexts& place, int cardNumber) {
    const std::string card = NumberedText("receiver card %d", cardNumber);
    if (place.gigabit) return stepText + "( " + place.screen + ", " + card + " )";
    return stepText + "( " + place.screen + ", " + place.device + ", " + place.port + ", " + card + " )";
}

bool WalkScreenPorts(TCommandCall& call, const TControllerLookup& catalog, cfg::TTx& tx, int screenIndex,
                     const TScreenWalkOptions& options, const TScreenPortStep& step) {
    // Cleared first, or a message left from an earlier operation would keep ReportFailed from
    // setting its own text.
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return false;
    if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        TDeviceSearch search;
        // The walk is given up only if the search failed and also found nothing; a failed search
        // with Found set goes on with the devices it has.
        if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
        if (SinglePortMode(call.link)) return WalkSinglePort(call, options, search, step);
        return WalkAllDevices(call, tx, screenIndex, options, search, step);
    }
    // Any other mode has nothing to walk and counts as done.
    if (call.link.Tx_Mode != cfg::Nic_Mode) return true;
    cfg::tag_PortCardInfo port;
    if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
    call.packet.SetController_Class(kClassReceivingCard);
    bool result = true;
    // The gigabit port has no sending device, so the screen's cards are looked up under device 0
    // and the step gets address 0. If the screen has no cards there, the step is skipped and the
    // result stays true.
    if (PortCarriesScreen(port, tx, screenIndex, 0, static_cast<int>(port.PortOrd)))
        result = step(call, port, 0);
    if (Repower(call, options)) return false;
    if (result) ReportSuccess(call, options);
    return result;
}

}  // namespace kav::link
