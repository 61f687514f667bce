/*
 * Arbitrates one controller link between callers and carries their packets over serial, network or
 * raw Ethernet. A caller claims the link, opens the transport, runs exchanges through
 * SendWithRetry and closes it again; the mode fields and QIVConsoleActive choose the transport at
 * each of these steps. A caller of higher priority raises LinkInterruptRequested, which running
 * exchanges notice and the current holder answers by letting go. Separate mutexes cover opening
 * and closing, the claim, and the counters and logs, so a long open does not block a claim or a
 * release. Progress and results go to windows through the mailbox.
 */
#include "config/link/guard/link_guard.h"

#include <chrono>
#include <exception>

#include "config/link/frame/raw_ethernet_framing.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/pcap_transport.h"
#include "config/link/transport/serial_transport.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

using std::chrono::milliseconds;

// Clears a flag on every way out of a scope.
class FlagScope {
  public:
    // Does not set the flag. Create it only after winning the exchange on that flag, otherwise a
    // loser would clear the winner's mark when it leaves.
    explicit FlagScope(std::atomic<bool>& flag) : flag_(flag) {}
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    std::atomic<bool>& flag_;
};

// An active console overrides Tx_Mode, so a link set to another mode still uses the QIV transport
// meanwhile.
bool UsesQIVTransport(const TCommunication& link, bool consoleActive) {
    return consoleActive || link.Tx_Mode == cfg::QIV_Mode;
}

}  // namespace

// The clock is kept by reference and the prompter by pointer, so both must outlive the guard.
TLinkGuard::TLinkGuard(win::Clock& clock, win::Prompter* prompter, std::filesystem::path sysfsRoot,
                       std::filesystem::path devRoot)
    : clock_(clock), prompter_(prompter), sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)) {}

// Test and set happen under one lock, so of two callers that both see the link free only one gets
// it.
bool TLinkGuard::TryClaim(TCommunication& link, cfg::TPriorityType priority) {
    std::lock_guard lock(holdMutex_);
    if (link.bBusy) return false;
    link.Priority = priority;
    link.bBusy = true;
    return true;
}

// Although nothing is claimed, this can block: a holder below ptNormal is interrupted and waited
// for, up to 60 s.
AcquireResult TLinkGuard::IsLinkBusy(TCommunication& link, win::WindowHandle wnd) {
    return AcquireLink(link, wnd, cfg::ptNormal, false);
}

AcquireResult TLinkGuard::AcquireLink(TCommunication& link, win::WindowHandle wnd,
                                      cfg::TPriorityType priority, bool assign) {
    // A question asked while another acquisition is under way gets "free": whoever runs next takes
    // the link atomically. A claim cannot be granted that way.
    if (LinkAcquireBusy.exchange(true)) return assign ? AcquireResult::Busy : AcquireResult::Free;
    FlagScope acquiring(LinkAcquireBusy);

    cfg::TPriorityType running;
    {
        // The lock covers only this look at the holder. It must be dropped before the wait below,
        // because ReleaseLink and CloseLink need it to clear bBusy.
        std::lock_guard lock(holdMutex_);
        if (!link.bBusy) {
            if (assign) {
                link.Priority = priority;
                link.bBusy = true;
            }
            // A leftover interruption request would make the new holder's first interruptible
            // exchange end with seSendError.
            LinkInterruptRequested = false;
            return AcquireResult::Free;
        }
        running = link.Priority;
    }
    if (running < priority) {
        if (!WaitLinkReleased(link)) {
            // The holder did not give way within the wait: busy, and the holder is left alone.
            LinkInterruptRequested = false;
            return AcquireResult::Busy;
        }
        clock_.SleepFor(milliseconds(kLinkAfterReleaseMs));
        LinkInterruptRequested = false;
        // HoldLink does not look at LinkAcquireBusy, so another caller may have taken the link
        // during the pause; the claim is therefore tested again instead of assumed.
        if (assign && !TryClaim(link, priority)) return AcquireResult::Busy;
        return AcquireResult::Free;
    }
    // The box appears only when one normal request meets another and a window was given; every
    // other refusal is silent.
    if (running == priority && priority == cfg::ptNormal && wnd != 0 && prompter_ != nullptr) {
        prompter_->Inform(win::_("Is communication, please try again later!"), win::_("Prompt"));
    }
    return AcquireResult::Busy;
}

