#pragma once
// Judging a reply against its request, the same on every transport.
#include <cstdint>
#include <functional>

#include "config/link/frame/phy1_packet.h"
#include "config/link/transport/exchange_context.h"
#include "config/model/common/send_result.h"

namespace kav::link {

// The checks in order: a malformed reply (bad check byte, too long) seAnswerError; no reply or no
// data SeNoAnswer; sequence number seSequenceNumberError; source address (when checkSrc)
// seSrcAddrError; version seVersionError; command seCommandGroupError; else seOK.
cfg::TSendResult JudgeReply(const TPhy1Packet& request, const TPhy1Packet& reply, Phy1LoadResult load,
                            uint16_t expectedSrc, bool checkSrc);

// Reads one reply into `reply` (what the transport received and how loading it went).
using ReplyReader = std::function<Phy1LoadResult(TPhy1Packet& reply)>;

// Reads and judges the reply to `request`. A reply with a stale sequence number is skipped once when
// staleRetry is set: wait `staleWaitMs` on the clock and read again. Status is the first data byte of
// the last reply that carried data.
cfg::TSendResult ReadAndJudgeReply(const ReplyReader& read, const TPhy1Packet& request, TPhy1Packet& reply,
                                   uint16_t expectedSrc, bool checkSrc, bool staleRetry, uint32_t staleWaitMs,
                                   win::Clock& clock, uint8_t& status);

}  // namespace kav::link

namespace kav::link {

// Logs a request frame to the raw-command console when it is open.
void LogRequestToConsole(const ExchangeContext& ctx, const TPhy1Packet& request);
// Logs the reply frame, or "No Answer;" when none came, to the raw-command console when it is open.
void LogReplyToConsole(const ExchangeContext& ctx, const TPhy1Packet& reply);

}  // namespace kav::link
