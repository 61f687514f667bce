/*
 * Searches for sending devices and the cards behind them, reads their version records and posts
 * the results to the asking window. Control runs from a search to selecting a device, then through
 * its ports to one read per card. The steps share call.packet and call.link, so destination, card
 * class, route and timeout must be in place before a read starts. A TRxcReadState is carried
 * across the ports and devices of one operation and ends in a single display-mode decision and a
 * possible warning about mixed cards. A true result means that nothing ended the operation; flags
 * and out-parameters tell the rest.
 */
#include "config/link/versions/version_reads.h"
#include "config/link/search/card_version_reader.h"

#include <cmath>
#include <cstdio>

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/guard/fault_target.h"
#include "config/link/guard/link_messages.h"
#include "config/link/search/device_search.h"
#include "config/link/versions/txc_list_sync.h"
#include "config/model/common/shared_data.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Both waits go into link.nReadWaitTimeOut: this one before a sending device is read, the longer
// one before the walk over its ports.
constexpr uint32_t kVersionReadWaitMs = 800;
constexpr uint32_t kCardPortWaitMs = 3600;
// Multi function cards are addressed from here up: with StartAddr 1 the third card of a port gets
// 0x4000 + 1 + 3 - 1 = 0x4003.
constexpr uint16_t kMfcAddressBase = 0x4000;

// The pattern is translated here, so callers pass it untranslated and marked with N_. A
// translation has to keep the %d places in number and order. Arguments the pattern does not use
// are ignored by snprintf, and text beyond 511 characters is cut off.
std::string Format(const char* pattern, int a, int b = 0, int c = 0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, win::_(pattern).c_str(), a, b, c);
    return buffer;
}

bool VideoProcessors(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode;
}

std::string DeviceName(const TCommunication& link, int number) {
    return NumberedText(VideoProcessors(link) ? "Video processor %d" : "Send card %d", number);
}

// label + "( device, port, receiver card k )", or "( receiver card k )" on the gigabit port.
std::string CardText(const TCommunication& link, const std::string& label, const cfg::tag_PortCardInfo& port,
                     int card, const char* cardPattern = "receiver card %d") {
    // The card number counts from 1 while TxcOrd and PortOrd count from 0: TxcOrd 0, PortOrd 1 and
    // card 3 give "( Send card 1, Port 2, receiver card 3 )" after the label.
    const std::string cardName = NumberedText(cardPattern, card);
    if (link.Tx_Mode == cfg::Nic_Mode) return label + "( " + cardName + " )";
    return label + "( " + DeviceName(link, static_cast<int>(port.TxcOrd) + 1) + ", " +
           NumberedText("Port %d", static_cast<int>(port.PortOrd) + 1) + ", " + cardName + " )";
}

void Message(TCommandCall& call, const std::string& text, bool showString) {
    call.status.szMessagestr = text;
    call.status.bShowString = showString;
    call.guard.PostStatus(call.wnd, call.status);
}

void Failed(TCommandCall& call, const std::string& text) {
    // A text already flagged by bMessageExist is kept and posted in place of the general one. The
    // flag lives in the shared status, so ReadTxcVersions, ReadRxcVersions and ReadAllVersions
    // clear it before they begin.
    if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
    call.guard.PostStatus(call.wnd, call.status);
}

void ReportVersion(TCommandCall& call, const std::string& text, const cfg::tag_ReadVersion& version) {
    call.status.szMessagestr = text;
    // The flag is raised for this one post, which carries the record, and lowered again so that
    // the plain text posts that follow are not marked as data.
    call.status.bReadData = true;
    call.guard.PostStatus(call.wnd, call.status, TReportRecord{kReportVersion, version});
    call.status.bReadData = false;
}

void WarnMixed(TCommandCall& call) {
    if (call.guard.prompter() == nullptr) return;
    call.guard.prompter()->Warn(
        win::_("Receiver card in the current system version is not compatible with the "
               "existing connection, update the receiver card firmware to the same "
               "version."),
        win::_("Prompt"));
}

void NoDevice(TCommandCall& call) {
    Message(call,
            win::_(VideoProcessors(call.link) ? "Did not search the video processor!"
                                              : "Did not search the send card!"),
            true);
}

