/*
 * Runs the multi-function card operations over an open link: configuration, brightness table,
 * relays, power outputs, sensors, versions and defaults. The operations for all cards share one
 * walk, which searches the devices, selects each one that has cards and calls a step for each
 * port; most steps then go through the port's cards one by one and post a status for each.
 * Port-wide writes instead address the first card and wait for the reply of the last. The packet's
 * addresses and class and the link's target are shared state that each level sets before the next
 * one sends, so a nested operation that changes them must be followed by a restore.
 */
#include "config/link/mfc/mfc_operations.h"

#include <array>
#include <chrono>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/model/common/numbers.h"
#include "config/model/screen/screen.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint8_t kApplyRegister = 1;
// Lengths that ReadMfcAll reads back. Both are larger than the blocks written to the same
// addresses, 177 and 67 bytes.
constexpr uint32_t kMfcRam0Size = 180;
constexpr uint32_t kMfcRam1Size = 783;

// Cards are numbered from 1, so card 1 of a port sits at the base plus StartAddr. Passing MfcCount
// gives the last card.
uint16_t MfcAddress(const cfg::tag_PortCardInfo& port, int card) {
    return static_cast<uint16_t>(kMfcAddressBase + port.StartAddr + card - 1);
}

// Where a per-port step runs: the device (none on the gigabit port) and whether it sits in a cascade.
struct TMfcPlace {
    // Points into the search result owned by WalkMfcPorts, so a step must not keep it after it
    // returns.
    const cfg::tag_TxcInfo* device = nullptr;
    std::size_t index = 0;
    bool cascade = false;
};

using TMfcPortStep =
    std::function<bool(TCommandCall& call, const cfg::tag_PortCardInfo& port, const TMfcPlace&)>;

// How a walk reports and gives way. The label starts the success text, and callers fill the fields
// by position, so their order matters.
struct TMfcWalk {
    std::string label;
    bool reportMissing = true;   // "Did not search the multi function card!" when there is none
    bool interruptible = false;  // gives way to a request of higher priority before each device
};

// Returns false in either case, so a walk that finds no card fails with or without the message.
// The string flag is raised for this one text and lowered again.
bool ReportMissing(TCommandCall& call, const TMfcWalk& walk) {
    if (!walk.reportMissing) return false;
    call.status.bShowString = true;
    PostStatusText(call, win::_("Did not search the multi function card!"));
    call.status.bShowString = false;
    return false;
}

// The frame around every operation on all cards. On the gigabit port there is a single port and no
// device to select; in the two sending device modes the step runs for each port with cards,
// between entering and leaving its device. Any other mode fails without sending. The first failing
// step ends the walk, so later ports and devices are not reached.
bool WalkMfcPorts(TCommandCall& call, const TControllerLookup& catalog, const TMfcWalk& walk,
                  const TMfcPortStep& step) {
    // Cleared so that a message left by an earlier operation does not keep the failure texts below
    // from being set.
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    const std::string success = walk.label + win::_(" successfully!");
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        if (!SearchReceiverCards(call, catalog, false, true, false, port)) return false;
        if (port.MfcCount == 0) return ReportMissing(call, walk);
        // The starting address for a step; the steps here replace it with the address of a card.
        call.packet.SetDst_addr(kAllCardsOfPort);
        call.packet.SetController_Class(kClassMultiFunction);
        const bool ok = step(call, port, TMfcPlace{});
        if (ok) PostStatusText(call, success);
        return ok;
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return false;
    TDeviceSearch search;
    // A search that fails can still have found some devices, and the walk then goes on with those.
    if (!SearchSendDevices(call, catalog, false, true, false, search) && !search.Found) return false;
    bool result = false;
    bool any = false;
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!device.FindedMfc) continue;
        any = true;
        // Checked before the device is selected, so giving way leaves no device entered.
        if (walk.interruptible && call.guard.LinkInterruptRequested) return false;
        result = SelectSendDevice(call, device, search.CascadeFound);
        // A device that cannot be selected is passed over, and the walk tries the next one.
        if (!result) continue;
        EnterSendDevice(call, device, i, kClassMultiFunction);
        bool failed = false;
        for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
            if (port.MfcCount == 0) continue;
            SetLinkTarget(static_cast<uint32_t>(i), port.PortOrd, call.link);
            result = step(call, port, TMfcPlace{&device, i, search.CascadeFound});
            if (!result) {
                failed = true;
                break;
            }
        }
        // Runs after a failed step too, so the device is left before the walk returns.
        LeaveSendDevice(call, device);
        if (failed) return false;
        PostStatusText(call, success);
    }
    if (!any) return ReportMissing(call, walk);
    return result;
}

