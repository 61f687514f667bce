/*
 * Finds the controllers and cards a link can reach, by sending version reads, register reads and
 * card counts through the link guard. In Sync_Mode and QIV_Mode, SearchSendDevices reads the first
 * sending device and then walks the cascade behind it, while ReadSendDeviceInfo fills in the ports
 * and can count cards by probes where a port gives no count. SearchReceiverCards asks for a count
 * at the all-cards address instead. The methods share one call and leave their destination, class
 * and reply wait in its packet and link, so the next step has to set what it needs.
 */
#include "config/link/search/device_search.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/loader_commands.h"
#include "config/link/guard/fault_target.h"
#include "config/link/search/search_records.h"
#include "config/link/transport/network_adapters.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/shared_data.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

std::string Wait(const std::string& text) {
    return text + win::_(",please wait ...");
}
std::string Failed(const std::string& text) {
    return text + win::_(" failed!");
}

std::string SearchTitle(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode ? win::_("Search video processor") : win::_("Search send card");
}

void Address(TPhy1Packet& packet, uint16_t destination, uint8_t controllerClass) {
    packet.SetDst_addr(destination);
    packet.SetController_Class(controllerClass);
}

// A version read of the card at `destination` used as a probe: one attempt, the card itself answers.
bool Probe(TCommandCall& call, const TControllerLookup& catalog, uint16_t destination,
           uint8_t controllerClass, const std::string& text) {
    // The packet stays addressed to the probed card afterwards, so callers that go on to talk to a
    // device must address it anew.
    Address(call.packet, destination, controllerClass);
    cfg::tag_ReadVersion version;
    return ReadCardVersion(call, catalog, destination, true, true, 1, version, text);
}

}  // namespace

std::string NumberedText(const char* pattern, int number) {
    // The translation serves as the format, so it has to keep exactly one integer conversion.
    const std::string translated = win::_(pattern);
    // 16 spare bytes are enough: %d gives way to at most 11 characters, as in -2147483648, and a
    // terminating zero follows.
    std::vector<char> text(translated.size() + 16);
    std::snprintf(text.data(), text.size(), translated.c_str(), number);
    return text.data();
}

void PostStatusText(TCommandCall& call, const std::string& text) {
    call.status.szMessagestr = text;
    call.guard.PostStatus(call.wnd, call.status);
}

bool ReadCardVersion(TCommandCall& call, const TControllerLookup& catalog, uint16_t expectedSrc, bool readRom,
                     bool countResends, uint16_t tries, cfg::tag_ReadVersion& version,
                     const std::string& text) {
    PostStatusText(call, Wait(text));
    TPhy1Packet reply;
    // Starts as a failure, so a status that was never filled in cannot pass for the 0 of success.
    uint8_t status = 0xFF;
    const auto result =
        call.guard.SendWithRetry(call.link, call.packet, expectedSrc, kCmdReadVersion, {}, reply, status,
                                 {.attempts = tries, .countResends = countResends});
    if (result != cfg::seOK || status != 0 ||
        !DecodeVersionReply(reply.Data(), call.packet.Dst_addr(), version)) {
        // A reply too short to hold the record counts as a malformed one.
        if (result == cfg::seOK && status == 0) call.link.SendResult = cfg::seAnswerError;
        PostStatusText(call, Failed(text));
        return false;
    }
    // The type is known only from the reply, so the catalog can be asked no earlier. For an
    // unknown type the reply's fields are already in version although the result is false.
    const auto entry = catalog.Find(version.Controller_Type);
    if (!entry) return false;
    version.VSM_Support = static_cast<uint8_t>(entry->VSM);
    version.Protocol_Series = static_cast<uint8_t>(entry->ProtocolSeries);
    version.Function_Series = static_cast<uint8_t>(entry->FunctionSeries);
    version.SupportROM = static_cast<uint8_t>(entry->SupportROM);
    version.Lattice_ECP5U = static_cast<uint8_t>(entry->LatticeECP5U);
    // A clock block that cannot be read or applied only changes the status text; the version still
    // counts as read and the result stays true.
    if (version.VSM_Support == 1) {
        std::vector<uint8_t> block;
        if (!ReadMemory(call, expectedSrc, kClockBlockAddress, kClockBlockSize, block, tries, countResends) ||
            !ApplyClockBlock(block, version)) {
            PostStatusText(call, Failed(text));
        }
    }
    // Cards with a ROM record keep their MCU version, function code and route there.
    cfg::tag_RxcROMInfo rom;
    if (readRom && version.SupportROM == 1 &&
        ReadRomParams(call, expectedSrc, tries, countResends, rom, entry->RomParasAddr)) {
        version.MCU_Version = rom.MCU_Version;
        version.MCU_VersionOrd = rom.MCU_VersionOrd;
        version.Function_Code = static_cast<uint16_t>(rom.Function_Code);
        version.RouteSeq = rom.RouteSeq;
        version.Link_Frm_Config = rom.Link_Frm_Config;
    }
    return true;
}

