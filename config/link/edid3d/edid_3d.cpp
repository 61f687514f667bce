/*
 * Writes or erases the EDID in the flash of sending cards and sets their 3D mode. A worker request
 * enters through a Run function, which unpacks the job and calls the matching Send function; that
 * one hands a per-card step to a shared loop. The loop finds the devices, selects each in turn,
 * addresses the packet to it and reports the outcome, so a step relies on the destination already
 * being set. The small byte builders are free of communication and fix the layouts the steps
 * write.
 */
#include "config/link/edid3d/edid_3d.h"

#include <functional>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/screen/tx.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint8_t k3DRegister = 4;
// Covers bits 0, 1 and 4 to 7, just those ThreeDByte can set; bits 2 and 3 stay outside the mask.
constexpr uint8_t k3DMask = 0xF3;
constexpr uint8_t k3DDelayRegister = 5;

// Restart data by the catalog's VSM: none for 0, the byte 2 (normal start) for 1.
int RestartDataKind(pugi::xml_node controller) {
    // Any VSM value other than 1 gives kind 0, not only 0 itself.
    return cfg::ReadControllerAttr(controller, "VSM") == 1 ? 1 : 0;
}

using TCardStep = std::function<bool(TCommandCall& call, const cfg::tag_TxcInfo& card, bool first,
                                     const std::string& text)>;

// The loop of the three requests; only on serial sending cards.
bool ForEachSendCard(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                     const std::string& gigabitText, const TCardStep& step) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Nic_Mode) return PostFailureOnce(call, gigabitText);
    // Network mode has already failed with its own text; any other mode that is not serial counts
    // as done without a card being addressed.
    if (call.link.Tx_Mode != cfg::Sync_Mode) return true;
    TDeviceSearch search;
    // A search that reports failure is still used if it found something; the request fails only
    // when both are false.
    if (!SearchSendDevices(call, catalog, false, false, false, search) && !search.Found) {
        return PostFailureOnce(call, win::_("Did not search the send card!"));
    }
    // Runs from the last device to the first: with three devices the step texts carry 3, 2, 1. The
    // step's `first` flag is therefore true on the final pass. The decrement inside the test keeps
    // the unsigned index from wrapping, and an empty list skips the loop.
    for (std::size_t n = search.Devices.size(); n-- > 0;) {
        const cfg::tag_TxcInfo& card = search.Devices[n];
        if (!SelectSendDevice(call, card, search.CascadeFound)) continue;
        const std::string text = DeviceStepText(call.link, label, static_cast<int>(n + 1));
        call.packet.SetDst_addr(card.Addr);
        // The first failing step ends the request, so devices with a lower index are left
        // untouched.
        if (!step(call, card, n == 0, text)) return PostFailureOnce(call, text + win::_(" failed!"));
        PostStatusText(call, label + win::_(" successfully!"));
    }
    return true;
}

}  // namespace

// Upper bounds belong to the lower level: at a height of 768, c = 108 gives 0, 130 gives 1, 165
// gives 2 and 165.5 gives 3.
int RequiredResolutionLevel(double c, uint16_t h) {
    if ((c > 108 && c <= 130) || h > 1024) return 1;
    if (c > 130 && c <= 165) return 2;
    if (c > 165) return 3;
    return 0;
}

// WriteEdid asks for a text only when the needed level exceeds the card's, so level 0 does not
// arrive from there and the default branch serves level 3.
std::string ResolutionRefusalText(int level) {
    switch (level) {
        case 1:
            return win::_(
                "Detect the current send card does not support the resolution mode, please upgrade to "
                "the V******01 version of the send card program!");
        case 2:
            return win::_(
                "Detect the current send card does not support the resolution mode, please upgrade to "
                "the V******02 version of the send card program!");
        default:
            return win::_(
                "Detect the current send card does not support the resolution mode, please upgrade to "
                "the V******03 version of the send card program!");
    }
}

// Bit 0 is the enable, bit 1 is set for signal 1, and the upper half holds the low four bits of
// the delay in 5 ms units. Enabled, signal 1 and 100 ms: 100 / 5 = 20, times 16 is 0x140, masked
// to 0x40, which gives 0x43.
uint8_t ThreeDByte(bool enabled, uint8_t signal, uint16_t delayMs) {
    uint32_t value = (enabled ? 1u : 0u) | (signal == 1 ? 2u : 0u);
    value |= ((delayMs / 5u) * 16u) & 0xF0u;
    return static_cast<uint8_t>(value);
}

