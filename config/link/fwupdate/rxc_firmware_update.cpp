/*
 * Updates the firmware of receiver cards. RunRxcFirmwareRequest gathers images and card selection,
 * UpdateRxcFirmware checks the headers and finds the ports, and ProgramRxcFirmware handles one
 * port. It reads the versions of the chosen cards first, then writes a whole port of one
 * controller type by broadcast, or else goes through ProgramCardByCard, which leaves out images a
 * card already holds. One TPortOutcome runs through all ports: once its repower flag is set, ports
 * are no longer restarted and the update ends by asking for a manual restart.
 */
#include "config/link/fwupdate/rxc_firmware_update.h"

#include <algorithm>
#include <cstdio>

#include "config/link/commands/command_codes.h"
#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/flash_programming.h"
#include "config/link/firmware/loader_commands.h"
#include "config/link/fwupdate/firmware_images.h"
#include "config/link/guard/fault_target.h"
#include "config/link/guard/link_messages.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/host_callbacks.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

// The reply wait for one card in milliseconds. RxcPortBroadcast also uses it as the base or the
// per-card factor of a port's wait.
constexpr uint32_t kCardWaitMs = 3600;

// `data` is a view of the caller's bytes, which must stay alive until the update ends; `header` is
// read from them.
struct THeaderInfo {
    cfg::TFcgHeader header;
    std::span<const uint8_t> data;
};

// `repower` is set but not cleared while ports are walked, so a single card can decide how the
// whole update ends. `unmatched` holds card numbers counted from 1.
struct TPortOutcome {
    bool repower = false;
    std::vector<uint16_t> unmatched;
};

// The port is a copy, while catalog, label and images are references into the running update. A
// routeAddress of 0 means that no sending device lies between, as in Nic_Mode.
struct TPortContext {
    const TControllerLookup& catalog;
    const std::string& label;
    const std::vector<THeaderInfo>& images;
    cfg::tag_PortCardInfo port;
    uint16_t routeAddress = 0;
};

std::string CardPlace(const TCommunication& link, const cfg::tag_PortCardInfo& port,
                      const std::string& card) {
    if (link.Tx_Mode == cfg::Nic_Mode) return "( " + card + " )";
    return "( " + DeviceText(link, port.TxcOrd + 1) + ", " + NumberedText("Port %d", port.PortOrd + 1) +
           ", " + card + " )";
}

std::string PortPlace(const TCommunication& link, const cfg::tag_PortCardInfo& port) {
    if (link.Tx_Mode == cfg::Nic_Mode) return "";
    return "( " + DeviceText(link, port.TxcOrd + 1) + ", " + NumberedText("Port %d", port.PortOrd + 1) + " )";
}

// Each entry is a copy, so a caller can change Fcg_Enable for one card without touching the shared
// images. Their order is kept, and no fitting image gives an empty list.
std::vector<cfg::tag_FcgInfo> ImagesOfType(const std::vector<THeaderInfo>& images, uint16_t type) {
    std::vector<cfg::tag_FcgInfo> list;
    for (const auto& image : images)
        if (image.header.controllerType == type) list.push_back(ImageEntry(image.header, image.data));
    return list;
}

// The function codes must be equal. Code 0 does not settle the match alone, so the high refresh
// flag must agree too: a card with code 0 and Version_Byte0_Bit1 of 1 matches only an image with
// Fcg_highrefresh true, while for code 5 the flag is ignored.
bool ImageMatches(const cfg::tag_FcgInfo& image, uint16_t cardCode, const cfg::tag_ReadVersion& version) {
    if (image.Fcg_functioncode != cardCode) return false;
    return cardCode != 0 || image.Fcg_highrefresh == (version.Version_Byte0_Bit1 == 1);
}