// The action on one card: true on success; `report` is sent with the success text.
using TMfcCardAction = std::function<bool(TCommandCall& call, uint16_t card, int number,
                                          const std::string& cardLabel, TReportRecord& report)>;

// Runs the action on cards 1 to MfcCount and stops at the first failure. The card address and the
// percentage are set before each action, so an action may change the destination without harm to
// the next card. An interrupt returns false without posting a status.
bool ForEachMfcCard(TCommandCall& call, const cfg::tag_PortCardInfo& port, const std::string& label,
                    cfg::Tx_Mode labelMode, bool interruptible, const TMfcCardAction& action) {
    const std::string device = DeviceText(call.link, port.TxcOrd + 1);
    const std::string portText = NumberedText("Port %d", port.PortOrd + 1);
    call.packet.SetController_Class(kClassMultiFunction);
    for (int c = 1; c <= port.MfcCount; ++c) {
        if (interruptible && call.guard.LinkInterruptRequested) return false;
        const std::string cardText = NumberedText("multi function card %d", c);
        // The device and port are named only in the sending device modes. The mode comes from the
        // caller, because some operations label by the configured mode and others by that of the
        // link.
        const bool sendDevices = labelMode == cfg::Sync_Mode || labelMode == cfg::QIV_Mode;
        const std::string cardLabel = sendDevices
                                          ? label + "( " + device + ", " + portText + ", " + cardText + " )"
                                          : label + "( " + cardText + " )";
        const uint16_t card = MfcAddress(port, c);
        call.packet.SetDst_addr(card);
        // Progress counts the card in hand as done: card 2 of 3 gives 67. It starts again on each
        // port.
        call.status.nPercentValue =
            static_cast<uint32_t>(cfg::RoundHalfUp(static_cast<double>(c) / port.MfcCount * 100.0));
        // The record starts as an empty sensor report; an action fills in its data or replaces it
        // altogether.
        TReportRecord report{kReportMfcSensors, {}};
        if (!action(call, card, c, cardLabel, report)) {
            // A message already set by a deeper call is kept, since it tells more than the general
            // text.
            if (!call.status.bMessageExist) call.status.szMessagestr = cardLabel + win::_(" failed!");
            call.guard.PostStatus(call.wnd, call.status);
            return false;
        }
        call.status.szMessagestr = cardLabel + win::_(" successfully!");
        call.status.bShowString = false;
        call.guard.PostStatus(call.wnd, call.status, std::move(report));
    }
    return true;
}

// Addresses the first card of a port with the reply wait of all its cards.
void AddressMfcPort(TCommandCall& call, const cfg::tag_PortCardInfo& port) {
    call.packet.SetDst_addr(MfcAddress(port, 1));
    // Scales the wait with the port: three cards wait three times the time of one.
    call.link.nReadWaitTimeOut = port.MfcCount * kPortWriteWaitPerCardMs;
}

// Always returns false, so a caller can post the failure and return in one statement.
bool ReportPortFailure(TCommandCall& call, const std::string& text) {
    if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
    call.guard.PostStatus(call.wnd, call.status);
    return false;
}

// Configures all cards of a port with one series of writes, sent to the first card and answered by
// the last. MfcCount must be at least 1, which the walk ensures by skipping ports without cards;
// with 0 the reply address would fall before the first card.
bool WriteMfcConfigOnPort(TCommandCall& call, const std::string& label, const cfg::tag_PortCardInfo& port,
                          const cfg::tag_MfcConfig& settings, uint32_t screenIndex) {
    const std::string text = label + "( " + NumberedText("Screen %d", static_cast<int>(screenIndex) + 1) +
                             ", " + DeviceText(call.link, port.TxcOrd + 1) + ", " +
                             NumberedText("Port %d", port.PortOrd + 1) + " )";
    PostStatusText(call, text + win::_(",please wait ..."));
    AddressMfcPort(call, port);
    const uint16_t last = MfcAddress(port, port.MfcCount);
    if (!WriteMfcRam0Block(call, last, settings)) return ReportPortFailure(call, text);
    if (!WriteMfcBrightBlock(call, last, settings)) return false;
    // Both blocks are in place before the apply bits for blocks 0 and 1 are set, and the save to
    // flash comes last, so a failed write is never followed by a save.
    if (!SetMfcApplyBits(call, last, false, true, true)) return false;
    if (!SaveMfcBlocks(call, last, false, true, true)) return ReportPortFailure(call, text);
    return true;
}

