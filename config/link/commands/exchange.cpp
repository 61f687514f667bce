/*
 * Puts the guarded send with retries behind one bool that needs both a good transport result and a
 * zero status byte. The helpers build the block a read sends and the text shown while waiting.
 */
#include "config/link/commands/exchange.h"

#include "platform/win/gettext.h"

namespace kav::link::detail {

bool Exchange(TCommandCall& call, uint16_t expectedSrc, uint8_t command, std::span<const uint8_t> data,
              TPhy1Packet& reply, const TSendOptions& options) {
    // Starts non-zero, so a send that never fills in the status cannot pass as success.
    uint8_t status = 0xFF;
    const auto result =
        call.guard.SendWithRetry(call.link, call.packet, expectedSrc, command, data, reply, status, options);
    return result == cfg::seOK && status == 0;
}

// Low byte first: address 0x2200 with length 512 gives 00 22 00 00 00 02 00 00.
std::array<uint8_t, 8> AddressBlock(uint32_t address, uint16_t length) {
    return {static_cast<uint8_t>(address),
            static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(address >> 16),
            static_cast<uint8_t>(address >> 24),
            static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8),
            0,
            0};
}

void SetWaitMessage(cfg::tag_SendStatus& status, const std::string& text) {
    status.szMessagestr = text + win::_(",please wait ...");
    status.bMessageExist = true;
}

}  // namespace kav::link::detail
