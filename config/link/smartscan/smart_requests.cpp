/*
 * Runs the smart-scan steps on the worker thread. Each request takes its arguments from the job
 * and makes a call, and all but the reset hold a route frame while the card is written. The byte,
 * mux, module and row steps share one framed runner and differ only in the function passed to it,
 * while the chip, exit and save steps build their frame themselves and store their own send
 * results. The packet's address and class are shared by everything that uses the call, so code
 * that turns to the sending device has to point the packet back to the card afterwards.
 */
#include "config/link/smartscan/smart_requests.h"
#include "config/link/search/card_version_reader.h"

#include <algorithm>

#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_codes.h"
#include "config/link/defaults/default_params.h"
#include "config/link/firmware/firmware_select.h"
#include "config/link/screensend/scan_send.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/smartscan/chip_switch.h"
#include "config/link/smartscan/smart_writes.h"
#include "config/link/txcarea/txc_area.h"
#include "config/link/versions/version_reads.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/json_readers.h"
#include "config/model/common/shared_data.h"
#include "config/model/screen/rxc_load.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kCardWaitMs = 3600;
constexpr uint32_t kRestartWaitMs = 10000;
// The trial width before it is fitted to the module; the two port values below are upper limits,
// not fixed sizes.
constexpr uint32_t kTrialWidth = 512;
constexpr uint16_t kTrialPortWidth = 1280;
constexpr uint16_t kTrialPortHeight = 512;
// The first four flags make the value 0x0F in the card's control register.
constexpr std::array<bool, 6> kBlocksInUse = {true, true, true, true, false, false};
constexpr const char* kRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

// The sending device is addressed by these steps in these two modes only. In the others the route
// frame, the trial area and the reload of its block 0 are all skipped.
bool SerialMode(const TCommunication& link) {
    return link.Tx_Mode == cfg::Sync_Mode || link.Tx_Mode == cfg::QIV_Mode;
}

// Holds the sending device's route bit set while a step writes to the card, and releases it on every
// way out; the packet returns to the card after each change.
class TRouteFrame {
  public:
    // The mode is tested once and kept, so the destructor releases exactly what the constructor
    // set, even if the link's mode changes in between. When inactive, the packet is not touched
    // and keeps the address and class the caller gave it.
    TRouteFrame(TCommandCall& call, uint16_t card)
        : call_(call), card_(card), active_(SerialMode(call.link)) {
        if (!active_) return;
        Route(false, true);
    }
    ~TRouteFrame() {
        // The release is passed as not interruptible, unlike the setting, because it has to go out
        // even when the step itself was broken off.
        if (active_) Route(true, false);
    }
    // A copy would release the route bit a second time, and possibly in the middle of a step.
    TRouteFrame(const TRouteFrame&) = delete;
    TRouteFrame& operator=(const TRouteFrame&) = delete;

  private:
    // Turns the packet to the sending device for one register write and back to the card, so the
    // step's next write needs no addressing of its own.
    void Route(bool clear, bool interruptible) {
        call_.packet.SetDst_addr(kSendDeviceAddress);
        call_.packet.SetController_Class(kClassSendCard);
        SetRouteBit(call_, clear, interruptible);
        call_.packet.SetDst_addr(card_);
        call_.packet.SetController_Class(kClassReceivingCard);
    }
    // A stack object of the worker thread, which holds the link while the step runs.
    TCommandCall& call_;
    uint16_t card_;
    bool active_;
};

// Arguments without a configuration count as none, so callers may dereference Tx once this returns
// a pointer.
const TSmartScanArgs* ArgsOf(const TWorkerJob& job) {
    const auto* args = job.request.ArgsAs<TSmartScanArgs>();
    return args != nullptr && args->Tx != nullptr ? args : nullptr;
}

using TFramedStep = bool (*)(TCommandCall&, const TSmartScanArgs&);