// Leaves LinkInterruptRequested raised on both outcomes. The caller has to lower it before anyone
// starts new exchanges.
bool TLinkGuard::WaitLinkReleased(TCommunication& link) {
    LinkInterruptRequested = true;
    const uint32_t start = clock_.TickCount();
    while (true) {
        if (!link.bBusy) return true;
        // Unsigned subtraction survives the wrap of the tick counter: start 0xFFFFFFF0 and now
        // 0x10 give 32 ms.
        if (static_cast<uint32_t>(clock_.TickCount() - start) >= kLinkReleaseWaitMs) return false;
        clock_.SleepFor(milliseconds(kLinkReleasePollMs));
    }
}

bool TLinkGuard::HoldLink(TCommunication& link, cfg::TPriorityType priority) {
    if (TryClaim(link, priority)) return true;
    cfg::TPriorityType running;
    {
        std::lock_guard lock(holdMutex_);
        running = link.Priority;
    }
    if (running >= priority) return false;
    const bool released = WaitLinkReleased(link);
    // Lowered before the claim, and also after a timeout, so that neither this caller's own
    // exchanges nor those of a holder that stayed are ended by it later.
    LinkInterruptRequested = false;
    // A released link is open to everyone, so this second claim can still lose and the result is
    // then false.
    return released && TryClaim(link, priority);
}

void TLinkGuard::ReleaseLink(TCommunication& link) {
    std::lock_guard lock(holdMutex_);
    link.Priority = cfg::ptNone;
    link.bBusy = false;
}

bool TLinkGuard::OpenLink(TCommunication& link) {
    std::lock_guard lock(LinkLock);
    if (link.bOpen) return false;
    bool opened = false;
    const auto openQIV = [&] {
        switch (link.QIV_Comm_Mode) {
            case cfg::Serial_connect:
                return OpenSerialLink(link.tagQIVPort, sysfsRoot_, devRoot_);
            case cfg::Net_connect:
                return OpenQIVNetLink(link.tagNetwork, clock_);
            case cfg::WIFI_connect:
                return OpenQIVWifiLink(link.tagWireless, clock_);
        }
        // Reached when QIV_Comm_Mode holds none of the three values; the link then counts as not
        // opened.
        return false;
    };
    try {
        if (QIVConsoleActive) {
            opened = openQIV();
        } else if (link.Tx_Mode == cfg::Sync_Mode) {
            opened = OpenSerialLink(link.tagSerialPort, sysfsRoot_, devRoot_);
        } else if (link.Tx_Mode == cfg::QIV_Mode) {
            opened = openQIV();
        } else if (link.Tx_Mode == cfg::Nic_Mode) {
            opened = OpenPcapLink(link.tagPcap) == 1;
        }
    } catch (const std::exception&) {
        // An exception from a transport is treated like a refused open: bOpen stays false and a
        // later call may try again.
        opened = false;
    }
    link.bOpen = opened;
    return opened;
}

// The transport is chosen anew from the current fields, so mode and console flag must be the same
// as when the link was opened. LinkLock is released before holdMutex_ is taken, so the two are
// never nested here.
void TLinkGuard::CloseLink(TCommunication& link, bool clearBusy) {
    {
        std::lock_guard lock(LinkLock);
        const auto closeQIV = [&] {
            switch (link.QIV_Comm_Mode) {
                case cfg::Serial_connect:
                    CloseSerialLink(link.tagQIVPort, clock_);
                    break;
                case cfg::Net_connect:
                    CloseQIVNetLink(link.tagNetwork);
                    break;
                case cfg::WIFI_connect:
                    CloseQIVWifiLink(link.tagWireless);
                    break;
            }
        };
        if (QIVConsoleActive || link.Tx_Mode == cfg::QIV_Mode) {
            closeQIV();
        } else if (link.Tx_Mode == cfg::Sync_Mode) {
            CloseSerialLink(link.tagSerialPort, clock_);
        } else if (link.Tx_Mode == cfg::Nic_Mode) {
            ClosePcapLink(link.tagPcap);
        }
        link.bOpen = false;
    }
    if (clearBusy) {
        std::lock_guard lock(holdMutex_);
        link.bBusy = false;
    }
}