// The restart of the cards of a port, with the route bit of their device cleared during the wait.
bool RestartPort(TCommandCall& call, const TPortContext& ctx, uint16_t reply) {
    // The caller must have put the broadcast address into the packet; `reply` is the card whose
    // answer is awaited. The wait grows with the port: 100 cards give 100 * 50 + 10000 = 15000 ms.
    return RestartController(call, reply, 0, false, ctx.port.RxcCount * 50u + 10000u, ctx.routeAddress,
                             ctx.routeAddress != 0, ReceiverResearch(ctx.catalog, false, true));
}

// Card by card: images the card already holds (same version, location and function code) are not
// written to it.
bool ProgramCardByCard(TCommandCall& call, const TPortContext& ctx, const std::vector<uint16_t>& chosen,
                       const std::vector<cfg::tag_ReadVersion>& versions, uint8_t largest,
                       TPortOutcome& outcome) {
    const auto& port = ctx.port;
    uint16_t currentType = 0;
    std::vector<cfg::tag_FcgInfo> list;
    // `chosen` and `versions` run in parallel: versions[k] was read from card chosen[k], so
    // entries must not be dropped from one list alone.
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const uint16_t number = chosen[k];
        if (number == 0 || number > port.RxcCount || k >= versions.size()) continue;
        const cfg::tag_ReadVersion& version = versions[k];
        // The image list is rebuilt only when the controller type changes or no image was found,
        // so neighbouring cards of one type share its entries and their flags.
        if (version.Controller_Type != currentType || list.empty()) {
            currentType = version.Controller_Type;
            list = ImagesOfType(ctx.images, currentType);
        }
        // A card whose type has no image is passed over and does not count as a failure.
        if (list.empty()) continue;
        pugi::xml_document owner;
        const pugi::xml_node controller = ctx.catalog.CopyEntry(currentType, owner);
        const std::string cardLabel =
            ctx.label + CardPlace(call.link, port, NumberedText("receiver card %d", number));
        const std::string eraseLabel = win::_("Erase receiver card Flash Information") +
                                       CardPlace(call.link, port, NumberedText("receiver card %d", number));
        // Card numbers start at 1 and addresses at StartAddr: card 5 on a port starting at 0 has
        // address 4.
        const auto address = static_cast<uint16_t>(port.StartAddr + number - 1);
        if (!controller) return PostFailureOnce(call, cardLabel + win::_(" failed!"));
        call.packet.SetDst_addr(address);
        if (version.Protocol_Series == 2) {
            for (auto& image : list) {
                // The list may come from the previous card of the same type, so its flag is set
                // again before this card is compared.
                image.Fcg_Enable = true;
                if (image.Fcg_functioncode == version.Function_Code) {
                    if (version.Firmware_Version == image.Fcg_Version) image.Fcg_Enable = false;
                } else {
                    std::vector<cfg::tag_FirmwareInfo> firmware;
                    if (!ReadFirmwareList(call, address, firmware, cardLabel))
                        return PostFailureOnce(call, cardLabel + win::_(" failed!"));
                }
            }
        } else if (version.Protocol_Series == 1) {
            if (version.Firmware_Location != kFactoryLocation) {
                for (auto& image : list) {
                    image.Fcg_Enable = true;
                    // The image is meant for the location the card runs from, so the version
                    // already read applies and only the function code must be fetched.
                    if (image.Fcg_Location == version.Firmware_Location) {
                        uint16_t code = 0;
                        // A failed read does not end the update. Code 0xFFFF stands in, and unless
                        // the image carries that same code it stays enabled and is written.
                        if (!ReadLocationFunctionCode(call, address, code, image.Fcg_Location, controller))
                            code = 0xFFFF;
                        if (ImageMatches(image, code, version) &&
                            version.Firmware_Version == image.Fcg_Version)
                            image.Fcg_Enable = false;
                        continue;
                    }
                    // Another location: the head of the image stored there tells what it holds.
                    if (image.Fcg_Location > 3) continue;
                    std::vector<uint8_t> head;
                    // 64 bytes is the least DecodeStoredImageHead accepts. A failed read leaves
                    // the image enabled, so it is written.
                    if (!ReadFlash(call, address, FirmwareLocationAddress(controller, image.Fcg_Location), 64,
                                   head))
                        continue;
                    // Doubt is settled in favour of writing: an undecodable head, another location
                    // or another function code leaves the image enabled. Only an equal version at
                    // the end switches it off.
                    const auto stored = DecodeStoredImageHead(head);
                    if (!stored || stored->location != image.Fcg_Location ||
                        stored->functionCode != image.Fcg_functioncode)
                        continue;
                    // The same rule as in ImageMatches: for function code 0 the high refresh flag
                    // must agree as well.
                    if (image.Fcg_functioncode == 0 && stored->highRefresh != image.Fcg_highrefresh) continue;
                    if (stored->version == image.Fcg_Version) image.Fcg_Enable = false;
                }
            }
            if (version.Firmware_Location >= kFactoryLocation || version.Firmware_Location != largest)
                outcome.unmatched.push_back(number);
            // One such card is enough to leave out the restart below, for the cards of other types
            // on the port too.
            if (version.Lattice_ECP5U == 1) outcome.repower = true;
        } else {
            // Cards of another protocol series are left as they are, without an error.
            continue;
        }
        call.link.nReadWaitTimeOut = kCardWaitMs;
        // The count of 1 and the card's own address make this a package for a single card, unlike
        // the port-wide call in ProgramRxcFirmware.
        if (!WriteReceiverCardPackage(call, address, cardLabel, 1, list, largest, controller))
            return PostFailureOnce(call, cardLabel + win::_(" failed!"));
    }
    // No restart is sent here; UpdateRxcFirmware posts the repower message once the ports are
    // done.
    if (outcome.repower) return true;
    // One restart goes out after all cards are written, to the broadcast address and not card by
    // card. The port's last card is the one expected to answer: StartAddr 0 with 20 cards gives
    // 4094 as destination and 19 as reply address.
    const auto broadcast = static_cast<uint16_t>(port.StartAddr + 4094);
    const auto last = static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
    call.packet.SetDst_addr(broadcast);
    call.link.nReadWaitTimeOut = kCardWaitMs;
    PostStatusText(call, ctx.label + win::_(",please wait ..."));
    if (!RestartPort(call, ctx, last)) return PostFailureOnce(call, ctx.label + win::_(" failed!"));
    return true;
}