bool ClearRouteBitIfSet(TCommandCall& call, uint16_t expectedSrc, uint16_t tries,
                        const std::string& /*text*/) {
    call.link.nReadWaitTimeOut = kRegisterReadWaitMs;
    uint8_t value = 0;
    bool result = ReadStatusRegister(call, expectedSrc, kRouteRegister, value, tries);
    if (result && (value & kRouteBitMask) != 0) {
        result = SetRouteBit(call, true, true);
        // The pause is taken only when a set bit was cleared, so a device that is already released
        // costs no wait.
        if (result) call.guard.clock().SleepFor(std::chrono::milliseconds(kRouteReleaseSettleMs));
    }
    return result;
}

bool ReadCascadeFlag(TCommandCall& call, const std::string& /*text*/, bool& cascade) {
    call.packet.SetDst_addr(kSendDeviceAddress);
    call.link.nReadWaitTimeOut = kRegisterReadWaitMs;
    uint8_t value = 0;
    // On failure cascade keeps its old value, so the caller has to settle it. A register value of
    // 0x0A masked with 0x08 gives 0x08, a cascade; 0x07 gives 0, none.
    if (!ReadStatusRegister(call, kSendDeviceAddress, kControlBitsRegister, value, 3)) return false;
    cascade = (value & kCascadeFlagMask) != 0;
    return true;
}

bool ReadSendDeviceInfo(TCommandCall& call, const TControllerLookup& catalog, bool probeCards, uint16_t tries,
                        bool& found, bool needMfc, bool needRxc, cfg::tag_TxcInfo& info, uint16_t txcOrd,
                        uint8_t cascadeIndex) {
    found = false;
    int64_t portCount = 2;
    info.VSM_Support = 0;
    if (const auto entry = catalog.Find(info.Control_Type)) {
        info.VSM_Support = static_cast<int32_t>(entry->VSM);
        portCount = entry->PortCount;
    }
    info.FindedRxc = false;
    info.FindedMfc = false;
    // One empty record per port; a negative count is raised to 0, as the cast to size_t would make
    // it huge.
    info.ary_tagPortCardInfo.assign(static_cast<std::size_t>(std::max<int64_t>(portCount, 0)), {});
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return false;

    const std::string title = SearchTitle(call.link);
    PostStatusText(call, Wait(title));
    // Index 2 gives 0xF002, for example. The request goes to that address, while replies are
    // expected from kSendDeviceAddress for cascaded devices too.
    const auto destination = static_cast<uint16_t>(kSendDeviceAddress + cascadeIndex);
    call.packet.SetDst_addr(destination);
    if (!ClearRouteBitIfSet(call, kSendDeviceAddress, tries, title)) return false;
    std::vector<uint8_t> block;
    if (!ReadMemory(call, kSendDeviceAddress, kInfoBlockAddress, kInfoBlockSize, block, 3, true) ||
        !DecodeSendDeviceInfo(block, txcOrd, info)) {
        PostStatusText(call, Failed(title));
        return false;
    }
    // Set before the cards are counted: from here on the device counts as found, and missing cards
    // no longer make the result false.
    found = true;
    info.Addr = destination;

    const auto countFound = [&](const cfg::tag_PortCardInfo& port) {
        if (port.RxcCount > 0) info.FindedRxc = true;
        if (port.MfcCount > 0) info.FindedMfc = true;
    };
    if (!probeCards || (!needRxc && !needMfc)) {
        for (const auto& port : info.ary_tagPortCardInfo)
            countFound(port);
    } else {
        // Ports that carry cards without a count: count the chain card by card, with the route bit set.
        const uint16_t savedDst = call.packet.Dst_addr();
        Address(call.packet, kSendDeviceAddress, kClassSendCard);
        SetRouteBit(call, false, true);
        try {
            for (auto& port : info.ary_tagPortCardInfo) {
                if (!port.CardExists || port.RxcCount != 0 || port.MfcCount != 0) {
                    countFound(port);
                    continue;
                }
                SetLinkTarget(txcOrd, port.PortOrd, call.link);
                bool card = Probe(call, catalog, port.StartAddr, kClassReceivingCard, title);
                const bool mfc = Probe(call, catalog, static_cast<uint16_t>(port.StartAddr + kMfcAddressBase),
                                       kClassMultiFunction, title);
                if (!card && !mfc) continue;
                // StartAddr itself is already probed, so the walk begins one address further on.
                // It ends at the first silent card or at the end of the port's address block.
                uint16_t next = 1;
                while (card && next < kPortAddressBlock) {
                    card = Probe(call, catalog, static_cast<uint16_t>(port.StartAddr + next),
                                 kClassReceivingCard, title);
                    ++next;
                }
                // After a silent card next is one past its offset, so 1 is taken off. With cards
                // at offsets 0, 1 and 2, offset 3 stays silent, next is 4 and the count 3. With
                // only a multi-function card next is still 1 and the count 0; a full block leaves
                // card true and counts next itself.
                port.RxcCount = card ? next : static_cast<uint16_t>(next - 1);
                if (mfc) {
                    port.MfcCount = 1;
                    info.FindedMfc = true;
                }
                if (port.RxcCount > 0) info.FindedRxc = true;
            }
        } catch (...) {
            // The route bit has to be released before the exception goes on, otherwise it would
            // stay set after a failed search.
            Address(call.packet, savedDst, kClassSendCard);
            SetRouteBit(call, true, true);
            throw;
        }
        Address(call.packet, savedDst, kClassSendCard);
        SetRouteBit(call, true, true);
    }
    // A missing kind of card shows only in the text and SendResult. When both are wanted and
    // missing, the second check overwrites the first and seNoMuli remains.
    if (needRxc && !info.FindedRxc) {
        PostStatusText(call, win::_("Did not search the receiver card!"));
        call.link.SendResult = cfg::seNoRxc;
    }
    if (needMfc && !info.FindedMfc) {
        PostStatusText(call, win::_("Did not search the multi function card!"));
        call.link.SendResult = cfg::seNoMuli;
    }
    return true;
}