// The device selected and its version read; false when it could not be selected or read.
bool ReadDevice(TCommandCall& call, const TControllerLookup& catalog, const cfg::tag_TxcInfo& device,
                std::size_t index, bool cascade, const std::string& text, cfg::tag_ReadVersion& version,
                bool& selected) {
    // A device that cannot be selected gives true with `selected` false and `version` untouched,
    // so a caller can skip it and go on with the next one. `selected` therefore has to be tested
    // before the version is used; false is left for a failed read.
    selected = SelectSendDevice(call, device, cascade);
    if (!selected) return true;
    SetLinkTarget(static_cast<uint32_t>(index), 0, call.link);
    call.packet.SetDst_addr(device.Addr);
    call.link.nReadWaitTimeOut = kVersionReadWaitMs;
    if (!ReadCardVersion(call, catalog, kSendDeviceAddress, true, true, 3, version, text)) {
        Failed(call, text);
        return false;
    }
    // The input size and frame time come from the search record, not from this read. They are
    // copied after it so that the read cannot overwrite them.
    version.DVI_W_Input = device.DVI_W_Input;
    version.DVI_H_Input = device.DVI_H_Input;
    version.DVI_FrameTime_Input = device.DVI_FrameTime_Input;
    return true;
}

// Every port of a selected device with cards of the class: route bit on, the read per port, route off.
template <typename PortRead>
bool ReadDevicePorts(TCommandCall& call, const cfg::tag_TxcInfo& device, std::size_t index, uint8_t cardClass,
                     const PortRead& read) {
    // The device must already be selected. The class set here decides which kind of card the reads
    // in `read` address, and it stays in the packet afterwards.
    call.packet.SetDst_addr(device.Addr);
    SetRouteBit(call, false, true);
    call.packet.SetController_Class(cardClass);
    call.link.nReadWaitTimeOut = kCardPortWaitMs;
    bool result = true;
    for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
        // The link target follows the walk, so it names the device and port being read at the
        // moment.
        SetLinkTarget(static_cast<uint32_t>(index), port.PortOrd, call.link);
        if (!read(port)) {
            // Leaves the loop instead of returning, so that LeaveSendDevice below also runs after
            // a failed port. Since the device is left either way, a second walk over its ports
            // needs a new selection.
            result = false;
            break;
        }
    }
    LeaveSendDevice(call, device);
    return result;
}

bool ReadMfcPort(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                 const cfg::tag_PortCardInfo& port) {
    // A port with no multi function cards skips the loop and counts as success. The first failed
    // read ends the walk; cards before it have been reported by then.
    for (uint16_t k = 1; k <= port.MfcCount; ++k) {
        const std::string text = CardText(call.link, prefix, port, k, "multi function card %d");
        call.packet.SetDst_addr(static_cast<uint16_t>(kMfcAddressBase + port.StartAddr + k - 1));
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, catalog, call.packet.Dst_addr(), true, true, 3, version, text)) {
            Failed(call, text);
            return false;
        }
        ReportVersion(call, text + win::_(" successfully!"), version);
    }
    return true;
}

}  // namespace

// True says that no read failed, not that the cards agree; the caller has to look at the two
// flags. A port without cards gives true with both flags still set and `versions` empty.
bool CheckPortRxcTypes(TCommandCall& call, const TControllerLookup& catalog,
                       const cfg::tag_PortCardInfo& port, bool goOnAfterSeries, bool goOnAfterType,
                       TPortTypeCheck& check) {
    check = {};
    const std::string label = win::_("Search receiver card");
    uint16_t firstType = 0;
    for (uint32_t k = 1; k <= port.RxcCount; ++k) {
        const std::string text = CardText(call.link, label, port, static_cast<int>(k));
        const auto address = static_cast<uint16_t>(port.StartAddr + k - 1);
        call.packet.SetDst_addr(address);
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, catalog, address, true, true, 3, version, text)) {
            Failed(call, text);
            return false;
        }
        // Stored before the tests, so a card that ends the walk is the last entry: types 5, 5, 7
        // without goOnAfterType leave three versions and sameType false.
        check.versions.push_back(version);
        if (k == 1) firstType = version.Controller_Type;
        // The type is tested before the series. A card that breaks both rules therefore ends the
        // walk here, with allSeries2 still true, unless goOnAfterType is set.
        if (version.Controller_Type != firstType) {
            check.sameType = false;
            if (!goOnAfterType) return true;
        }
        if (version.Protocol_Series < 2) {
            check.allSeries2 = false;
            if (!goOnAfterSeries) return true;
        }
    }
    return true;
}

