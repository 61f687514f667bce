#pragma once
// The guard of the one controller link: who may use it (priorities, interruption of a low-priority
// holder), opening and closing the transport under the link lock, and one request-reply exchange with
// sequence numbers, reply checks, attempts and the resend cap. Also the reports to windows.
//
// Holding the link: bBusy and Priority of the link object change only here, together, under one lock.
// A caller that gets 0 from AcquireLink with Assign holds the link until CloseLink(link, true) or
// ReleaseLink; the worker thread holds it per request through HoldLink. No two holders at once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>

#include "config/link/frame/phy1_packet.h"
#include "config/link/guard/fault_target.h"
#include "config/link/guard/link_messages.h"
#include "config/link/guard/status_mailbox.h"
#include "config/link/transport/exchange_context.h"
#include "config/link/transport/serial_ports.h"
#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/common/send_result.h"
#include "config/model/linksettings/link_settings.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"

namespace kav::link {

inline constexpr uint32_t kLinkReleaseWaitMs = 60000;
inline constexpr uint32_t kLinkReleasePollMs = 10;
inline constexpr uint32_t kLinkAfterReleaseMs = 20;
inline constexpr uint32_t kResendIntervalMs = 1000;
inline constexpr uint32_t kMaxCountedResends = 32;
inline constexpr std::size_t kPcapLeadFrameSize = 88;

enum class AcquireResult : int { Free = 0, Busy = 1 };

// How one request-reply exchange is made.
struct TSendOptions {
    bool checkSrc = true;       // the reply must come from the expected address
    bool interruptible = true;  // an interruption request ends the exchange
    bool staleRetry = false;    // a reply with the previous sequence number is skipped once
    uint16_t attempts = 3;
    bool countResends = true;  // failed attempts count towards the request's resend cap
};

class TLinkGuard {
  public:
    // `prompter` shows the busy box (none: no box). Serial ports are listed under the two roots.
    explicit TLinkGuard(win::Clock& clock, win::Prompter* prompter = nullptr,
                        std::filesystem::path sysfsRoot = kSysClassTty,
                        std::filesystem::path devRoot = kDevRoot);
    TLinkGuard(const TLinkGuard&) = delete;
    TLinkGuard& operator=(const TLinkGuard&) = delete;

    win::Clock& clock() const { return clock_; }
    // The box for questions and warnings of the operations; nullptr: none is shown.
    win::Prompter* prompter() const { return prompter_; }

    // Who may use the link. IsLinkBusy = AcquireLink(link, wnd, ptNormal, false): a question only.
    // With Assign, Free means the caller now holds the link.
    AcquireResult IsLinkBusy(TCommunication& link, win::WindowHandle wnd);
    AcquireResult AcquireLink(TCommunication& link, win::WindowHandle wnd, cfg::TPriorityType priority,
                              bool assign);
    // Raises the interruption flag and waits up to 60 s for the holder to let go; true when it did.
    bool WaitLinkReleased(TCommunication& link);
    // Takes the link for a request at `priority`: at once when it is free, after interrupting a holder
    // of lower priority (waiting up to 60 s), never from a holder of equal or higher priority.
    bool HoldLink(TCommunication& link, cfg::TPriorityType priority);
    // Lets the link go: bBusy false, priority ptNone.
    void ReleaseLink(TCommunication& link);

    // Opens the transport chosen by the mode fields; false (and left as it is) when already open.
    bool OpenLink(TCommunication& link);
    // Closes the transport; with clearBusy the holder lets the link go too.
    void CloseLink(TCommunication& link, bool clearBusy);

    // One request-reply exchange. The sequence number is chosen once (1-127 from the console counter
    // while the video-processor console is shown, else random), then up to `attempts` attempts 1 s
    // apart; an attempt succeeds on a good reply with status 0. With countResends every failed attempt
    // but the last counts towards the request's cap of 32 (seReSendCount_overflow beyond it). An
    // interruption ends it with seSendError when interruptible (on raw Ethernet always). Status is
    // the first data byte of the last reply received.
    cfg::TSendResult SendWithRetry(TCommunication& link, TPhy1Packet& packet, uint16_t expectedSrc,
                                   uint8_t command, std::span<const uint8_t> data, TPhy1Packet& reply,
                                   uint8_t& status, const TSendOptions& options = {});
    // The 88-byte lead frame on the raw-Ethernet link; nothing when no capture handle is open.
    void SendPcapLeadFrame(TCommunication& link);

    // Reports to windows. A copy of the status goes with the message; see StatusMailbox.
    bool PostStatus(win::WindowHandle wnd, const cfg::tag_SendStatus& status,
                    std::optional<TReportRecord> record = std::nullopt,
                    std::optional<cfg::TSendResult> result = std::nullopt);
    // Posts a message without a report; false when wnd is 0 or no window.
    bool SendToWindow(win::WindowHandle wnd, uint32_t message);
    // When show: percentage Done / Total rounded half up, and a status report.
    void ReportProgress(bool show, uint32_t done, uint32_t total, win::WindowHandle wnd,
                        cfg::tag_SendStatus& status);
    std::optional<TStatusReport> TakeReport(win::LParam id) { return mailbox_.Take(id); }
    // A window that hands a report on to its pages reads it without taking it.
    std::optional<TStatusReport> PeekReport(win::LParam id) const { return mailbox_.Peek(id); }

    // Module state.
    std::atomic<bool> LinkInterruptRequested = false;
    std::atomic<bool> LinkAcquireBusy = false;
    std::atomic<bool> QIVConsoleActive = false;
    std::atomic<uint32_t> ResendCount = 0;
    // Written by the device search: 1 once sending devices were found.
    std::atomic<int> ControllerSearchState = 0;

    FaultTarget faultTarget() const;
    uint32_t QIVSeqCounter() const;
    // For the video-processor exchange, which makes its attempts itself: the next number of the
    // console's sequence counter (1-127 without 90 and 91), and what an exchange made now is given.
    uint8_t NextQIVSeqNum();
    ExchangeContext CurrentExchangeContext() const { return MakeContext(); }

    // The consoles' traffic logs, set while they are open.
    void SetRawConsoleLog(cfg::TLogLineSink sink);
    void SetQIVTrafficLog(TrafficSink sink);
    bool RawConsoleOpen() const;

  private:
    ExchangeContext MakeContext() const;
    cfg::TSendResult ExchangeOnce(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                  TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                  bool interruptible, bool staleRetry, const ExchangeContext& ctx);
    bool TryClaim(TCommunication& link, cfg::TPriorityType priority);

    win::Clock& clock_;
    win::Prompter* prompter_;
    std::filesystem::path sysfsRoot_;
    std::filesystem::path devRoot_;
    std::mutex LinkLock;    // opening and closing
    std::mutex holdMutex_;  // bBusy and Priority together
    mutable std::mutex stateMutex_;
    uint32_t qivSeqCounter_ = 0;
    FaultTarget faultTarget_;
    cfg::TLogLineSink rawConsoleLog_;
    TrafficSink qivTrafficLog_;
    StatusMailbox mailbox_;
};

}  // namespace kav::link