bool SearchSendDevices(TCommandCall& call, const TControllerLookup& catalog, bool probeCards, bool needMfc,
                       bool needRxc, TDeviceSearch& search) {
    // Stays 2 on the early returns; 1 is set only after the addresses have passed the check
    // further down.
    call.guard.ControllerSearchState = 2;
    Address(call.packet, kSendDeviceAddress, kClassSendCard);
    if (call.link.Tx_Mode == cfg::Nic_Mode) return true;

    const std::string title = SearchTitle(call.link);
    PostStatusText(call, Wait(title));
    SetLinkTarget(0, 0, call.link);
    cfg::tag_TxcInfo record;
    cfg::tag_ReadVersion version;
    if (!ReadCardVersion(call, catalog, kSendDeviceAddress, true, true, 3, version, title)) return false;
    record.Control_Type = version.Controller_Type;
    record.Version_Sub = version.Version_Sub;
    record.Firmware_Location = version.Firmware_Location;
    bool infoFound = false;
    if (!ReadSendDeviceInfo(call, catalog, probeCards, 1, infoFound, needMfc, needRxc, record, 0, 0)) {
        call.link.SendResult = cfg::SeNoScreen;
        cfg::NotifyHostConnectState(0);
        PostStatusText(call, Failed(title));
        return false;
    }
    search.Found = true;
    // Devices are appended, so search has to come in empty: the address check below compares each
    // address with its position in the list.
    search.Devices.push_back(record);

    bool result = true;
    search.CascadeFound = false;
    if (!ReadCascadeFlag(call, title, search.CascadeFound)) search.CascadeFound = false;
    if (search.CascadeFound) {
        for (uint8_t i = 1; i < kCascadeCount; ++i) {
            // The route is chosen at the first device, so the packet goes back to it after the
            // previous round addressed one further down.
            SetLinkTarget(0, 0, call.link);
            Address(call.packet, kSendDeviceAddress, kClassSendCard);
            result = SelectTxcRoute(call, i, true);
            // A route that is not acknowledged skips this index only; the next one is still tried.
            if (!result) continue;
            call.packet.SetDst_addr(static_cast<uint16_t>(kSendDeviceAddress + i));
            SetLinkTarget(i, 0, call.link);
            record = {};
            version = {};
            // No device at this index: the chain ends here, which is no failure of the search.
            if (!ReadCardVersion(call, catalog, kSendDeviceAddress, true, true, 3, version, title)) break;
            record.Control_Type = version.Controller_Type;
            record.Version_Sub = version.Version_Sub;
            record.Firmware_Location = version.Firmware_Location;
            // This is the position in the list, not the cascade index: with index 1 skipped, the
            // device at index 2 gets 1.
            const auto txcOrd = static_cast<uint16_t>(search.Devices.size());
            result = ReadSendDeviceInfo(call, catalog, probeCards, 1, infoFound, needMfc, needRxc, record,
                                        txcOrd, i);
            if (result) search.Devices.push_back(record);
        }
    }

    // Published before the address check, so the list is replaced even when that check fails the
    // search.
    cfg::SharedData().SearchedTxcInfos = search.Devices;
    cfg::NotifyHostConnectState(1);
    call.guard.PostStatus(call.wnd, call.status);

    for (std::size_t n = 0; n < search.Devices.size() && search.Devices.size() > 1; ++n) {
        // Position 1 has to hold 0xF001. If index 1 was skipped and index 2 found, position 1
        // holds 0xF002 and the search fails. A single device is not checked at all.
        if (search.Devices[n].Addr == kSendDeviceAddress + n) continue;
        const char* text = call.link.Tx_Mode == cfg::QIV_Mode
                               ? win::N_(
                                     "Detect the cascade video processor address is not continuous, please "
                                     "power off, and then re set to video processor address, and then "
                                     "access system.")
                               : win::N_(
                                     "Detect the cascade send card address is not continuous, please power "
                                     "off, and then re set to send card address, and then access system.");
        if (auto* prompter = call.guard.prompter()) prompter->Warn(win::_(text), win::_("Prompt"));
        return false;
    }
    call.guard.ControllerSearchState = 1;
    if (result) {
        const auto count = static_cast<int>(search.Devices.size());
        PostStatusText(call, NumberedText(call.link.Tx_Mode == cfg::QIV_Mode ? "Search %d video processors!"
                                                                             : "Search %d send cards!",
                                          count));
    }
    return result;
}