// After the automatic brightness walked every device, the walk goes on at the device it was at.
void ReturnToDevice(TCommandCall& call, const TMfcPlace& place, const cfg::tag_PortCardInfo& port) {
    // On the gigabit port no device was selected, so there is none to go back to.
    if (place.device == nullptr) return;
    SelectSendDevice(call, *place.device, place.cascade);
    EnterSendDevice(call, *place.device, place.index, kClassMultiFunction);
    // Entering the device does not name the port, so the target is set again for the port whose
    // cards are being read.
    SetLinkTarget(static_cast<uint32_t>(place.index), port.PortOrd, call.link);
}

}  // namespace

bool WriteMfcRam0Block(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings) {
    return WriteMemoryBlock(call, replyAddr, kMfcConfigAddress, BuildMfcConfigBlock(settings));
}

bool WriteMfcBrightBlock(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings) {
    return WriteMemoryBlock(call, replyAddr, kMfcBrightAddress, BuildMfcBrightBlock(settings));
}

// Takes the sensor values from the configuration's text list instead of the card settings. The
// table's automatic flag is set only in the automatic mode, so a manual or timer configuration
// sends it as 0.
bool WriteMfcBrightLevels(TCommandCall& call, uint16_t replyAddr, const cfg::TTx& tx) {
    return WriteMemoryBlock(
        call, replyAddr, kMfcBrightAddress,
        BuildMfcBrightBlock(tx.AdjustBrightMode == cfg::Brightness_Auto, tx.BrightLevels));
}

// The same bits go out as mask and value, so a false argument leaves its bit out of the write
// instead of clearing it. The arguments run from the high bit to the low one: false, true, true
// gives 3.
bool SetMfcApplyBits(TCommandCall& call, uint16_t replyAddr, bool bit2, bool bit1, bool bit0) {
    const auto bits = static_cast<uint8_t>((bit2 ? 4 : 0) | (bit1 ? 2 : 0) | (bit0 ? 1 : 0));
    return WriteControlRegister(call, replyAddr, kApplyRegister, bits, 1, bits);
}

// Takes its arguments in the same high to low order as SetMfcApplyBits, while the array runs
// upwards. Blocks 3 to 14 are never chosen here.
bool SaveMfcBlocks(TCommandCall& call, uint16_t replyAddr, bool block2, bool block1, bool block0) {
    std::array<bool, 15> blocks{};
    blocks[0] = block0;
    blocks[1] = block1;
    blocks[2] = block2;
    return SaveBlocksToFlash(call, replyAddr, blocks, false, 0, 0);
}

// Each step runs only if the one before it succeeded, so nothing is applied or saved after a
// failed block write.
bool WriteMfcRamConfig(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings) {
    return WriteMfcRam0Block(call, replyAddr, settings) && WriteMfcBrightBlock(call, replyAddr, settings) &&
           SetMfcApplyBits(call, replyAddr, false, true, true) &&
           SaveMfcBlocks(call, replyAddr, false, true, true);
}

// Writes the default block, applies it, saves block 0 and restarts the card, in that order, so the
// restart is reached only when the save has succeeded. routeAddress is handed to the restart along
// with the means to search for the receivers again.
bool WriteMfcDefaults(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddr,
                      uint16_t routeAddress) {
    return WriteMemoryBlock(call, replyAddr, kMfcConfigAddress, BuildMfcDefaultBlock()) &&
           SetMfcApplyBits(call, replyAddr, false, true, true) && SaveBlock0ToFlash(call, replyAddr) &&
           RestartController(call, replyAddr, 0, false, kMfcRestartWaitMs, routeAddress, true,
                             ReceiverResearch(catalog, true, false));
}

bool ReadMfcSensors(TCommandCall& call, uint16_t card, const std::string& cardLabel, TMfcSensorData& data) {
    PostStatusText(call, cardLabel + win::_(",please wait ..."));
    std::vector<uint8_t> area;
    // The decoder refuses anything but 80 bytes, so a short area counts as a failed read and
    // leaves data unchanged. The success text is left to the caller.
    if (!ReadMemory(call, card, kMfcStatusAddress, kMfcStatusAreaSize, area, 3, true) ||
        !DecodeMfcStatusArea(area, data)) {
        PostStatusText(call, cardLabel + win::_(" failed!"));
        return false;
    }
    return true;
}

