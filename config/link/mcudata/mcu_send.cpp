/*
 * Sends the chosen data set to the connected devices and reports progress as status texts.
 * SendMcuDataToAll encodes the data first, then either goes straight to the receiving cards in
 * network-card mode or walks the sending devices found by a search. A device with VSM_Support gets
 * the data block itself; for the others, manual brightness is sent to their receiving cards and
 * the rest is reported as unsupported. The packet and link settings in `call` are shared by these
 * steps, so each step sets the class, address and target it needs. The first failure ends the run.
 */
#include "config/link/mcudata/mcu_send.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/mcudata/mcu_data.h"
#include "config/link/mfc/mfc_operations.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Reads the clock of the guard rather than the system directly. localtime_r fills the local
// record, so threads do not share a result buffer.
std::tm LocalTime(const win::Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The one setting that also works without an on-board controller, since it is a single level the
// receiving cards can be given directly.
bool ManualBrightness(const cfg::TTx& tx) {
    return tx.MCU_Data_Type == McuData_Brightness && tx.AdjustBrightMode == cfg::Brightness_Manual;
}

uint8_t ManualBrightValue(const cfg::TTx& tx) {
    return static_cast<uint8_t>(cfg::BrightLevelToValue(std::min<int>(tx.BrightLevel, kMaxBrightLevel)));
}

// The receiving cards of every port of the addressed device, with its route bit set around them.
bool SendManualBrightnessToDevice(TCommandCall& call, const std::string& text, const cfg::tag_TxcInfo& device,
                                  std::size_t index, const cfg::TTx& tx) {
    // Must be paired with LeaveSendDevice, so a failing port breaks out of the loop instead of
    // returning. A device without any cards counts as done.
    EnterSendDevice(call, device, index, kClassReceivingCard);
    bool ok = true;
    for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
        if (port.RxcCount == 0) continue;
        SetLinkTarget(static_cast<uint32_t>(index), port.PortOrd, call.link);
        ok = SendBrightLevelToPort(call, LastCardAddress(port), text, port, ManualBrightValue(tx), true);
        if (!ok) break;
    }
    LeaveSendDevice(call, device);
    return ok;
}

bool SendToDeviceWithMcu(TCommandCall& call, const std::string& text, const cfg::tag_TxcInfo& device,
                         std::size_t index, const cfg::TTx& tx, const std::vector<uint8_t>& data) {
    if (tx.MCU_Data_Type == McuData_Brightness) {
        // Brightness goes to the multifunction cards on the ports first, then to the device
        // itself.
        call.packet.SetController_Class(kClassMultiFunction);
        for (const cfg::tag_PortCardInfo& port : device.ary_tagPortCardInfo) {
            if (port.MfcCount == 0) continue;
            SetLinkTarget(static_cast<uint32_t>(index), port.PortOrd, call.link);
            if (!WriteMfcBrightLevelsOnPort(call, text, port, tx)) return false;
        }
        // The packet still addresses multifunction cards; class and address go back to the sending
        // device before its own memory is written.
        call.packet.SetController_Class(kClassSendCard);
        call.packet.SetDst_addr(device.Addr);
        // A device at another address gets no mode or schedule of its own and is finished here, as
        // a success.
        if (device.Addr != kSendDeviceAddress) return true;
        if (!WriteBrightSetMode(call, kSendDeviceAddress, static_cast<uint8_t>(tx.BrightSetMode)))
            return false;
        // The longer wait applies to this one write. The result is held in `ok` so that the old
        // wait returns on failure too.
        const uint32_t wait = call.link.nReadWaitTimeOut;
        call.link.nReadWaitTimeOut = kMcuDataWaitMs;
        const bool ok = WriteMcuData(call, kSendDeviceAddress, tx.MCU_Data_Type, data);
        call.link.nReadWaitTimeOut = wait;
        return ok;
    }
    if (tx.MCU_Data_Type == McuData_Clock || tx.MCU_Data_Type == McuData_SwitchTimes) {
        return WriteMcuData(call, kSendDeviceAddress, tx.MCU_Data_Type, data);
    }
    return true;
}

}  // namespace