// The cards' versions go to the firmware page after every update of a port.
void ReadBackVersions(TCommandCall& call, const TPortContext& ctx) {
    call.link.nReadWaitTimeOut = kCardWaitMs;
    // Covers the whole port, not only the chosen cards. A card that cannot be read is skipped and
    // does not change the result of the update.
    for (uint16_t n = 1; n <= ctx.port.RxcCount; ++n) {
        const std::string text = win::_("Check receiver card") +
                                 CardPlace(call.link, ctx.port, NumberedText("receiver card %d", n));
        call.packet.SetDst_addr(static_cast<uint16_t>(ctx.port.StartAddr + n - 1));
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, ctx.catalog, call.packet.Dst_addr(), false, false, 3, version, text))
            continue;
        version.Txc_Locationnum = static_cast<uint16_t>(ctx.port.TxcOrd + 1);
        version.Port_Locationnum = static_cast<uint16_t>(ctx.port.PortOrd + 1);
        version.Rxc_Locationnum = n;
        // The address is reported relative to the port: 105 on a port starting at 100 becomes 5,
        // while Rxc_Locationnum counts from 1.
        version.Address = static_cast<uint16_t>(version.Address - ctx.port.StartAddr);
        call.status.szMessagestr = text + win::_(" successfully!");
        call.status.bShowString = false;
        call.guard.PostStatus(call.wnd, call.status, TReportRecord{kReportVersion, version});
    }
}