bool ReadPortRxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                         const cfg::tag_PortCardInfo& port, bool report, TRxcReadState& state) {
    // The version read with the running function code, through the card-version read of the search.
    for (uint32_t k = 1; k <= port.RxcCount; ++k) {
        const std::string text = CardText(call.link, prefix, port, static_cast<int>(k));
        const auto address = static_cast<uint16_t>(port.StartAddr + k - 1);
        call.packet.SetDst_addr(address);
        // Progress within this port, rounded to the nearest whole: card 3 of 8 is 37.5 and shows
        // as 38. It starts afresh at the next port. The division cannot meet a zero count, because
        // the loop does not run then.
        call.status.nPercentValue =
            static_cast<uint32_t>(std::lround(static_cast<double>(k) / port.RxcCount * 100.0));
        cfg::tag_ReadVersion version;
        const TVersionReader reader = CardVersionReader(catalog, text);
        if (!ReadCardVersionInfo(call, reader, version, text)) {
            Failed(call, text);
            return false;
        }
        // From here on the record holds the offset from the port's start, not the bus address: 7
        // with StartAddr 5 becomes 2. Code that wants to address the card again has to add
        // StartAddr.
        version.Address = static_cast<uint16_t>(version.Address - port.StartAddr);
        // Where the card sits, as the firmware page selects cards by it (numbers from 1).
        version.Txc_Locationnum = static_cast<uint16_t>(port.TxcOrd + 1);
        version.Port_Locationnum = static_cast<uint16_t>(port.PortOrd + 1);
        version.Rxc_Locationnum = static_cast<uint16_t>(k);
        // The first card read fixes the mode and later cards are compared with it, also on other
        // ports and devices, as the caller passes the same state. Bits 1, 1, 0 leave mode 1 and
        // `mixed` true; `mixed` is not taken back by later matching cards.
        if (state.mode < 0) {
            state.mode = version.Version_Byte0_Bit1;
        } else if (state.mode != version.Version_Byte0_Bit1) {
            state.mixed = true;
        }
        call.status.bShowString = false;
        // Without `report` the window gets the same success text but no version record.
        if (report) {
            ReportVersion(call, text + win::_(" successfully!"), version);
        } else {
            Message(call, text + win::_(" successfully!"), false);
        }
    }
    return true;
}

bool ReadTxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix) {
    // Other link modes have no sending device to ask here, so they end at once as success, with
    // nothing posted.
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    call.packet.SetSrc_addr(kPcAddress);
    call.status.bMessageExist = false;
    TDeviceSearch search;
    // A search that returns false may still have set Found; the devices it did collect are then
    // read. Only when both are false is the operation given up.
    if (!SearchSendDevices(call, catalog, false, false, false, search) && !search.Found) {
        NoDevice(call);
        return false;
    }
    call.status.bShowString = true;
    call.guard.PostStatus(call.wnd, call.status);
    // A device that could not be selected is passed over without a report, while a failed read
    // ends the whole loop. The number shown is the place in the search result plus 1.
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const std::string text = prefix + "( " + DeviceName(call.link, static_cast<int>(i) + 1) + " )";
        cfg::tag_ReadVersion version;
        bool selected = false;
        if (!ReadDevice(call, catalog, search.Devices[i], i, search.CascadeFound, text, version, selected))
            return false;
        if (selected) ReportVersion(call, text + win::_(" successfully!"), version);
    }
    return true;
}