// The console flag is read once, which keeps all attempts of an exchange on the same transport.
// The interruption flag goes in as a pointer, so a request raised later is still seen.
ExchangeContext TLinkGuard::MakeContext() const {
    std::lock_guard lock(stateMutex_);
    return ExchangeContext{clock_, &LinkInterruptRequested, QIVConsoleActive.load(), rawConsoleLog_,
                           qivTrafficLog_};
}

cfg::TSendResult TLinkGuard::ExchangeOnce(TCommunication& link, TPhy1Packet& packet,
                                          std::span<const uint8_t> data, TPhy1Packet& reply,
                                          uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                          bool interruptible, bool staleRetry, const ExchangeContext& ctx) {
    if (UsesQIVTransport(link, ctx.qivConsoleActive)) {
        if (link.QIV_Comm_Mode == cfg::Serial_connect) {
            return SerialExchange(link, packet, data, reply, expectedSrc, checkSrc, status, interruptible,
                                  staleRetry, ctx);
        }
        return ExchangeQIVNetFrame(link, packet, data, reply, expectedSrc, checkSrc, status, interruptible,
                                   staleRetry, ctx);
    }
    if (link.Tx_Mode == cfg::Sync_Mode) {
        return SerialExchange(link, packet, data, reply, expectedSrc, checkSrc, status, interruptible,
                              staleRetry, ctx);
    }
    // PcapExchange is not told about interruptible, which is why SendWithRetry checks for an
    // interruption itself before each raw Ethernet attempt. The lead frame is sent again with
    // every attempt.
    if (link.Tx_Mode == cfg::Nic_Mode) {
        SendPcapLeadFrame(link);
        return PcapExchange(link, packet, data, reply, expectedSrc, checkSrc, status, staleRetry, ctx);
    }
    return cfg::seNoneSerialProt;
}

cfg::TSendResult TLinkGuard::SendWithRetry(TCommunication& link, TPhy1Packet& packet, uint16_t expectedSrc,
                                           uint8_t command, std::span<const uint8_t> data, TPhy1Packet& reply,
                                           uint8_t& status, const TSendOptions& options) {
    // Bound by position: the names must follow the order of the fields in TSendOptions.
    const auto [checkSrc, interruptible, staleRetry, attempts, countResends] = options;
    const ExchangeContext ctx = MakeContext();
    uint8_t seq;
    if (ctx.qivConsoleActive) {
        std::lock_guard lock(stateMutex_);
        seq = static_cast<uint8_t>(cfg::NextSeqNum(0, 128, qivSeqCounter_));
    } else {
        seq = static_cast<uint8_t>(cfg::RandomSeqNum(0, 255));
    }
    // Set before the loop, so every repeat of a request carries the same sequence number.
    packet.SetSeq_Num(seq);
    packet.SetCommand(command);
    const bool rawEthernet = !UsesQIVTransport(link, ctx.qivConsoleActive) && link.Tx_Mode == cfg::Nic_Mode;
    const uint16_t tries = attempts == 0 ? 1 : attempts;
    cfg::TSendResult result = cfg::SeNoAnswer;
    for (uint16_t attempt = 1;; ++attempt) {
        if (LinkInterruptRequested && (interruptible || rawEthernet)) {
            link.SendResult = cfg::seSendError;
            return cfg::seSendError;
        }
        try {
            result = ExchangeOnce(link, packet, data, reply, expectedSrc, checkSrc, status, interruptible,
                                  staleRetry, ctx);
        } catch (const std::exception&) {
            result = cfg::seOpenCommError;
        }
        // A good reply with a nonzero status is repeated like a failure. If the last attempt ends
        // that way, the function returns seOK and leaves link.SendResult alone, so callers must
        // look at status too.
        if (result == cfg::seOK && status == 0) return cfg::seOK;
        if (attempt >= tries) {
            // The cause of the last failure goes on to the request's result.
            if (result != cfg::seOK) link.SendResult = result;
            return result;
        }
        if (countResends) {
            // The first card to fail is kept; later failures do not replace it until the count is
            // back at 0.
            if (ResendCount == 0) {
                std::lock_guard lock(stateMutex_);
                bool portRelative = false;
                uint32_t card = 0;
                CardNumberFromAddress(link, packet, portRelative, card);
                faultTarget_ = FaultTarget{packet.Controller_Class(), static_cast<uint8_t>(link.Tx_Mode),
                                           link.TxcOrd, link.PortOrd, static_cast<uint16_t>(card)};
            }
            // The count runs on across exchanges. With 3 attempts a failed exchange adds 2, so
            // from 0, sixteen of them reach 32 and the first failure in the seventeenth gives
            // seReSendCount_overflow.
            if (++ResendCount > kMaxCountedResends) {
                link.SendResult = cfg::seReSendCount_overflow;
                return cfg::seReSendCount_overflow;
            }
        }
        clock_.SleepFor(milliseconds(kResendIntervalMs));
    }
}