// The port must have at least one card, which both callers check, since the last card's address is
// StartAddr + RxcCount - 1.
bool ProgramRxcFirmware(TCommandCall& call, const TPortContext& ctx, const std::vector<uint16_t>& selection,
                        TPortOutcome& outcome) {
    const auto& port = ctx.port;
    call.packet.SetController_Class(kClassReceivingCard);
    // Only the number of entries decides: as many entries as cards means the whole port, and cards
    // 1 to RxcCount are then taken without looking at the entries.
    const bool whole = selection.size() == port.RxcCount;
    std::vector<uint16_t> chosen;
    if (whole) {
        for (uint16_t n = 1; n <= port.RxcCount; ++n)
            chosen.push_back(n);
    } else {
        // Zero and numbers beyond the port are dropped and the order is kept: with four cards, {0,
        // 2, 9} leaves {2}.
        for (uint16_t s : selection)
            if (s != 0 && s <= port.RxcCount &&
                chosen.size() < std::min<std::size_t>(selection.size(), port.RxcCount))
                chosen.push_back(s);
    }
    std::vector<cfg::tag_ReadVersion> versions;
    uint16_t portType = 0;
    bool sameType = true;
    bool newProtocol = whole;
    // The chosen cards must all answer before the first write, so a card that cannot be read stops
    // the port while its flash is still untouched.
    for (uint16_t n : chosen) {
        const std::string cardLabel =
            ctx.label + CardPlace(call.link, port, NumberedText("receiver card %d", n));
        call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + n - 1));
        cfg::tag_ReadVersion version;
        if (!ReadCardVersion(call, ctx.catalog, call.packet.Dst_addr(), false, true, 3, version, cardLabel))
            return PostFailureOnce(call, cardLabel + win::_(" failed!"));
        if (versions.empty())
            portType = version.Controller_Type;
        else if (version.Controller_Type != portType)
            sameType = false;
        // The faster broadcast needs the whole port on series 2 or higher; a single older card
        // switches the port back.
        if (version.Protocol_Series < 2) newProtocol = false;
        versions.push_back(version);
    }
    // Taken over all images, whatever their controller type, and later compared with the location
    // a card runs from.
    uint8_t largest = 0;
    for (const auto& image : ctx.images)
        largest = std::max(largest, image.header.location);
    std::vector<cfg::tag_FcgInfo> list = ImagesOfType(ctx.images, portType);

    bool ok = true;
    // A broadcast gives all cards the same package, so it is used only if the whole port is chosen
    // and has one controller type.
    if (sameType && whole) {
        if (!list.empty()) {
            pugi::xml_document owner;
            const pugi::xml_node controller = ctx.catalog.CopyEntry(portType, owner);
            // This loop only fills `outcome`. The package is written to the port afterwards
            // whether or not a card matched.
            for (std::size_t k = 0; k < versions.size(); ++k) {
                const auto& version = versions[k];
                bool matched = false;
                if (version.Firmware_Location < kFactoryLocation && version.Firmware_Location == largest) {
                    // `k` starts at 0, so StartAddr + k is the address of card k + 1.
                    call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + k));
                    uint16_t code = 0;
                    if (ReadLocationFunctionCode(call, call.packet.Dst_addr(), code, largest, controller)) {
                        for (const auto& image : list) {
                            if (image.Fcg_Location != largest) continue;
                            // A card that already runs an image of this kind can be restarted by
                            // command. If the kind differs, an ECP5U card sets `repower` instead.
                            if (ImageMatches(image, code, version))
                                matched = true;
                            else if (version.Lattice_ECP5U == 1)
                                outcome.repower = true;
                        }
                    }
                } else if (version.Lattice_ECP5U == 1) {
                    // An ECP5U card that runs from another location than the highest one in the
                    // update sets `repower` without its function code being read.
                    outcome.repower = true;
                }
                if (!matched) outcome.unmatched.push_back(static_cast<uint16_t>(k + 1));
            }
            const TPortBroadcast broadcast = RxcPortBroadcast(port.StartAddr, port.RxcCount, newProtocol);
            // The frames go to the broadcast address, but only the last card of the port is taken
            // as the one that replies.
            const auto last = static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
            call.packet.SetDst_addr(broadcast.address);
            call.link.nReadWaitTimeOut = broadcast.waitMs;
            const std::string portLabel = ctx.label + PortPlace(call.link, port);
            ok = WriteReceiverCardPackage(call, last, portLabel, port.RxcCount, list, largest, controller);
            if (!ok) {
                PostFailureOnce(call, portLabel + win::_(" failed!"));
            } else if (!outcome.repower) {
                call.link.nReadWaitTimeOut = kCardWaitMs;
                PostStatusText(call, ctx.label + win::_(",please wait ..."));
                ok = RestartPort(call, ctx, last);
                if (!ok) PostFailureOnce(call, ctx.label + win::_(" failed!"));
            }
        }
    } else {
        ok = ProgramCardByCard(call, ctx, chosen, versions, largest, outcome);
    }
    // Runs after a failed write too, so the page gets the versions the cards report now and not
    // those from before the update.
    ReadBackVersions(call, ctx);
    return ok;
}

