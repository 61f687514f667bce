/*
 * Builds the data of the network write from the link's LAN settings and sends it in one exchange
 * with the device. SetQIVNetwork picks the data by kind and mode, while NetworkWriteData repairs
 * unusable texts before it encodes them. It works on the link's own settings by reference, so a
 * replaced address stays there after the call, even when the device refuses the block.
 */
#include "config/link/videoproc/protocol/commands/network_blocks.h"

#include <array>
#include <optional>

#include "config/link/videoproc/protocol/commands/block_exchange.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/util/auto_mac.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kPauseMs = 50;

}  // namespace

QIVBytes NetworkWriteData(bool macAddress, link::TNetwork& network, win::Clock::WallTime now) {
    if (macAddress) {
        std::optional<std::array<std::uint8_t, 6>> mac = ParseMacText(network.Network_MACAddr);
        if (!mac) {
            network.Network_MACAddr = std::string(kAutoMacPrefix) + AutoMacAddress(now);
            mac = ParseMacText(network.Network_MACAddr);
        }
        // The fixed octets are sent if the generated text does not parse either, so the optional
        // is not read while empty.
        return BuildNetworkMac(mac.value_or(std::array<std::uint8_t, 6>{0x00, 0xFF, 0xFE, 0x00, 0x01, 0x02}));
    }
    // Assigns through the reference, so the default lands in the caller's record as well as in the
    // block.
    const auto valid = [](std::string& field, const char* fallback) {
        if (!cfg::IsIPv4Text(field)) field = fallback;
    };
    valid(network.Network_IP, "192.168.192.10");
    valid(network.Network_Subnet, "255.255.255.0");
    valid(network.Network_Gateway, "192.168.192.1");
    return BuildNetworkStatic(ParseDottedAddress(network.Network_IP, {192, 168, 0, 2}),
                              ParseDottedAddress(network.Network_Subnet, {255, 255, 255, 0}),
                              ParseDottedAddress(network.Network_Gateway, {192, 168, 0, 1}),
                              static_cast<std::uint16_t>(network.Network_Port));
}

bool SetQIVNetwork(TQIVCall& call, std::uint16_t addr, std::uint8_t kind, std::uint8_t mode,
                   const std::string& prefix) {
    QIVBytes data;
    // Kind 0 ignores mode. With kind 1 and mode 0, say, data stays empty and the exchange below
    // still runs.
    if (kind == 0)
        data = NetworkWriteData(true, call.link.tagNetwork, call.guard.clock().Now());
    else if (kind == 1 && mode == 1)
        data = BuildNetworkDhcp();
    else if (kind == 1 && mode == 2)
        data = NetworkWriteData(false, call.link.tagNetwork, call.guard.clock().Now());
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kNetwork, data, addr, {.pauseAfterMs = kPauseMs}, reply);
    return reply.Accepted();
}

}  // namespace kav::vp
