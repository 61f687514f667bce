/*
 * Sends one network settings block to the device and reports whether the device accepted it. The
 * kind and mode choose the data, and unusable texts in the link's settings are replaced before the
 * data is built. Those replacements remain in the settings even when the exchange fails.
 */
#include "config/videoproc/commands/network_blocks.h"

#include "config/videoproc/commands/block_exchange.h"
#include "config/videoproc/commands/request_data.h"
#include "config/videoproc/exchange/qiv_texts.h"
#include "config/videoproc/util/auto_mac.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kPauseMs = 50;

}  // namespace

bool SetQIVNetwork(TQIVCall& call, std::uint16_t addr, std::uint8_t kind, std::uint8_t mode,
                   const std::string& prefix) {
    link::TNetwork& net = call.link.tagNetwork;
    // Stays empty for kinds and modes not handled below; the exchange is still made.
    QIVBytes data;
    if (kind == 0) {
        auto mac = ParseMacText(net.Network_MACAddr);
        if (!mac) {
            net.Network_MACAddr = std::string(kAutoMacPrefix) + AutoMacAddress(call.guard.clock().Now());
            // Parsed again so that the bytes sent match the text now stored. The fixed bytes below
            // apply only if this text cannot be parsed either.
            mac = ParseMacText(net.Network_MACAddr);
        }
        data = BuildNetworkMac(mac.value_or(std::array<std::uint8_t, 6>{0, 0xFF, 0xFE, 0, 1, 2}));
    } else if (kind == 1 && mode == 1) {
        data = BuildNetworkDhcp();
    } else if (kind == 1 && mode == 2) {
        // Takes the text by reference because the default has to reach the settings as well as the
        // block.
        const auto valid = [](std::string& text, const char* fallback) {
            if (!IsDottedAddress(text)) text = fallback;
        };
        valid(net.Network_IP, "192.168.192.10");
        valid(net.Network_Subnet, "255.255.255.0");
        valid(net.Network_Gateway, "192.168.192.1");
        data = BuildNetworkStatic(ParseDottedAddress(net.Network_IP, {192, 168, 0, 2}),
                                  ParseDottedAddress(net.Network_Subnet, {255, 255, 255, 0}),
                                  ParseDottedAddress(net.Network_Gateway, {192, 168, 0, 1}),
                                  static_cast<std::uint16_t>(net.Network_Port));
    }
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kNetwork, data, addr, {.pauseAfterMs = kPauseMs}, reply);
    // Success is judged from the reply alone.
    return reply.Accepted();
}

}  // namespace kav::vp