bool ReadRxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     bool probe, bool warnMixed, bool report, cfg::TTx& tx, bool& switched) {
    // Cleared before anything can fail, so the early returns below leave a defined value.
    switched = false;
    call.packet.SetSrc_addr(kPcAddress);
    call.status.bMessageExist = false;
    TRxcReadState state;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        // With a network card there is no sending device in between: the search fills one port
        // record, and its cards are read directly without selecting or routing.
        if (!SearchReceiverCards(call, catalog, probe, false, true, port)) return false;
        if (port.RxcCount == 0) {
            Message(call, win::_("Did not search the receiver card!"), true);
            return false;
        }
        call.packet.SetController_Class(kClassReceivingCard);
        if (!ReadPortRxcVersions(call, catalog, prefix, port, report, state)) return false;
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        TDeviceSearch search;
        const bool found = SearchSendDevices(call, catalog, probe, false, true, search);
        // A search error ends the operation even when some devices were found; a plain false from
        // the search does not, as long as Found is set.
        if ((!found && !search.Found) || call.link.SendResult == cfg::seSearchError) return false;
        bool anyReceivers = false;
        for (std::size_t i = 0; i < search.Devices.size(); ++i) {
            const cfg::tag_TxcInfo& device = search.Devices[i];
            if (!device.FindedRxc) continue;
            // Set before the selection is tried, so that a device which has cards but cannot be
            // selected does not lead to the message that no receiver card was found.
            anyReceivers = true;
            if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
            SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
            // The lambda hands the one `state` of this operation to each port, which lets cards
            // behind different devices be compared.
            const bool ok =
                ReadDevicePorts(call, device, i, kClassReceivingCard, [&](const cfg::tag_PortCardInfo& p) {
                    return p.RxcCount == 0 || ReadPortRxcVersions(call, catalog, prefix, p, report, state);
                });
            if (!ok) return false;
            Message(call, prefix + win::_(" successfully!"), false);
        }
        if (!anyReceivers) {
            Message(call, win::_("Did not search the receiver card!"), true);
            return false;
        }
    } else {
        return true;
    }
    // Done once, after the last card. The mode is still -1 when no card was read, for example when
    // no device with cards could be selected. After a switch the status already holds the
    // announcement, so the success text must not replace it.
    switched = AnnounceDisplayModeSwitch(call.guard.prompter(), tx, state.mode, call.status);
    if (!switched) call.status.szMessagestr = prefix + win::_(" successfully!");
    call.guard.PostStatus(call.wnd, call.status);
    if (state.mixed && warnMixed) WarnMixed(call);
    return true;
}

