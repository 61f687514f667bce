/*
 * Runs queued link requests one after another on an owned thread. SendCommand stores a request and
 * sets an event; Execute copies the request out and RunRequest holds and opens the link, lets
 * Dispatch address the packet and call the registered operation, then closes the link and posts
 * the result. The pending request, the operations and the console enabler are shared between
 * threads under mutex_, while status_ is touched by the worker thread alone. The outcome travels
 * in the link's SendResult, which is read before the link is released.
 */
#include "config/link/worker/communicate_thread.h"

#include <exception>

#include "config/model/common/host_callbacks.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// The firmware kind a request names; requests without one count as receiving-card firmware.
cfg::TFirmwareType RequestFirmwareType(const TWorkerRequest& request) {
    if (const auto* firmware = request.ArgsAs<TFirmwareRequest>()) return firmware->FirmwareType;
    if (const auto* checked = request.ArgsAs<TCheckedFirmwareRequest>()) return checked->FirmwareType;
    return cfg::Type_Fcg;
}

}  // namespace

TCommunicateThread::TCommunicateThread(TLinkGuard& guard, TCommunication& link)
    : guard_(guard), pendingLink_(&link), commandEvent_(true, false, guard.clock()) {
    // Started in the body, when all members are constructed, because Execute uses the mutex and
    // the event from its first pass.
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

TCommunicateThread::~TCommunicateThread() {
    TerminateThread();
}

void TCommunicateThread::TerminateThread() {
    // The stop request comes before the event, so the woken loop already sees it and leaves
    // without taking a request that is still pending. The joinable check allows a second call,
    // such as the destructor's after an explicit one.
    thread_.request_stop();
    commandEvent_.Set();
    if (thread_.joinable()) thread_.join();
}

void TCommunicateThread::RegisterOperation(cfg::TSendType kind, TWorkerOperation operation) {
    std::lock_guard lock(mutex_);
    operations_[kind] = std::move(operation);
}

void TCommunicateThread::SetConsoleEnabler(ConsoleEnabler enabler) {
    std::lock_guard lock(mutex_);
    consoleEnabler_ = std::move(enabler);
}

void TCommunicateThread::SendCommand(TCommunication& link, const std::string& message, win::WindowHandle hdl,
                                     TRequestArgs args) {
    {
        std::lock_guard lock(mutex_);
        // Only the pointer is kept, so the link must live until its request has run. The kind is
        // copied now, and a later change of the link's SendType does not alter this request.
        pendingLink_ = &link;
        pending_.SendType = link.SendType;
        pending_.MessageStr = message;
        pending_.hdl = hdl;
        pending_.Args = std::move(args);
    }
    commandEvent_.Set();
}

void TCommunicateThread::Execute(std::stop_token stop) {
    while (!stop.stop_requested()) {
        if (!commandEvent_.Wait(stop)) continue;
        // TerminateThread sets the same event, so being woken does not yet mean that there is a
        // request.
        if (stop.stop_requested()) break;
        TWorkerRequest request;
        TCommunication* link = nullptr;
        {
            // Taking the request and resetting the event together: a request queued while this one
            // runs wakes the worker again.
            std::lock_guard lock(mutex_);
            request = pending_;
            link = pendingLink_;
            commandEvent_.Reset();
        }
        // Runs without the lock, so SendCommand can queue the next request meanwhile. The count
        // rises only after the closing reports have been posted.
        RunRequest(*link, request);
        ++finished_;
    }
}

void TCommunicateThread::Console(ConsoleEnable state) {
    ConsoleEnabler enabler;
    {
        std::lock_guard lock(mutex_);
        // The enabler is copied and called after unlocking. Under the lock, an enabler that queued
        // a request would deadlock on the mutex, which is not recursive.
        enabler = consoleEnabler_;
    }
    if (enabler) enabler(state);
}

void TCommunicateThread::OpenFailed(TCommunication& link) {
    // An active console makes this the video-processor path whatever Tx_Mode says. With Nic_Mode
    // and Net_connect, for example, it gives the network text and seOpenCommError, whereas without
    // the console Nic_Mode returns silently.
    const bool console = guard_.QIVConsoleActive;
    const bool qivPath = console || link.Tx_Mode == cfg::QIV_Mode;
    const char* text = nullptr;
    if (link.Tx_Mode == cfg::Nic_Mode && !console) {
        return;  // the gigabit network card: no message, the result stays seBusy
    }
    if (!qivPath || link.QIV_Comm_Mode == cfg::Serial_connect) {
        text = win::N_(
            "Not detected serial, check the serial cable is properly connected and installed serial driver!");
        if (!console) cfg::NotifyHostConnectState(0);
    } else if (link.QIV_Comm_Mode == cfg::Net_connect) {
        text = win::N_(
            "The device is not detected in the network. Please check whether the network is connected to a "
            "device!");
    } else {
        text = win::N_(
            "The device is not detected by WiFi, please check whether the WiFi is connected to a device!");
    }
    // By the gettext convention N_ only marks the texts above for translation; the lookup in the
    // current language happens here.
    status_.szMessagestr = win::_(text);
    status_.bMessageExist = true;
    link.SendResult = cfg::seOpenCommError;
}

cfg::TSendResult TCommunicateThread::Dispatch(TCommunication& link, const TWorkerRequest& request,
                                              const DispatchEntry& entry, TPhy1Packet& packet) {
    // An entry with neither On nor Off keeps the flag as it is, which is off at this point, since
    // RunRequest clears it at the end of each request.
    if (entry.progress == ProgressFlag::On) status_.bShowProgress = true;
    if (entry.progress == ProgressFlag::Off) status_.bShowProgress = false;
    switch (entry.target) {
        case PacketTarget::SendDevice:
            packet.SetDst_addr(kSendDeviceAddress);
            packet.SetController_Class(0);
            break;
        case PacketTarget::SendDeviceDestination:
            packet.SetDst_addr(kSendDeviceAddress);
            break;
        case PacketTarget::VideoProcessor:
            // The console stays disabled while the operation runs; RunRequest sets its next state
            // after the link is released, for the kinds that send the finished report.
            Console(ConsoleEnable::Disable);
            packet.SetDst_addr(kVideoProcessorAddress);
            packet.SetController_Class(8);
            break;
        // RunRequest has already put the smart-scan card's address and class into the packet, so
        // nothing may overwrite them here.
        case PacketTarget::SmartScanCard:
        case PacketTarget::Unchanged:
            break;
    }
    TWorkerOperation operation;
    {
        std::lock_guard lock(mutex_);
        // Copies the operation so that it runs without the lock; it can take long, and SendCommand
        // needs the same mutex.
        if (auto it = operations_.find(request.SendType); it != operations_.end()) operation = it->second;
    }
    if (!entry.hasOperation || !operation) return link.SendResult;
    // Receiving-card firmware is written only from its own file kinds.
    if (request.SendType == cfg::SendType_Rxc_Firmware) {
        // A request that carries no firmware struct passes, because RequestFirmwareType then gives
        // Type_Fcg.
        const cfg::TFirmwareType firmware = RequestFirmwareType(request);
        if (firmware != cfg::Type_Fcg && firmware != cfg::Type_RFcg) return link.SendResult;
    }
    TWorkerJob job{guard_, link, packet, status_, request};
    const bool ok = operation(job);
    // An operation answers twice, by its return value and by the link's SendResult; the entry's
    // rule makes one result of the two.
    const cfg::TSendResult result = ApplyResultRule(entry.rule, ok, link.SendResult);
    // Running out of resends under rule R1 or R2 posts an extra status that names the faulty card,
    // ahead of the closing reports of RunRequest.
    if (!ok && result == cfg::seReSendCount_overflow &&
        (entry.rule == ResultRule::R1 || entry.rule == ResultRule::R2)) {
        status_.szMessagestr = DescribeFaultyCard(guard_.faultTarget());
        status_.bMessageExist = true;
        guard_.PostStatus(request.hdl, status_);
    }
    return result;
}

void TCommunicateThread::RunRequest(TCommunication& link, const TWorkerRequest& request) {
    const cfg::TSendType kind = request.SendType;
    status_.bReadData = false;
    status_.bShowString = false;
    const auto priority = kind == cfg::SendType_Mfc_ReadRAM2 ? cfg::ptLow : cfg::ptNormal;

    // This value stands if the link cannot be held. The closing reports below are still posted, so
    // the window learns the outcome in that case too.
    cfg::TSendResult result = cfg::seBusy;
    const bool held = guard_.HoldLink(link, priority);
    if (held) {
        TPhy1Packet packet;
        packet.SetSrc_addr(kPcAddress);
        guard_.ResendCount = 0;
        // Clears the result of the previous request; a kind without an operation would otherwise
        // end with that old value.
        link.SendResult = cfg::seBusy;
        const TSmartScanArgs* smartScan = IsSmartScanKind(kind) ? request.ArgsAs<TSmartScanArgs>() : nullptr;
        if (IsSmartScanKind(kind)) link.nReadWaitTimeOut = smartScan ? smartScan->rxcDataFlowWaitTime : 0;
        status_.nPercentValue = 0;
        // An exception leaving the thread function would end the whole program. Caught here it
        // becomes seSendError, and the link is still closed and released below.
        try {
            if (!guard_.OpenLink(link)) {
                OpenFailed(link);
            } else {
                if (IsSmartScanKind(kind)) {
                    packet.SetDst_addr(smartScan ? smartScan->Dst_addr : 0);
                    packet.SetController_Class(1);
                }
                if (InHoldSet(kind)) workerHoldRequest_ = true;
                if (IsVideoProcessorKind(kind)) workerQIVRequest_ = true;
                if (const auto entry = FindDispatchEntry(kind)) {
                    link.SendResult = Dispatch(link, request, *entry, packet);
                }
            }
            const bool serialModes = link.Tx_Mode == cfg::Sync_Mode || link.Tx_Mode == cfg::QIV_Mode;
            // The route step needs all of these at once: an open link in sync or video-processor
            // mode, no active console, a kind of the release set, controller search state 1 and no
            // raw console. It is addressed to the sending device, so a smart-scan address in the
            // packet has to be replaced first.
            if (link.bOpen && serialModes && !guard_.QIVConsoleActive && InRouteReleaseSet(kind) &&
                guard_.ControllerSearchState == 1 && !guard_.RawConsoleOpen()) {
                packet.SetDst_addr(kSendDeviceAddress);
                packet.SetController_Class(0);
                TCommandCall call{guard_, link, packet, status_, request.hdl};
                SetRouteBit(call, true, false);
                packet.SetDst_addr(smartScan ? smartScan->Dst_addr : 0);
                packet.SetController_Class(1);
            }
        } catch (const std::exception&) {
            link.SendResult = cfg::seSendError;
        }
        // Copied while the link is still held, since its next holder may overwrite SendResult.
        result = link.SendResult;
    }
    // Goes out for every smart-scan kind, even when the link was not held or did not open, and
    // before the link is closed.
    if (IsSmartScanKind(kind)) guard_.SendToWindow(request.hdl, WM_SMART_SCAN_DONE);
    if (held) {
        // Closing comes before releasing: after the release another request may own the link, and
        // closing it then would cut that one off.
        guard_.CloseLink(link, false);
        guard_.ReleaseLink(link);
    }

    status_.bShowProgress = false;
    guard_.PostStatus(request.hdl, status_, std::nullopt, result);

    // The two WiFi kinds count as video-processor requests, but get neither the finished report
    // nor the console call below.
    const bool qivReporting = IsVideoProcessorKind(kind) && kind != cfg::SendType_QIV_WIFIConfig &&
                              kind != cfg::SendType_WiFi_Update;
    if (qivReporting) {
        guard_.PostStatus(request.hdl, status_, TReportRecord{kReportQIVFinished, result}, result);
        if (result == cfg::seUnableSetup) {
            Console(ConsoleEnable::SetupRefused);
        } else if (result == cfg::seOpenCommError || result == cfg::seSocketError ||
                   result == cfg::seNoneSerialProt || result == cfg::seQIVTypeErr ||
                   kind == cfg::SendType_QIV_IPConfig || kind == cfg::SendType_QIV_Netsearch) {
            // IPConfig and Netsearch come here even with seOK. For other kinds the result decides:
            // seQIVTypeErr leads here, while seBusy falls through to EnableAll.
            Console(ConsoleEnable::AfterFailedLink);
        } else {
            Console(ConsoleEnable::EnableAll);
        }
    }
    // The flags drop only after the reports are posted. They are cleared even if they were never
    // set, as when the link did not open.
    if (IsVideoProcessorKind(kind)) workerQIVRequest_ = false;
    if (InHoldSet(kind)) {
        if (InReadingSet(kind)) {
            guard_.PostStatus(request.hdl, status_, TReportRecord{kReportReadingFinished, {}}, result);
        }
        workerHoldRequest_ = false;
    }
}

}  // namespace kav::link