// Carries out the plan in order, waiting between two relays. With no output enabled the plan is
// empty and the result is true without a write. A failed write ends it, and outputs already
// switched stay so.
bool SetMfcRelays(TCommandCall& call, uint16_t card, const cfg::TMfc& mfc) {
    for (const TMfcRegisterWrite& w : PlanMfcRelayWrites(mfc.IO_Enabled, mfc.IO_Status)) {
        if (!WriteControlRegister(call, card, w.reg, w.mask, kMfcRelayFlag, w.value)) return false;
        if (w.pauseAfterMs != 0) call.guard.clock().SleepFor(std::chrono::milliseconds(w.pauseAfterMs));
    }
    return true;
}

bool SwitchMfcPower(TCommandCall& call, uint16_t card, const cfg::tag_MfcConfig& settings, bool on) {
    for (const TMfcRegisterWrite& w : PlanMfcPowerWrites(settings, on)) {
        if (!WriteControlRegister(call, card, w.reg, w.mask, kMfcRelayFlag, w.value)) return false;
        // When switching on, this wait falls between the two writes of one pulse; when switching
        // off, the plan has no pauses.
        if (w.pauseAfterMs != 0) call.guard.clock().SleepFor(std::chrono::milliseconds(w.pauseAfterMs));
    }
    return true;
}

bool SendMfcConfigToAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                        const cfg::tag_MfcConfig& settings, uint32_t screenIndex) {
    // Neither reports missing cards nor gives way to other requests, so with no card found the
    // result is false without a message.
    return WalkMfcPorts(call, catalog, {label, false, false},
                        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace&) {
                            return WriteMfcConfigOnPort(c, label, port, settings, screenIndex);
                        });
}

// Reads the sensors of every card for the report and, where the brightness follows the sensor,
// passes a changed level on to the screen. It gives way to other requests before each device and
// each card. The caller keeps the state between passes, so an unchanged level is not sent again.
bool MonitorMfcs(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                 const cfg::tag_MfcConfig& settings, cfg::Tx_Mode configuredMode, TMfcMonitorState& state) {
    return WalkMfcPorts(
        call, catalog, {label, true, true},
        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace& place) {
            return ForEachMfcCard(
                c, port, label, c.link.Tx_Mode, true,
                [&](TCommandCall& cc, uint16_t card, int, const std::string& cardLabel,
                    TReportRecord& report) {
                    TMfcSensorData data;
                    if (!ReadMfcSensors(cc, card, cardLabel, data)) return false;
                    report.Data = data;
                    // A device with its own controller support is left out of the sensor control
                    // unless the configured mode is the gigabit port.
                    const bool withoutMcu = place.device == nullptr || place.device->VSM_Support == 0;
                    const bool followsSensor =
                        configuredMode == cfg::Nic_Mode ||
                        ((configuredMode == cc.link.Tx_Mode || configuredMode == cfg::QIV_Mode) &&
                         withoutMcu);
                    // The level is used only if the automatic setting is on, the light sensor is
                    // online and the level differs from the last one sent.
                    if (followsSensor && settings.BRI_Auto && data.BrightOnline &&
                        data.BrightLevel != state.LastAutoBrightLevel) {
                        cc.link.Priority = cfg::ptNormal;
                        // The level is remembered only after a successful send, so a failed one is
                        // tried again at the next reading. The failure does not fail the card,
                        // whose sensor data is still reported.
                        if (SendBrightLevel(cc, catalog, "", data.BrightLevel))
                            state.LastAutoBrightLevel = data.BrightLevel;
                        // Needed whether or not the send succeeded, because the remaining cards of
                        // this port are addressed through the device selected here.
                        ReturnToDevice(cc, place, port);
                    }
                    return true;
                });
        });
}

bool ReadMfcAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label) {
    return WalkMfcPorts(
        call, catalog, {label, true, false},
        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace&) {
            return ForEachMfcCard(
                c, port, label, c.link.Tx_Mode, false,
                [&](TCommandCall& cc, uint16_t card, int, const std::string& cardLabel,
                    TReportRecord& report) {
                    // The two parameter areas are read for the log only; the sensors decide.
                    PostStatusText(cc, cardLabel + win::_(",please wait ..."));
                    std::vector<uint8_t> ram0;
                    // A reply of the wrong length is treated like a failed read: the text is
                    // posted and the card goes on to the next area.
                    if (!ReadMemory(cc, card, kMfcConfigAddress, kMfcRam0Size, ram0, 3, true) ||
                        ram0.size() != kMfcRam0Size)
                        PostStatusText(cc, cardLabel + win::_(" failed!"));
                    std::vector<uint8_t> ram1;
                    if (!ReadMemoryBlock(cc, card, kMfcBrightAddress, kMfcRam1Size, ram1) ||
                        ram1.size() != kMfcRam1Size)
                        PostStatusText(cc, cardLabel + win::_(" failed!"));
                    TMfcSensorData data;
                    if (!ReadMfcSensors(cc, card, cardLabel, data)) return false;
                    report.Data = data;
                    return true;
                });
        });
}