bool ReadAllVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     cfg::TTx& tx, bool& switched) {
    switched = false;
    call.packet.SetSrc_addr(kPcAddress);
    call.status.bMessageExist = false;
    TRxcReadState state;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        // Unlike in the branch for sending devices, a false result always ends the operation here.
        // The message is left out after a search error.
        if (!SearchReceiverCards(call, catalog, true, true, true, port)) {
            if (call.link.SendResult != cfg::seSearchError)
                Message(call, win::_("Did not search the receiver card!"), true);
            return false;
        }
        // No receiver cards is a message here, not a failure: the read below then passes over zero
        // cards and the multi function cards still get their turn.
        Message(call,
                port.RxcCount > 0
                    ? NumberedText("Search the %d receiver cards!", static_cast<int>(port.RxcCount))
                    : win::_("Did not search the receiver card!"),
                true);
        call.packet.SetController_Class(kClassReceivingCard);
        if (!ReadPortRxcVersions(call, catalog, prefix, port, true, state)) return false;
        // Decided before the multi function cards are read, so `switched` can be true although a
        // failed read further down makes the function return false.
        switched = AnnounceDisplayModeSwitch(call.guard.prompter(), tx, state.mode, call.status);
        Message(call,
                port.MfcCount > 0
                    ? NumberedText("Search the %d multi function cards!", static_cast<int>(port.MfcCount))
                    : win::_("Did not search the multi function card!"),
                true);
        // The packet still carries the receiving-card class from the first pass and has to be
        // changed before the second.
        call.packet.SetController_Class(kClassMultiFunction);
        if (!ReadMfcPort(call, catalog, prefix, port)) return false;
        Message(call, prefix + win::_(" successfully!"), false);
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        TDeviceSearch search;
        if (!SearchSendDevices(call, catalog, true, true, true, search) && !search.Found) {
            NoDevice(call);
            return false;
        }
        if (call.link.SendResult == cfg::seSearchError) return false;
        call.status.bShowString = true;
        call.guard.PostStatus(call.wnd, call.status);
        const bool vp = VideoProcessors(call.link);
        for (std::size_t i = 0; i < search.Devices.size(); ++i) {
            const cfg::tag_TxcInfo& device = search.Devices[i];
            const int number = static_cast<int>(i) + 1;
            cfg::tag_ReadVersion version;
            bool selected = false;
            const std::string label = win::_(vp ? "Search video processor" : "Search send card");
            // This label serves the read and its failure text; a successful read is reported under
            // the device's name, such as "Send card 1:".
            if (!ReadDevice(call, catalog, device, i, search.CascadeFound, label, version, selected))
                return false;
            // The cards behind an unselected device are skipped along with it, and the loop goes
            // on to the next device.
            if (!selected) continue;
            call.status.bShowString = true;
            ReportVersion(call, DeviceName(call.link, number) + ":", version);
            if (device.FindedRxc) {
                const bool ok = ReadDevicePorts(
                    call, device, i, kClassReceivingCard, [&](const cfg::tag_PortCardInfo& p) {
                        // An empty port must return true, since false would end the walk over the
                        // remaining ports and with it the whole operation.
                        if (p.RxcCount == 0) {
                            Message(
                                call,
                                Format(
                                    vp ? win::N_(
                                             "Video processor %d port %d did not search the receiver card!")
                                       : win::N_("Send card %d port %d did not search the receiver card!"),
                                    number, static_cast<int>(p.PortOrd) + 1),
                                true);
                            return true;
                        }
                        Message(
                            call,
                            Format(vp ? win::N_("Video processor %d port %d search the %d receiver cards!")
                                      : win::N_("Send card %d port %d search the %d receiver cards!"),
                                   number, static_cast<int>(p.PortOrd) + 1, static_cast<int>(p.RxcCount)),
                            true);
                        return ReadPortRxcVersions(call, catalog, prefix, p, true, state);
                    });
                if (!ok) return false;
                Message(call, prefix + win::_(" successfully!"), false);
            } else {
                Message(call,
                        Format(vp ? win::N_("Video processor %d not search receiver card!")
                                  : win::N_("Send card %d not search receiver card!"),
                               number),
                        true);
            }
            if (device.FindedMfc) {
                // The receiver pass ended by leaving the device, so it is selected anew before the
                // multi function pass. If that fails, the loop moves on to the next device without
                // an error.
                if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
                const bool ok = ReadDevicePorts(
                    call, device, i, kClassMultiFunction, [&](const cfg::tag_PortCardInfo& p) {
                        if (p.MfcCount == 0) {
                            Message(
                                call,
                                Format(
                                    vp ? win::N_("Video processor %d port %d did not search the multi "
                                                 "function card!")
                                       : win::N_(
                                             "Send card %d port %d did not search the multi function card!"),
                                    number, static_cast<int>(p.PortOrd) + 1),
                                true);
                            return true;
                        }
                        Message(
                            call,
                            Format(
                                vp ? win::N_("Video processor %d port %d search the %d multi function cards!")
                                   : win::N_("Send card %d port %d search the %d multi function cards!"),
                                number, static_cast<int>(p.PortOrd) + 1, static_cast<int>(p.MfcCount)),
                            true);
                        return ReadMfcPort(call, catalog, prefix, p);
                    });
                if (!ok) return false;
            } else {
                Message(call,
                        Format(vp ? win::N_("Video processor %d not search multi function card!")
                                  : win::N_("Send card %d not search multi function card!"),
                               number),
                        true);
            }
        }
        // Waits until the loop is through, so that one decision covers the cards of all devices;
        // the mode offered is that of the first card read.
        switched = AnnounceDisplayModeSwitch(call.guard.prompter(), tx, state.mode, call.status);
        if (!switched) call.status.szMessagestr = prefix + win::_(" successfully!");
        call.guard.PostStatus(call.wnd, call.status);
    } else {
        return true;
    }
    // Here the warning does not depend on the caller, as it does in ReadRxcVersions, and it
    // follows the final status post. The operation still counts as successful.
    if (state.mixed) WarnMixed(call);
    return true;
}

// Changes `devices` in place. If a read fails midway, the entries before it already hold new
// values, while the shared searched list is left as it was.
bool RefreshSearchedTxcTypes(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                             std::vector<cfg::tag_TxcInfo>& devices, bool cascade) {
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return true;
    call.packet.SetSrc_addr(kPcAddress);
    call.packet.SetController_Class(kClassSendCard);
    for (cfg::tag_TxcInfo& device : devices) {
        // The route is chosen with the base address as destination and the device's distance from
        // it as index: base + 2 gives route 2. Only then is the packet addressed to the device
        // itself. A device whose route fails is skipped and keeps its old type and sub-version.
        call.packet.SetDst_addr(kSendDeviceAddress);
        if (!SelectTxcRoute(call, static_cast<uint8_t>(device.Addr - kSendDeviceAddress), cascade)) continue;
        call.packet.SetDst_addr(device.Addr);
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, catalog, kSendDeviceAddress, true, true, 3, version, prefix)) return false;
        device.Control_Type = version.Controller_Type;
        device.Version_Sub = version.Version_Sub;
    }
    // Reached only after the loop has run to its end, so the shared list does not take over a
    // half-refreshed state from a failed read. In the other link modes the early return above
    // leaves it unchanged.
    cfg::SharedData().SearchedTxcInfos = devices;
    return true;
}

}  // namespace kav::link
