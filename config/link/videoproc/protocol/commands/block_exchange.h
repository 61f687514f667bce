#pragma once
// The one exchange every building block makes: the command to the device at `addr` (the reply's
// source is always verified), abortable, one retry, its own reply frame.
#include <cstdint>
#include <span>

#include "config/link/frame/phy1_packet.h"
#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/model/common/send_result.h"

namespace kav::vp {

struct QIVBlockOptions {
    std::uint32_t pauseAfterMs = 0;
    bool tolerateStale = false;
    std::uint16_t retries = 1;
    bool abortable = true;
};

// The reply of one block exchange: the transport result, the status byte and the reply's data.
struct QIVBlockReply {
    cfg::TSendResult result = cfg::SeNoAnswer;
    std::uint8_t status = 0;
    link::TPhy1Packet frame;

    // The exchange succeeded and the device accepted the command (status 0).
    bool Accepted() const { return result == cfg::seOK && status == 0; }
    std::span<const std::uint8_t> Data() const { return frame.Data(); }
};

inline void ExchangeBlock(TQIVCall& call, QIVCommand command, std::span<const std::uint8_t> data,
                          std::uint16_t addr, const QIVBlockOptions& options, QIVBlockReply& reply) {
    TQIVExchangeOptions o;
    o.expectedSource = addr;
    o.checkSource = true;
    o.pauseAfterMs = options.pauseAfterMs;
    o.abortable = options.abortable;
    o.toleratePreviousReply = options.tolerateStale;
    o.retries = options.retries;
    reply.result = ExchangeQIVCommand(call, ToByte(command), data, reply.frame, reply.status, o);
}

}  // namespace kav::vp