bool NoReceivers(TCommandCall& call) {
    return PostFailureOnce(call, win::_("Did not search the receiver card!"));
}

}  // namespace

// The version is stored low byte first: bytes 23 to 26 holding 02 00 01 10 give "V10010002", and
// bit 0x02 of byte 23 marks high refresh. Bytes 29 and 30 holding 34 12 give function code 0x1234.
// The text must keep the form of Fcg_Version, because ProgramCardByCard compares the two as they
// are.
std::optional<TStoredImage> DecodeStoredImageHead(std::span<const uint8_t> head) {
    if (head.size() < 64) return std::nullopt;
    TStoredImage image;
    char text[12];
    std::snprintf(text, sizeof text, "V%02X%02X%02X%02X", head[26], head[25], head[24], head[23]);
    image.version = text;
    image.highRefresh = (head[23] & 0x02) != 0;
    image.location = head[27];
    image.functionCode = static_cast<uint16_t>(head[29] | (head[30] << 8));
    return image;
}

// The two protocols differ in address and in how the wait grows. For 100 cards the new one waits
// 3600 + 20 * 100 = 5600 ms, the older one 3600 * 100 = 360000 ms.
TPortBroadcast RxcPortBroadcast(uint16_t startAddr, uint16_t cardCount, bool newProtocol) {
    if (newProtocol) return {static_cast<uint16_t>(startAddr + 4095), kCardWaitMs + 20u * cardCount};
    return {static_cast<uint16_t>(startAddr + 4094), kCardWaitMs * cardCount};
}