// Holds the delay bits above the four in ThreeDByte, since 80 ms is 16 units of 5 ms. For 100 ms
// this is 1, and 1 * 16 + 4 restores the 20 units. The quotient fits the byte up to 20479 ms.
uint8_t ThreeDDelayByte(uint16_t delayMs) {
    return static_cast<uint8_t>(delayMs / 80u);
}

// Width and height go low byte first: a width of 1920 (0x0780) becomes 0x80, 0x07.
std::array<uint8_t, 5> ResolutionModeBytes(const cfg::TTxc& txc) {
    return {static_cast<uint8_t>(txc.Resolution_W), static_cast<uint8_t>(txc.Resolution_W >> 8),
            static_cast<uint8_t>(txc.Resolution_H), static_cast<uint8_t>(txc.Resolution_H >> 8),
            static_cast<uint8_t>(txc.DVI_Frame)};
}

// The mark precedes the data, so 128 bytes of EDID make a record of 129, and empty data still
// yields the mark alone.
std::vector<uint8_t> EdidFlashRecord(std::span<const uint8_t> edid) {
    std::vector<uint8_t> record;
    record.reserve(edid.size() + 1);
    record.push_back(kEdidMark);
    record.insert(record.end(), edid.begin(), edid.end());
    return record;
}

// Writes the card's memory only; unlike Write3DSettings it does not follow up with a flash save.
bool WriteTxcResolutionMode(TCommandCall& call, uint16_t src, const cfg::TTxc& txc, const std::string&) {
    const auto bytes = ResolutionModeBytes(txc);
    return WriteMemoryBlock(call, src, kResolutionModeAddress, bytes);
}

bool WriteEdid(TCommandCall& call, const TControllerLookup& catalog, uint16_t src,
               const cfg::tag_TxcInfo& card, uint32_t restartWaitMs, const cfg::TTxc& txc,
               std::span<const uint8_t> edid, const std::string& text) {
    // Must live as long as `controller`, because a pugixml node is only a handle into its
    // document.
    pugi::xml_document owner;
    const pugi::xml_node controller = catalog.CopyEntry(card.Control_Type, owner);
    if (!controller) return false;
    const int needed = RequiredResolutionLevel(txc.DVI_Clk, txc.Resolution_H);
    // The low two bits of the sub-version are the level the card offers: 0x05 offers 1 and is
    // refused when 2 is needed. The test stands before the erase, so a refused card keeps its
    // flash contents.
    if ((card.Version_Sub & 0x03) < needed) {
        PostFailureOnce(call, ResolutionRefusalText(needed));
        call.link.SendResult = cfg::seUnCompatbile;
        return false;
    }
    call.status.nPercentValue = 0;
    PostStatusText(call, text + win::_(",please wait ..."));
    const auto address = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "EDID_Addr"));
    const auto record = EdidFlashRecord(edid);
    bool ok = EraseWriteFlash(call, src, win::_("Erase send card Flash Information"), text, address, 1,
                              record, false);
    // Restarted only after the record was written; a failed write leaves the card running as it
    // was.
    if (ok) ok = RestartController(call, src, RestartDataKind(controller), false, restartWaitMs, 0, false);
    PostStatusText(call, text + (ok ? win::_(" successfully!") : win::_(" failed!")));
    return ok;
}

// Erases the EDID area and writes nothing in its place. On failure it returns without a closing
// text, which the card loop then posts.
bool ResetEdid(TCommandCall& call, const TControllerLookup& catalog, uint16_t src, uint32_t restartWaitMs,
               bool restartAllowed, uint16_t controllerType, const std::string& text) {
    pugi::xml_document owner;
    const pugi::xml_node controller = catalog.CopyEntry(controllerType, owner);
    if (!controller) return false;
    call.status.nPercentValue = 0;
    PostStatusText(call, text + win::_(",please wait ..."));
    const auto address = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "EDID_Addr"));
    if (!EraseFlashRange(call, src, text, address, 1, true)) return false;
    bool ok = true;
    // Both the caller and the catalog entry must agree to the restart; otherwise the erase alone
    // counts as success.
    if (restartAllowed && cfg::ReadControllerAttr(controller, "EDID_ReConfig") == 1) {
        ok = RestartController(call, src, RestartDataKind(controller), false, restartWaitMs, 0, false);
    }
    if (ok) PostStatusText(call, text + win::_(" successfully!"));
    return ok;
}