// The frame refers to the call, so it has to be declared after it. The step's result is worked out
// before the frame is destroyed, which puts the release of the route bit after the step's last
// write. Without arguments nothing is sent.
bool RunFramed(TWorkerJob& job, TFramedStep step) {
    const TSmartScanArgs* args = ArgsOf(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    const TRouteFrame frame(call, args->Dst_addr);
    return step(call, *args);
}

uint16_t Reply(const TSmartScanArgs& a) {
    return static_cast<uint16_t>(a.ReadSrc_addr);
}

// The trial area of the first sending card: its picture from 0, 0 and every port the same 1280 x 512
// (or smaller) area at 0, 0.
void WriteTrialArea(TCommandCall& call, const TControllerLookup& catalog, const cfg::TTx& tx) {
    if (tx.TxcCount() == 0) return;
    cfg::TTxc work;
    // Works on a copy, because the operator's configuration is const and must keep its real areas.
    work.Assign(tx.GetTxc(0));
    work.Resolution_X = work.Resolution_Y = 0;
    // The smaller of the card's size and the limit, taken for each side: 1920 x 1080 gives ports
    // of 1280 x 512, and 800 x 600 gives 800 x 512.
    const uint16_t w = std::min(work.LCD_W, kTrialPortWidth);
    const uint16_t h = std::min(work.LCD_H, kTrialPortHeight);
    work.Port1_X = work.Port2_X = work.Port3_X = work.Port4_X = 0;
    work.Port1_Y = work.Port2_Y = work.Port3_Y = work.Port4_Y = 0;
    work.Port1_W = work.Port2_W = work.Port3_W = work.Port4_W = w;
    work.Port1_H = work.Port2_H = work.Port3_H = work.Port4_H = h;
    const uint16_t card = call.packet.Dst_addr();
    TDeviceSearch search;
    // A failed search or write is not handed back to the caller, which goes on with the chip step
    // either way. The output control is sent only when the area was accepted.
    if (SearchSendDevices(call, catalog, false, false, false, search) && !search.Devices.empty()) {
        call.packet.SetDst_addr(kSendDeviceAddress);
        call.packet.SetController_Class(kClassSendCard);
        if (WriteSendCardArea(call, kSendDeviceAddress, search.Devices[0], true, 0, work))
            WriteSendCardOutputControl(call, kSendDeviceAddress, search.Devices[0], false, true);
    }
    // Back to the card on the failing paths too, since the caller goes on writing through the same
    // packet.
    call.packet.SetDst_addr(card);
    call.packet.SetController_Class(kClassReceivingCard);
}

// This and the next four give the smart-scan writes the one signature RunFramed expects, each
// picking its values from the arguments.
bool SendDaByte(TCommandCall& call, const TSmartScanArgs& a) {
    return SmartScanWriteByte(call, Reply(a), kSmartDaAddress, a.nDA);
}
bool SendOeByte(TCommandCall& call, const TSmartScanArgs& a) {
    return SmartScanWriteByte(call, Reply(a), kSmartOeAddress, a.nOE);
}
bool SendRgbMux(TCommandCall& call, const TSmartScanArgs& a) {
    return SmartScanWriteRgbMux(call, Reply(a), a.ScanObj);
}
bool SendModuleSize(TCommandCall& call, const TSmartScanArgs& a) {
    return SmartScanWriteModuleSize(call, Reply(a), *a.Tx, a.bVarSTableLen, a.nRealHeight, a.nRealWidth,
                                    a.ScanObj);
}
// Takes no height, because this step derives the card height from the scan's rows per channel.
bool SendRowsPerChannel(TCommandCall& call, const TSmartScanArgs& a) {
    return SmartScanWriteRowsPerChannel(call, Reply(a), *a.Tx, a.bVarSTableLen, a.nRealWidth, a.ScanObj);
}

// The sending device takes its block 0 back from flash.
void ReloadDeviceBlock0(TCommandCall& call, uint16_t card) {
    if (!SerialMode(call.link)) return;
    call.packet.SetDst_addr(kSendDeviceAddress);
    call.packet.SetController_Class(kClassSendCard);
    ReloadBlock0FromFlash(call, kSendDeviceAddress);
    call.packet.SetDst_addr(card);
    call.packet.SetController_Class(kClassReceivingCard);
}

}  // namespace

bool RunSmartScanResetRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const TSmartScanArgs* args = ArgsOf(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    // No frame is built here to set the class, so the request sets it itself.
    call.packet.SetController_Class(kClassReceivingCard);
    TBlockWritten untouched;  // nothing is saved by the reset
    return SmartScanResetDefaults(call, catalog, *args->Tx, args->nDefScan, untouched);
}