bool SelectSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device, bool cascade) {
    SetLinkTarget(0, 0, call.link);
    Address(call.packet, kSendDeviceAddress, kClassSendCard);
    // The route number is the distance from the first address, 0xF002 giving 2, so Addr must not
    // lie below kSendDeviceAddress.
    return SelectTxcRoute(call, static_cast<uint8_t>(device.Addr - kSendDeviceAddress), cascade);
}

bool EnterSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device, std::size_t index,
                     uint8_t cardClass) {
    SetLinkTarget(static_cast<uint32_t>(index), 0, call.link);
    call.packet.SetDst_addr(device.Addr);
    // Sent while the packet still has the class that SelectSendDevice gave it; the class of the
    // cards may only be set afterwards, or the command would no longer be addressed to the sending
    // device.
    const bool routed = SetRouteBit(call, false, true);
    call.packet.SetController_Class(cardClass);
    return routed;
}

void LeaveSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device) {
    // Replaces the card class left by EnterSendDevice first, so that the release is addressed to
    // the sending device itself.
    Address(call.packet, device.Addr, kClassSendCard);
    SetRouteBit(call, true, true);
}

bool SearchReceiverCards(TCommandCall& call, const TControllerLookup& catalog, bool probeOnSilence,
                         bool needMfc, bool needRxc, cfg::tag_PortCardInfo& port) {
    Address(call.packet, kAllCardsOfPort, kClassAny);
    call.link.nReadWaitTimeOut = kCardCountWaitMs;
    port = {};
    call.guard.ControllerSearchState = 2;
    const std::string title = needRxc ? win::_("Search receiver card") : win::_("Search multi function card");
    PostStatusText(call, Wait(title));

    // An adapter without link cannot reach any card.
    std::vector<std::string> descriptions;
    std::vector<std::string> devices;
    ListWiredNetworkCards(descriptions, devices);
    for (std::size_t i = 0; i < devices.size() && i < descriptions.size(); ++i) {
        if (devices[i] != call.link.tagPcap.AdapterID) continue;
        uint32_t state = kOperStatusOperational;
        uint64_t speed = 0;
        GetAdapterLinkState(descriptions[i], state, speed);
        if (state == kOperStatusNonOperational) {
            call.status.bMessageExist = true;
            PostStatusText(call, win::_("Did not search the receiver card!"));
            call.link.SendResult = cfg::seNoRxc;
            cfg::NotifyHostConnectState(0);
            return false;
        }
        break;
    }

    struct Finish {  // on every way out from here on
        TCommandCall& call;
        cfg::tag_PortCardInfo& port;
        ~Finish() {
            // Worked out on leaving, when the counts are final. The class is put back as well,
            // because the count uses kClassAny and the probes set their own.
            port.CardExists = port.RxcCount != 0 || port.MfcCount != 0;
            call.packet.SetController_Class(kClassReceivingCard);
        }
    } finish{call, port};

    for (int i = 0; i < kLeadFramesBeforeCount; ++i)
        call.guard.SendPcapLeadFrame(call.link);
    const std::array<uint8_t, 4> zeros{};
    TPhy1Packet reply;
    uint8_t status = 0xFF;
    cfg::TSendResult result = cfg::SeNoAnswer;
    // Both rounds run whatever the first one gives; only the result of the second is used.
    for (int i = 0; i < 2; ++i) {
        // The request goes to all cards at once, so the source of the reply is not checked against
        // that address.
        result = call.guard.SendWithRetry(call.link, call.packet, kAllCardsOfPort, kCmdCountCards, zeros,
                                          reply, status, {.checkSrc = false, .attempts = 1});
    }
    if (result == cfg::seOK && status == 0 && reply.DataLen() < 4) result = cfg::seAnswerError;  // too short
    if (result == cfg::seOK && status == 0) {
        // Low byte first: 0x2C and 0x01 make 0x012C, 300 cards. The multi-function count has a
        // single byte and ends at 255.
        port.RxcCount = static_cast<uint16_t>(reply.Data()[1] | (reply.Data()[2] << 8));
        port.MfcCount = reply.Data()[3];
        cfg::NotifyHostConnectState(1);
        // The count itself was answered, so the result stays true even for zero cards; callers
        // that need cards have to look at port or SendResult.
        if (needRxc && port.RxcCount == 0) {
            call.status.bMessageExist = true;
            PostStatusText(call, win::_("Did not search the receiver card!"));
            call.link.SendResult = cfg::seNoRxc;
        }
        if (needMfc && port.MfcCount == 0) {
            call.status.bMessageExist = true;
            PostStatusText(call, win::_("Did not search the multi function card!"));
            call.link.SendResult = cfg::seNoMuli;
        }
        call.guard.ControllerSearchState = 1;
        return true;
    }
    // Also reached when the link reported seOK but the status byte was not 0.
    if (result != cfg::SeNoAnswer) {
        cfg::NotifyHostConnectState(0);
        call.link.SendResult = cfg::SeNoScreen;
        PostStatusText(call, Failed(title));
        return false;
    }
    if (!probeOnSilence || port.RxcCount != 0 || port.MfcCount != 0) return false;
    // The probes serve to tell the user where the chain breaks. They do not fill in the counts,
    // and the result is false even when cards answer.
    bool card = Probe(call, catalog, 0, kClassReceivingCard, title);
    const bool mfc = Probe(call, catalog, kMfcAddressBase, kClassMultiFunction, title);
    if (!card && !mfc) return false;
    int silent = 1;  // the number, from 1, of the first card that does not answer
    while (card && silent < kPortAddressBlock) {
        // Address n belongs to card n + 1. If addresses 0 and 1 answer and 2 does not, silent goes
        // from 2 to 3 and the text names card 3.
        card = Probe(call, catalog, static_cast<uint16_t>(silent), kClassReceivingCard, title);
        ++silent;
    }
    const std::string text =
        win::_("Please check the port link abnormal control card first and trying again later!") + "( " +
        NumberedText("receiver card %d", silent) + " )";
    if (auto* prompter = call.guard.prompter()) prompter->Inform(text, win::_("Prompt"));
    call.link.SendResult = cfg::seSearchError;
    PostStatusText(call, text);
    return false;
}

ReceiverSearch ReceiverResearch(const TControllerLookup& catalog, bool needMfc, bool needRxc) {
    return [&catalog, needMfc, needRxc](TCommandCall& call) {
        // The counts are dropped, only the result is handed on; probing is off, so a port that is
        // still silent raises no prompt.
        cfg::tag_PortCardInfo found;
        return SearchReceiverCards(call, catalog, false, needMfc, needRxc, found);
    };
}

}  // namespace kav::link