bool UpdateRxcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       const TRxcFirmwareJob& job) {
    call.status.bMessageExist = false;
    // Type_Fcg uses only the first image and another kind at most 255, so a list of 300 is cut to
    // 255.
    std::vector<THeaderInfo> images;
    const std::size_t count = job.kind == cfg::Type_Fcg ? std::min<std::size_t>(1, job.images.size())
                                                        : std::min<std::size_t>(255, job.images.size());
    for (std::size_t i = 0; i < count; ++i) {
        THeaderInfo info{{}, job.images[i]};
        // All headers are checked before the search, so one bad image refuses the whole set while
        // no card has been changed.
        if (!cfg::ReadFcgHeader(info.data, true, info.header) || info.header.unknownType) {
            if (auto* prompter = call.guard.prompter())
                prompter->Warn(win::_(kUnrecognizedFirmwareText), win::_("Prompt"));
            return PostFailureOnce(call, win::_(kUnrecognizedFirmwareText));
        }
        images.push_back(info);
    }
    // Without this check a request with no images would walk the ports, write nothing and could
    // still report success.
    if (images.empty()) return PostFailureOnce(call, win::_(kUnrecognizedFirmwareText));
    call.packet.SetSrc_addr(kPcAddress);
    TPortOutcome outcome;
    bool result = true;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::NotifyHostLinkUse(0, 1, static_cast<int32_t>(call.link.Tx_Mode), call.link.tagPcap.AdapterID);
        cfg::tag_PortCardInfo port;
        // In Nic_Mode there is a single port, and its selection is the one at device 0, port 0. An
        // empty selection ends in the same message as a port without cards.
        const bool chosen =
            !job.selection.empty() && !job.selection[0].empty() && !job.selection[0][0].empty();
        if (SearchReceiverCards(call, catalog, false, false, true, port) && port.RxcCount > 0 && chosen) {
            call.packet.SetController_Class(kClassReceivingCard);
            result = ProgramRxcFirmware(call, TPortContext{catalog, label, images, port, 0},
                                        job.selection[0][0], outcome);
        } else {
            result = NoReceivers(call);
        }
        // Comes before the return below, so the notification with 0 is answered after a failure
        // too.
        cfg::NotifyHostLinkUse(1, 1, static_cast<int32_t>(call.link.Tx_Mode), call.link.tagPcap.AdapterID);
        if (!result) return false;
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        TDeviceSearch search;
        if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
        // Devices without a selection entry are left out, which keeps job.selection[i] in range.
        const std::size_t devices = std::min(search.Devices.size(), job.selection.size());
        for (std::size_t i = 0; i < devices; ++i) {
            const cfg::tag_TxcInfo& device = search.Devices[i];
            if (job.selection[i].empty()) continue;
            if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
            EnterSendDevice(call, device, i, kClassReceivingCard);
            bool deviceOk = true;
            for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
                // The selection is indexed by the port's own ordinal and not by its place in the
                // list, so the ordinal is checked against the size first.
                if (port.PortOrd >= job.selection[i].size() || job.selection[i][port.PortOrd].empty() ||
                    port.RxcCount == 0)
                    continue;
                SetLinkTarget(static_cast<uint32_t>(i), port.PortOrd, call.link);
                call.packet.SetController_Class(kClassReceivingCard);
                deviceOk = ProgramRxcFirmware(call, TPortContext{catalog, label, images, port, device.Addr},
                                              job.selection[i][port.PortOrd], outcome);
                result = deviceOk;
                if (!deviceOk) break;
            }
            // The device is left before the failure is returned, so an entered device is not left
            // open.
            LeaveSendDevice(call, device);
            // A failed port stops the update: no further device is erased.
            if (!deviceOk) return false;
            PostStatusText(call, label + win::_(" successfully!"));
        }
        // Devices without receiver cards pass through the loop above without an error, so the case
        // that none has them is caught here.
        if (std::none_of(search.Devices.begin(), search.Devices.end(),
                         [](const cfg::tag_TxcInfo& d) { return d.FindedRxc; }))
            return NoReceivers(call);
    } else {
        return true;
    }
    // False here does not mean a failed write: SendResult tells the caller that the cards wait for
    // a manual restart.
    if (outcome.repower) {
        call.link.SendResult = cfg::seFPGA_Manual_Restart;
        call.status.szMessagestr = win::_(kRxcRepowerText);
        call.status.bMessageExist = true;
        call.guard.PostStatus(call.wnd, call.status);
        return false;
    }
    return result;
}

bool RunRxcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = job.request.ArgsAs<TCheckedFirmwareRequest>();
    if (args == nullptr) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    if (args->FirmwareType != cfg::Type_Fcg && args->FirmwareType != cfg::Type_RFcg) return false;
    TRxcFirmwareJob update;
    update.kind = args->FirmwareType;
    update.selection = args->Check;
    // Null buffers are skipped, so the index in update.images can be lower than in SendChars. The
    // length must therefore be looked up with `i`.
    for (std::size_t i = 0; i < args->SendChars.size(); ++i) {
        if (!args->SendChars[i]) continue;
        // A missing length means the whole buffer, and one that is too large is cut to it: 900 for
        // a buffer of 600 bytes gives 600.
        const std::size_t length =
            i < args->nSendLengths.size()
                ? std::min<std::size_t>(args->nSendLengths[i], args->SendChars[i]->size())
                : args->SendChars[i]->size();
        // Only a view is stored, so the request must keep its buffers until UpdateRxcFirmware
        // returns.
        update.images.push_back(std::span(*args->SendChars[i]).first(length));
    }
    auto call = job.Call();
    return UpdateRxcFirmware(call, catalog, job.request.MessageStr, update);
}

}  // namespace kav::link