bool RunSmartScanChipRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const TSmartScanArgs* args = ArgsOf(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    bool switched = false;
    if (!ReadRxcVersions(call, catalog, job.request.MessageStr, false, true, false, *args->Tx, switched)) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    // Tested before the route frame exists, so neither the trial area nor the card's parameters
    // are written in this case.
    if (switched) {
        job.link.SendResult = cfg::SeRxcVersionHighRefreshUnCompatbile;
        return false;
    }
    // The frame leaves the packet alone outside the serial modes, so the address and class after
    // the version read are set here for every mode.
    call.packet.SetDst_addr(args->Dst_addr);
    call.packet.SetController_Class(kClassReceivingCard);
    // Lives to the end of the function, so it also covers the trial area and the prompts below;
    // the route bit is released after them.
    const TRouteFrame frame(call, args->Dst_addr);
    if (SerialMode(job.link)) WriteTrialArea(call, catalog, *args->Tx);
    const cfg::ScanJson& m = cfg::ModuleParameters(args->ScanObj);
    // Starts from 512 and fits it to the width and scan of the module, so that the trial
    // configuration is made for a card width that suits the module.
    const uint32_t width =
        cfg::FitWidthToModules(kTrialWidth, static_cast<uint32_t>(cfg::ReadJsonInt(m, "M_Width", 0)),
                               static_cast<uint32_t>(cfg::ReadJsonInt(m, "Scan", 0)));
    job.link.nReadWaitTimeOut = args->rxcDataFlowWaitTime;
    TChipSwitchOutcome outcome;
    if (SmartScanSwitchChipFirmware(call, catalog, Reply(*args), *args->Tx, width, args->nRealHeight,
                                    args->ScanObj, kSendDeviceAddress, outcome)) {
        job.link.SendResult = cfg::seOK;
        return true;
    }
    win::Prompter* prompter = job.guard.prompter();
    // The order of these cases is safe to read from the outcome: a card that needs its power
    // switched already has firmwareOk set, so it cannot fall into the first branch. A card that
    // was not found, or a link fault without a reason text, ends in the last one.
    if (outcome.cardFound && !outcome.firmwareOk && !outcome.missingText.empty()) {
        if (prompter != nullptr)
            prompter->Warn(outcome.missingText + win::_("Then the smart scan."), win::_("Prompt"));
        job.link.SendResult = cfg::seNoFirmware;
    } else if (outcome.needsRepower) {
        // The outcome carries no text for this case; the words come from the message that the
        // firmware switch reported through the call's status.
        if (prompter != nullptr) prompter->Warn(call.status.szMessagestr, win::_("Prompt"));
        job.link.SendResult = cfg::seFPGA_Manual_Restart;
    } else {
        job.link.SendResult = cfg::seSendError;
    }
    return false;
}

bool RunSmartScanDaRequest(TWorkerJob& job, const TControllerLookup&, TMfcMonitorState&) {
    return RunFramed(job, &SendDaByte);
}
bool RunSmartScanOeRequest(TWorkerJob& job, const TControllerLookup&, TMfcMonitorState&) {
    return RunFramed(job, &SendOeByte);
}
bool RunSmartScanRgbMuxRequest(TWorkerJob& job, const TControllerLookup&, TMfcMonitorState&) {
    return RunFramed(job, &SendRgbMux);
}
bool RunSmartScanModuleRequest(TWorkerJob& job, const TControllerLookup&, TMfcMonitorState&) {
    return RunFramed(job, &SendModuleSize);
}
bool RunSmartScanRowsRequest(TWorkerJob& job, const TControllerLookup&, TMfcMonitorState&) {
    return RunFramed(job, &SendRowsPerChannel);
}

