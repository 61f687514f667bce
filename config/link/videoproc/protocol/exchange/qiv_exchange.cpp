/*
 * Sends video-processor requests over whichever link kind is set and decides when a reply counts
 * or another attempt is due. Both exchanges take one sequence number, then loop: check for an
 * interrupt, set the transport's send unit, send, and judge the outcome. The outcome also goes
 * into the link's SendResult. The device search sits on top of the broadcast exchange and
 * addresses the frame itself, whereas callers of the exchanges must have addressed it beforehand.
 */
#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"

#include <chrono>
#include <exception>

#include "config/link/transport/net_transport.h"
#include "config/link/transport/serial_transport.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "platform/win/prompt.h"

namespace kav::vp {
namespace {

bool IsNetworkLink(cfg::QIV_Comm_Mode mode) {
    return mode == cfg::Net_connect || mode == cfg::WIFI_connect;
}

// Gives the transport of the link kind the send unit of the connected model.
void SetSendUnit(link::TCommunication& link, std::uint16_t unit) {
    // There is no default: an unknown link kind leaves all send units alone.
    switch (link.QIV_Comm_Mode) {
        case cfg::Serial_connect:
            link.tagQIVPort.nSendUnit = unit;
            break;
        case cfg::Net_connect:
            link.tagNetwork.nSendUnit = unit;
            break;
        case cfg::WIFI_connect:
            link.tagWireless.nSendUnit = unit;
            break;
    }
}

// Standard exceptions of the transports become result codes here, so the caller's retry loop
// treats a thrown error like any other failed attempt. A serial one reads as seOpenCommError, a
// network one as seSendError.
cfg::TSendResult TransportExchange(TQIVCall& call, std::span<const std::uint8_t> data,
                                   link::TPhy1Packet& reply, std::uint8_t& status,
                                   const TQIVExchangeOptions& o, const link::ExchangeContext& ctx) {
    link::TCommunication& l = call.link;
    if (l.QIV_Comm_Mode == cfg::Serial_connect) {
        try {
            return link::SerialExchange(l, call.packet, data, reply, o.expectedSource, o.checkSource, status,
                                        o.abortable, o.toleratePreviousReply, ctx);
        } catch (const std::exception&) {
            return cfg::seOpenCommError;
        }
    }
    if (IsNetworkLink(l.QIV_Comm_Mode)) {
        try {
            return link::ExchangeQIVNetFrame(l, call.packet, data, reply, o.expectedSource, o.checkSource,
                                             status, o.abortable, o.toleratePreviousReply, ctx);
        } catch (const std::exception&) {
            return cfg::seSendError;
        }
    }
    return cfg::seSendError;  // an unknown link kind sends nothing
}

void PauseAfter(TQIVCall& call, std::uint32_t ms) {
    // Waiting on the guard's clock rather than the system's lets tests run these pauses on a
    // scaled clock.
    if (ms > 0) call.guard.clock().SleepFor(std::chrono::milliseconds(ms));
}

}  // namespace

cfg::TSendResult ExchangeQIVCommand(TQIVCall& call, std::uint8_t command, std::span<const std::uint8_t> data,
                                    link::TPhy1Packet& reply, std::uint8_t& status,
                                    const TQIVExchangeOptions& options) {
    call.packet.SetSeq_Num(call.guard.NextQIVSeqNum());
    call.packet.SetCommand(command);
    const link::ExchangeContext ctx = call.guard.CurrentExchangeContext();
    cfg::TSendResult result = cfg::SeNoAnswer;
    // `retries` counts further attempts: with 1, attempts 0 and 1 run and the loop ends after the
    // second, whatever it brought.
    for (std::uint32_t attempt = 0;; ++attempt) {
        // Checked before each attempt, so an interrupt also stops the retries; `reply` and
        // `status` may then still hold what an earlier attempt left.
        if (options.abortable && ctx.InterruptRaised()) {
            call.link.SendResult = cfg::seSendError;
            return cfg::seSendError;
        }
        SetSendUnit(call.link, call.state.QIVSendUnitLen);
        result = TransportExchange(call, data, reply, status, options, ctx);
        // Status 1 ends the loop for command 0xB0, but for 0xA4, say, it causes another attempt
        // while any remain.
        const bool accepted =
            result == cfg::seOK && (status == 0 || (command == kQIVParameterCommand && status == 1));
        if (accepted || attempt >= options.retries) break;
    }
    // When the attempts run out on a refusing status byte, the result is still seOK, and the pause
    // still follows. Callers must therefore look at `status` as well as the result.
    call.link.SendResult = result;
    if (result == cfg::seOK) PauseAfter(call, options.pauseAfterMs);
    return result;
}

cfg::TSendResult ExchangeQIVSearch(TQIVCall& call, std::uint8_t command, std::span<const std::uint8_t> data,
                                   std::vector<link::tag_Net_SearchInfo>& replies, std::uint32_t pauseAfterMs,
                                   bool abortable, std::uint16_t retries) {
    // Refused before a sequence number is taken, so a search on a serial link does not advance the
    // shared counter.
    if (!IsNetworkLink(call.link.QIV_Comm_Mode)) {
        call.link.SendResult = cfg::seSendError;
        return cfg::seSendError;
    }
    call.packet.SetSeq_Num(call.guard.NextQIVSeqNum());
    call.packet.SetCommand(command);
    const link::ExchangeContext ctx = call.guard.CurrentExchangeContext();
    cfg::TSendResult result = cfg::SeNoAnswer;
    for (std::uint32_t attempt = 0;; ++attempt) {
        if (abortable && ctx.InterruptRaised()) {
            call.link.SendResult = cfg::seSendError;
            return cfg::seSendError;
        }
        SetSendUnit(call.link, call.state.QIVSendUnitLen);
        try {
            result =
                link::SearchQIVNetDevices(call.link, call.packet, data, command, replies, abortable, ctx);
        } catch (const std::exception&) {
            result = cfg::seSendError;
        }
        // Silence is not an error code: seOK with no replies is retried and, after the last
        // attempt, returned as seOK. Callers have to test `replies` too.
        if ((result == cfg::seOK && !replies.empty()) || attempt >= retries) break;
    }
    call.link.SendResult = result;
    if (result == cfg::seOK && !replies.empty()) PauseAfter(call, pauseAfterMs);
    return result;
}

// The frame gets a raw destination address here, not a device number, and the link's reply wait
// stays as the caller set it. `found` is written only when the function returns true.
bool SearchQIVDevice(TQIVCall& call, std::uint16_t destination, const std::string& text, std::uint16_t mode,
                     link::tag_Net_SearchInfo& found) {
    // The span below only refers to these bytes, so they have to stay alive through the exchange.
    static constexpr std::uint8_t kModeThreeData[] = {3, 0, 0};
    const std::span<const std::uint8_t> data =
        mode == 3 ? std::span<const std::uint8_t>(kModeThreeData) : std::span<const std::uint8_t>();
    call.Say(text + Tr(kPleaseWait));
    call.packet.SetSrc_addr(kQIVPcAddress);
    call.packet.SetDst_addr(destination);
    call.packet.SetController_Class(kQIVControllerClass);
    std::vector<link::tag_Net_SearchInfo> replies;
    // One retry makes two attempts at most, and an interrupt can end the search between them.
    const cfg::TSendResult result =
        ExchangeQIVSearch(call, kQIVSearchCommand, data, replies, kQIVSearchPauseMs, true, 1);
    if (result != cfg::seOK || replies.empty()) return false;
    // The prompter may be null; the prompt is then skipped and the first answer taken just the
    // same.
    if (replies.size() >= 2 && call.guard.prompter() != nullptr) {
        call.guard.prompter()->Ask({Tr("Multiple devices are retrieved on the network. Please disconnect the "
                                       "redundant devices and retrieve again!"),
                                    Tr(kPromptCaption), win::PromptButtons::Ok, win::PromptIcon::Question});
    }
    found = replies.front();
    return true;
}

}  // namespace kav::vp