// Six bytes of destination, six of source, two in the Ethernet type position, and zeros up to 88.
void TLinkGuard::SendPcapLeadFrame(TCommunication& link) {
    if (!link.tagPcap.Pcap) return;
    std::vector<uint8_t> frame(kPcapLeadFrameSize, 0);
    std::copy(kRawDestination.begin(), kRawDestination.end(), frame.begin());
    std::copy(kRawSource.begin(), kRawSource.end(), frame.begin() + 6);
    frame[12] = 0xFE;
    frame[13] = 0x12;
    SendPcapFrame(link.tagPcap.Pcap.get(), frame);  // failures are of no consequence
}

bool TLinkGuard::PostStatus(win::WindowHandle wnd, const cfg::tag_SendStatus& status,
                            std::optional<TReportRecord> record, std::optional<cfg::TSendResult> result) {
    if (wnd == 0) return false;
    TStatusReport report{status, std::move(record), result};
    // Set on the copy only; the caller's status record keeps its own bReadData.
    if (report.Record) report.Status.bReadData = true;
    return mailbox_.Post(wnd, WM_SEND_STATUS, std::move(report));
}

bool TLinkGuard::SendToWindow(win::WindowHandle wnd, uint32_t message) {
    return wnd != 0 && win::PostMessage(wnd, message);
}

void TLinkGuard::ReportProgress(bool show, uint32_t done, uint32_t total, win::WindowHandle wnd,
                                cfg::tag_SendStatus& status) {
    if (!show) return;
    // 1 of 8 is 12.5 and becomes 13. A total of 0 gives 0 instead of a division by zero. The value
    // also stays in the caller's status.
    status.nPercentValue =
        total == 0 ? 0 : static_cast<uint32_t>(cfg::RoundHalfUp(static_cast<double>(done) / total * 100.0));
    PostStatus(wnd, status);
}

FaultTarget TLinkGuard::faultTarget() const {
    std::lock_guard lock(stateMutex_);
    return faultTarget_;
}

// Shares its counter with SendWithRetry, so both kinds of console exchange draw from one sequence.
uint8_t TLinkGuard::NextQIVSeqNum() {
    std::lock_guard lock(stateMutex_);
    return static_cast<uint8_t>(cfg::NextSeqNum(0, 128, qivSeqCounter_));
}

uint32_t TLinkGuard::QIVSeqCounter() const {
    std::lock_guard lock(stateMutex_);
    return qivSeqCounter_;
}

void TLinkGuard::SetRawConsoleLog(cfg::TLogLineSink sink) {
    std::lock_guard lock(stateMutex_);
    rawConsoleLog_ = std::move(sink);
}

void TLinkGuard::SetQIVTrafficLog(TrafficSink sink) {
    std::lock_guard lock(stateMutex_);
    qivTrafficLog_ = std::move(sink);
}

// An empty sink means the console is closed.
bool TLinkGuard::RawConsoleOpen() const {
    std::lock_guard lock(stateMutex_);
    return static_cast<bool>(rawConsoleLog_);
}

}  // namespace kav::link