bool Write3DSettings(TCommandCall& call, uint16_t src, const cfg::TTxc& txc, const std::string&) {
    const uint8_t value = ThreeDByte(txc.Enable_3D, txc.Signal_3D, txc.DelayTime_3D);
    const uint8_t delay = ThreeDDelayByte(txc.DelayTime_3D);
    const std::array<uint8_t, 2> memory = {value, delay};
    // Each write runs only if the one before succeeded, so the flash save is reached only once
    // both registers and the memory copy are written.
    return WriteControlRegister(call, src, k3DRegister, k3DMask, 1, value) &&
           WriteControlRegister(call, src, k3DDelayRegister, 0xFF, 1, delay) &&
           WriteMemoryBlock(call, src, k3DMemoryAddress, memory) && SaveBlock0ToFlash(call, src);
}

bool SendEdid(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
              const cfg::TTxc& txc, std::span<const uint8_t> edid) {
    return ForEachSendCard(
        call, catalog, label, win::_("Gigabit ethernet mode, do not need to set EDID!"),
        [&](TCommandCall& c, const cfg::tag_TxcInfo& card, bool first, const std::string& text) {
            // Only the device at index 0, the last one handled, is given the restart wait; the
            // others pass 0. Capturing by reference works because the loop finishes before this
            // function returns.
            return WriteEdid(c, catalog, kSendDeviceAddress, card, first ? kEdidRestartWaitMs : 0, txc, edid,
                             text);
        });
}

bool SendResetEdid(TCommandCall& call, const TControllerLookup& catalog, const std::string& label) {
    return ForEachSendCard(
        call, catalog, label, win::_("Gigabit ethernet mode, do not need to reset EDID!"),
        [&](TCommandCall& c, const cfg::tag_TxcInfo& card, bool first, const std::string& text) {
            // The restart is allowed here for each card, which leaves the decision to the
            // catalog's EDID_ReConfig.
            return ResetEdid(c, catalog, kSendDeviceAddress, first ? kEdidRestartWaitMs : 0, true,
                             card.Control_Type, text);
        });
}

bool Send3DSettings(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                    const cfg::TTxc& txc) {
    return ForEachSendCard(call, catalog, label, win::_("Gigabit ethernet mode, do not need to set EDID!"),
                           [&](TCommandCall& c, const cfg::tag_TxcInfo&, bool, const std::string& text) {
                               // No restart follows, so the step ignores the card entry and the
                               // `first` flag.
                               return Write3DSettings(c, kSendDeviceAddress, txc, text);
                           });
}

namespace {
// Returns null when the arguments or their Txc are absent, having set the send error; callers must
// then stop before dereferencing.
const TFirmwareRequest* CardArgs(TWorkerJob& job) {
    const auto* args = job.request.ArgsAs<TFirmwareRequest>();
    if (args == nullptr || args->Txc == nullptr) {
        job.link.SendResult = cfg::seSendError;
        return nullptr;
    }
    return args;
}
}  // namespace

bool RunEdidRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = CardArgs(job);
    if (args == nullptr) return false;
    std::span<const uint8_t> edid;
    // The stated length is capped at the buffer's size: 256 stated over 128 bytes gives 128.
    // Without a buffer the span stays empty. It borrows the request's storage, which must outlast
    // the send.
    if (args->SendChar)
        edid = std::span(*args->SendChar)
                   .first(std::min<std::size_t>(args->nSendLength, args->SendChar->size()));
    auto call = job.Call();
    return SendEdid(call, catalog, job.request.MessageStr, *args->Txc, edid);
}

// Needs no card arguments, since the erase takes everything from the search and the catalog.
bool RunResetEdidRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    auto call = job.Call();
    return SendResetEdid(call, catalog, job.request.MessageStr);
}

bool Run3DRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    const auto* args = CardArgs(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    return Send3DSettings(call, catalog, job.request.MessageStr, *args->Txc);
}

}  // namespace kav::link