// Sets each card's relays from the record with its number in the given screen. Numbers start again
// at 1 on every port, so the first card of each port takes record 0.
bool SetMfcRelaysAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                     const cfg::TTx& tx, uint32_t screenIndex) {
    // An index past the last screen gives no screen; the cards are then still walked and reported
    // as successful, but none is written.
    const cfg::TScreen* screen = static_cast<int>(screenIndex) < tx.ScreenCount()
                                     ? &tx.GetScreen(static_cast<int>(screenIndex))
                                     : nullptr;
    return WalkMfcPorts(
        call, catalog, {label, true, false},
        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace&) {
            return ForEachMfcCard(
                c, port, label, tx.Tx_Mode, false,
                [&](TCommandCall& cc, uint16_t card, int number, const std::string&, TReportRecord&) {
                    // A card the screen has no record for keeps its relays.
                    if (screen == nullptr || number > screen->MfcCount()) return true;
                    return SetMfcRelays(cc, card, screen->GetMfc(number - 1));
                });
        });
}

// Every card gets the same settings, so the choice of outputs is the same on all of them. The
// labels follow the configured mode instead of that of the link.
bool SwitchMfcPowerAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       bool on, const cfg::tag_MfcConfig& settings, const cfg::TTx& tx) {
    return WalkMfcPorts(call, catalog, {label, true, false},
                        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace&) {
                            return ForEachMfcCard(
                                c, port, label, tx.Tx_Mode, false,
                                [&](TCommandCall& cc, uint16_t card, int, const std::string&,
                                    TReportRecord&) { return SwitchMfcPower(cc, card, settings, on); });
                        });
}

bool ReadMfcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& label) {
    return WalkMfcPorts(call, catalog, {label, true, false},
                        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace&) {
                            return ForEachMfcCard(c, port, label, c.link.Tx_Mode, false,
                                                  [&](TCommandCall& cc, uint16_t card, int,
                                                      const std::string& cardLabel, TReportRecord& report) {
                                                      cfg::tag_ReadVersion version;
                                                      if (!ReadCardVersion(cc, catalog, card, true, true, 3,
                                                                           version, cardLabel))
                                                          return false;
                                                      // Replaces the sensor record prepared for the card,
                                                      // so the receiver of the status sees a version
                                                      // report.
                                                      report = TReportRecord{kReportVersion, version};
                                                      return true;
                                                  });
                        });
}

// Resets the cards one at a time, each with its own write, save and restart, so a failure leaves
// the earlier cards already on their defaults.
bool SetMfcDefaultParams(TCommandCall& call, const TControllerLookup& catalog, const std::string& label) {
    return WalkMfcPorts(
        call, catalog, {label, true, false},
        [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, const TMfcPlace& place) {
            // The restart needs the address of the device the card hangs on; the gigabit port has
            // no device record, so the general address stands in.
            const uint16_t route = place.device != nullptr ? place.device->Addr : kSendDeviceAddress;
            return ForEachMfcCard(c, port, label, c.link.Tx_Mode, false,
                                  [&](TCommandCall& cc, uint16_t card, int, const std::string&,
                                      TReportRecord&) { return WriteMfcDefaults(cc, catalog, card, route); });
        });
}

// Sends only the brightness table to the cards of one port, the way WriteMfcConfigOnPort sends
// both blocks. It sets the destination and the wait but not the controller class or the link
// target, so the caller must have set these, and the port must have at least one card.
bool WriteMfcBrightLevelsOnPort(TCommandCall& call, const std::string& label,
                                const cfg::tag_PortCardInfo& port, const cfg::TTx& tx) {
    const std::string text = label + "( " + DeviceText(call.link, port.TxcOrd + 1) + ", " +
                             NumberedText("Port %d", port.PortOrd + 1) + " )";
    PostStatusText(call, text + win::_(",please wait ..."));
    AddressMfcPort(call, port);
    const uint16_t last = MfcAddress(port, port.MfcCount);
    if (!WriteMfcBrightLevels(call, last, tx)) return false;
    // Only bit 1 is set and only block 1 is saved, so the configuration in block 0 is neither
    // applied nor saved again.
    if (!SetMfcApplyBits(call, last, false, true, false)) return false;
    if (!SaveMfcBlocks(call, last, false, true, false)) return ReportPortFailure(call, text);
    return true;
}

}  // namespace kav::link
