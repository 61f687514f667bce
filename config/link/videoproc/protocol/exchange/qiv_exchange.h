#pragma once
// The two exchanges every video-processor request rests on: one command and one reply with retries
// and the reply acceptance rule, and one broadcast command with any number of replies; and the
// network device search built on the latter.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/link/frame/net_search_reply.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/model/common/send_result.h"

namespace kav::vp {

// Parameter access: the one command whose status byte 1 is also an accepted reply.
inline constexpr std::uint8_t kQIVParameterCommand = 0xB0;
inline constexpr std::uint8_t kQIVSearchCommand = 0xA4;
inline constexpr std::uint32_t kQIVSearchPauseMs = 50;

struct TQIVExchangeOptions {
    std::uint16_t expectedSource = 0;  // the reply's source when checkSource is set
    bool checkSource = true;
    std::uint32_t pauseAfterMs = 0;      // pause after a successful exchange
    bool abortable = true;               // gives up at once, unsent, when the link is being taken
    bool toleratePreviousReply = false;  // one stale reply is skipped
    std::uint16_t retries = 1;           // further attempts after the first
};

// One command on the link kind of QIV_Comm_Mode. The frame takes the next number of the shared
// sequence counter (one number for all attempts) and the command; the transport's send unit becomes
// QIVSendUnitLen. An attempt is accepted when the transport result is seOK and the status byte is 0
// (for command 0xB0 also 1). The last transport result goes into the link's SendResult and is
// returned; `status` holds the reply's status byte. Interrupted before sending: seSendError.
cfg::TSendResult ExchangeQIVCommand(TQIVCall& call, std::uint8_t command, std::span<const std::uint8_t> data,
                                    link::TPhy1Packet& reply, std::uint8_t& status,
                                    const TQIVExchangeOptions& options);

// One broadcast command on the LAN or WiFi link, collecting every reply that arrives within the
// reply wait; an attempt succeeds with seOK and at least one reply. On a serial link nothing is sent
// and the result is seSendError.
cfg::TSendResult ExchangeQIVSearch(TQIVCall& call, std::uint8_t command, std::span<const std::uint8_t> data,
                                   std::vector<link::tag_Net_SearchInfo>& replies, std::uint32_t pauseAfterMs,
                                   bool abortable, std::uint16_t retries);

// Searches the network for video processors at `destination`, showing `text` with the progress
// suffixes; mode 3 asks with the data 3, 0, 0. When several devices answer the user is told to
// disconnect the redundant ones, and the first answer is still taken into `found`.
bool SearchQIVDevice(TQIVCall& call, std::uint16_t destination, const std::string& text, std::uint16_t mode,
                     link::tag_Net_SearchInfo& found);

}  // namespace kav::vp