bool RunSmartScanExitRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const TSmartScanArgs* args = ArgsOf(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    call.status.szMessagestr = win::_("Exit smart scan");
    bool ok = false;
    {
        const TRouteFrame frame(call, args->Dst_addr);
        // Read after the frame was built, so in the serial modes this is the card under trial; in
        // the others it is the address the worker gave the packet.
        const uint16_t savedDst = call.packet.Dst_addr();
        const uint32_t savedWait = job.link.nReadWaitTimeOut;
        // The firmware selection starts from the start address, while the boot address stays that
        // of the saved one. Address and wait time are put back before the restart or reload.
        call.packet.SetDst_addr(static_cast<uint16_t>(args->StartDst_addr));
        job.link.nReadWaitTimeOut = kCardWaitMs;
        const TVersionReader reader = CardVersionReader(catalog, job.request.MessageStr);
        TFirmwareSwitch how;
        how.bootAddress = savedDst;
        how.waitMs = savedWait;
        how.text = job.request.MessageStr;
        cfg::tag_ReadVersion version;
        TSwitchOutcome outcome;
        const auto code = args->CurFunction_Code;
        const auto location = static_cast<uint8_t>(args->CurFirmware);
        // The same code and location are passed as both choices, because the firmware to return to
        // is already known and there is no second candidate as in the chip step.
        if (!SelectFirmwareByFunction(call, Reply(*args), reader, version, how, code, location, code,
                                      location, outcome)) {
            job.link.SendResult = cfg::seSendError;
        } else {
            call.packet.SetDst_addr(savedDst);
            job.link.nReadWaitTimeOut = savedWait;
            // Three ways from here: a card that switched and carries the Lattice mark is left for
            // the operator to re-power, another card that switched is restarted, and one that
            // already ran the right location only reloads its blocks. For example, a card running
            // location 1 with CurFirmware 1 is not restarted.
            if (outcome.switched) {
                if (version.Lattice_ECP5U != 0) {
                    job.link.SendResult = cfg::seFPGA_Manual_Restart;
                    ReportMessage(call, win::_(kRepowerText));
                } else {
                    ok = RestartController(call, Reply(*args), 0, false, kRestartWaitMs, kSendDeviceAddress,
                                           true);
                }
            } else {
                // Without a restart the trial values would stay in the card's memory, so all
                // blocks are read back from flash before the control bits put them to use.
                TBlockFlags all{};
                all.fill(true);
                ok = ReloadBlocksFromFlash(call, Reply(*args), all, true) &&
                     SetControlBits(call, Reply(*args), kBlocksInUse);
            }
            // The re-power case leaves ok false as well; without this test its result would be
            // replaced by a plain send error.
            if (!ok && job.link.SendResult != cfg::seFPGA_Manual_Restart)
                job.link.SendResult = cfg::seSendError;
        }
        // Runs on every path, a failed selection included, and still inside the frame, so the
        // release of the route bit is the last thing sent.
        ReloadDeviceBlock0(call, args->Dst_addr);
    }
    return ok;
}

bool RunSmartScanSaveRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const TSmartScanArgs* args = ArgsOf(job);
    if (args == nullptr) return false;
    auto call = job.Call();
    // Comes before the frame, unlike in the exit step, so the device reloads its block first and
    // gets its route bit set afterwards.
    ReloadDeviceBlock0(call, args->Dst_addr);
    const TRouteFrame frame(call, args->Dst_addr);
    TBlockFlags all{};
    all.fill(true);
    // The card returns to its stored parameters before the save is even considered, so the trial
    // values are dropped also when there is no new scan to keep.
    if (!ReloadBlocksFromFlash(call, Reply(*args), all, true) ||
        !SetControlBits(call, Reply(*args), kBlocksInUse)) {
        job.link.SendResult = cfg::seSendError;
        call.status.szMessagestr = job.request.MessageStr + win::_(" failed!");
        return false;
    }
    if (!args->bSmarted) {
        job.link.SendResult = cfg::seBusy;  // no new scan was found: nothing is saved
        return false;
    }
    call.status.bShowProgress = true;
    TBlockWritten written;
    // Sends the found scan for the real configuration, not for the trial one that the earlier
    // steps built.
    const TScreenSendArgs send{*args->Tx,
                               static_cast<int>(args->nScreenOrd),
                               args->ScanObj,
                               win::_("Save receiver card parameter information"),
                               true,
                               written,
                               cfg::SharedData().Paths.ConfigFolder};
    if (!SendScanParameters(call, catalog, send)) {
        job.link.SendResult = cfg::seSendError;
        return false;
    }
    return true;
}

}  // namespace kav::link
