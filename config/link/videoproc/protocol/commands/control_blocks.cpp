/*
 * Sends control, status and restart commands to a video processor and turns the replies into plain
 * results, waits and window texts. Each command goes through ExchangeBlock and succeeds only with
 * a good transport result and status byte 0. The waits build on this by polling a status bit or
 * counting down seconds, sleeping on the guard's clock and reporting progress.
 */
#include "config/link/videoproc/protocol/commands/control_blocks.h"

#include <chrono>
#include <cstdio>

#include "config/link/videoproc/protocol/commands/block_exchange.h"
#include "config/link/videoproc/protocol/commands/reply_data.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kSettleMs = 10;
constexpr std::uint32_t kRestartPauseMs = 50;
constexpr std::uint8_t kBusyKindA = 2;
constexpr std::uint8_t kBusyKindB = 4;

void Sleep(TQIVCall& call, std::uint32_t ms) {
    call.guard.clock().SleepFor(std::chrono::milliseconds(ms));
}

// Sets the link's result as well as the text, so a caller can tell a busy device from other
// failures by SendResult.
void SayBusy(TQIVCall& call) {
    call.link.SendResult = cfg::seqivBusyErr;
    call.Say(TrFormat("The %s is busy, please try again later!", kDeviceWord));
}

bool RestartWith(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> data, std::uint32_t waitMs,
                 const std::string& prefix) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kRestart, data, addr, {.pauseAfterMs = kRestartPauseMs}, reply);
    if (!reply.Accepted()) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    // Whole seconds only: 3500 ms counts down 3, 2, 1, and less than 1000 ms returns at once
    // without a countdown.
    const std::uint32_t seconds = waitMs / 1000;
    const std::uint32_t total = seconds > 0 ? seconds - 1 : 0;
    const std::string format = Tr(", please wait(%ds)...");
    for (std::uint32_t n = seconds; n >= 1; --n) {
        char count[16];
        std::snprintf(count, sizeof count, "%u", n);
        std::string text = format;
        // The number is put in by search and replace, so a translation that lacks %d is shown
        // unchanged instead of being misread as a format.
        if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, count);
        call.Say(prefix + text);
        Sleep(call, 1000);
        call.guard.ReportProgress(true, seconds - n + 1, total, call.wnd, call.status);
    }
    return true;
}

}  // namespace

bool SendQIVControl(TQIVCall& call, std::uint16_t addr, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                    std::uint8_t b3, bool abortable, bool tolerate) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kControl, BuildControl(b0, b1, b2, b3), addr,
                  {.tolerateStale = tolerate, .abortable = abortable}, reply);
    return reply.Accepted();
}

bool QueryQIVStatus(TQIVCall& call, std::uint16_t addr, std::uint8_t query, std::uint16_t& value,
                    std::uint32_t pauseMs, bool tolerate, std::uint16_t retries) {
    value = 0;
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kStatusQuery, BuildStatusQuery(query), addr,
                  {.pauseAfterMs = pauseMs, .tolerateStale = tolerate, .retries = retries}, reply);
    if (!reply.Accepted()) return false;
    value = DecodeStatusValue(reply.Data());
    return true;
}

bool WaitQIVStatusBit(TQIVCall& call, const std::string& prefix, std::uint8_t device, unsigned bit,
                      std::uint32_t pauseMs, std::int32_t count, TQIVSteps& steps) {
    Sleep(call, kSettleMs);
    call.status.bShowProgress = true;
    call.Say(prefix + Tr(kPleaseWait));
    for (std::int32_t i = 0; i < count; ++i) {
        call.AddressDevice(device);
        std::uint16_t value = 0;
        // The result is ignored on purpose of the loop: a failed query leaves value 0, which reads
        // as "bit not set" and uses up one try.
        QueryQIVStatus(call, QIVDeviceAddress(device), kQIVStatusItemState, value, pauseMs, true, 1);
        if ((value >> bit) & 1U) {
            // Adds the tries not needed, so the total advance is the same whenever the bit
            // appears: with count 10 and success at i = 3, three steps were made and seven are
            // added.
            steps.Set(static_cast<std::int64_t>(steps.done()) + (count - i));
            return true;
        }
        steps.Step();
    }
    if (bit == kQIVStatusBitReady) SayBusy(call);
    return false;
}

bool SendQIVControlChecked(TQIVCall& call, std::uint8_t device, std::uint8_t b0, std::uint8_t b1,
                           std::uint8_t b2, std::uint8_t kind) {
    Sleep(call, kSettleMs);
    call.AddressDevice(device);
    if (SendQIVControl(call, QIVDeviceAddress(device), b0, b1, b2, kind, true, true)) return true;
    // `kind` is both the fourth control byte and the choice of message; other kinds fail silently,
    // with SendResult left as the exchange set it.
    if (kind == kBusyKindA || kind == kBusyKindB) SayBusy(call);
    return false;
}

bool RestartQIV(TQIVCall& call, std::uint16_t addr, std::uint32_t waitMs, const std::string& prefix) {
    return RestartWith(call, addr, {}, waitMs, prefix);
}

bool RestartQIVWith(TQIVCall& call, std::uint8_t code, std::uint32_t waitMs, const std::string& prefix) {
    call.Say(prefix + Tr(kPleaseWait));
    call.packet.SetController_Class(kQIVControllerClass);
    const std::uint8_t data[] = {code};
    // The destination is taken from the packet, so the caller must have addressed the device
    // beforehand.
    return RestartWith(call, call.packet.Dst_addr(), data, waitMs, prefix);
}

}  // namespace kav::vp