bool WriteMcuData(TCommandCall& call, uint16_t expectedSrc, uint8_t type, std::span<const uint8_t> data) {
    // The notify register is written only after the whole block has gone through, so a failed
    // write is never announced.
    return WriteMemoryBlock(call, expectedSrc, kMcuDataAddress, BuildMcuBlock(type, data)) &&
           WriteControlRegister(call, expectedSrc, kMcuNotifyRegister, kMcuNotifyMask, 1, kMcuNotifyMask);
}

bool WriteBrightSetMode(TCommandCall& call, uint16_t expectedSrc, uint8_t mode) {
    const std::array<uint8_t, 1> data = {mode};
    // Saved to flash only when the memory write succeeded.
    return WriteMemoryBlock(call, expectedSrc, kBrightSetModeAddress, data) &&
           SaveBlock0ToFlash(call, expectedSrc);
}

bool SendMcuDataToAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                      const cfg::TTx& tx) {
    // Encoded before anything is searched or sent, so a value out of range stops the run with no
    // device touched.
    auto data = BuildMcuData(tx.MCU_Data_Type, tx, LocalTime(call.guard.clock()));
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (!data) {
        call.link.SendResult = cfg::seSendError;
        PostStatusText(call, text + win::_(" failed!"));
        return false;
    }
    const std::string success = text + win::_(" successfully!");
    const std::string failure = text + win::_(" failed!");

    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        // Without sending devices there is nowhere to store a clock or schedule; only a fixed
        // level can be passed on to the cards.
        if (!ManualBrightness(tx)) {
            call.link.SendResult = tx.MCU_Data_Type == McuData_Clock ? cfg::seNoSupport : cfg::seOnlyPC;
            return false;
        }
        cfg::tag_PortCardInfo port;
        if (!SearchReceiverCards(call, catalog, false, false, true, port)) return false;
        call.packet.SetController_Class(kClassReceivingCard);
        // No cards on the port is a success with nothing to send.
        const bool ok = port.RxcCount == 0 || SendBrightLevelToPort(call, LastCardAddress(port), text, port,
                                                                    ManualBrightValue(tx), true);
        if (ok) PostStatusText(call, success);
        return ok;
    }
    if (call.link.Tx_Mode != cfg::Sync_Mode && call.link.Tx_Mode != cfg::QIV_Mode) return false;

    TDeviceSearch search;
    // A search that reports failure still goes on when it found something.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
    for (std::size_t n = 0; n < search.Devices.size(); ++n) {
        const cfg::tag_TxcInfo& device = search.Devices[n];
        // A skipped device still uses up its index, as `n` is also the position handed to the
        // routing calls.
        if (!SelectSendDevice(call, device, search.CascadeFound)) continue;
        call.packet.SetDst_addr(device.Addr);
        call.link.nReadWaitTimeOut = kMcuDeviceWaitMs;
        PostStatusText(call, text + win::_(",please wait ..."));
        bool ok = false;
        if (device.VSM_Support == 1) {
            // The clock is read again for each device, because the search and earlier devices take
            // time and the first reading would be late. The other data sets do not age and are
            // reused.
            if (tx.MCU_Data_Type == McuData_Clock)
                data = BuildMcuData(McuData_Clock, tx, LocalTime(call.guard.clock()));
            ok = data && SendToDeviceWithMcu(call, text, device, n, tx, *data);
        } else if (ManualBrightness(tx)) {
            ok = SendManualBrightnessToDevice(call, text, device, n, tx);
        } else {
            const bool onlyPc = tx.MCU_Data_Type == McuData_SwitchTimes ||
                                tx.MCU_Data_Type == McuData_SwitchMarker ||
                                tx.MCU_Data_Type == McuData_Brightness;
            call.link.SendResult = onlyPc ? cfg::seOnlyPC : cfg::seNoSupport;
            const auto entry = catalog.Find(device.Control_Type);
            const std::string name = entry && !entry->Name.empty() ? entry->Name : win::_("Unknown");
            std::string message = win::_("The current model controller <%s> does not support this function.");
            // The name is put in by hand, and only if the translated text kept its placeholder.
            if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, name);
            call.status.bMessageExist = true;
            PostStatusText(call, message);
            // One device without support ends the run: those before it are already written, those
            // after it are not reached.
            return false;
        }
        PostStatusText(call, ok ? success : failure);
        if (!ok) return false;
    }
    call.guard.PostStatus(call.wnd, call.status);
    return true;
}

}  // namespace kav::link
