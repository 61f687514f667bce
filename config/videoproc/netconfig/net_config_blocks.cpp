/*
 * Identifies a device and writes its MAC address or IP settings over the link of a call.
 * NetworkWriteData turns the link's network settings into command bytes, and WriteNetworkSettings
 * sends them; both exchanges accept a reply without checking its source. Building the bytes can
 * also change the settings, because unusable fields are replaced in place and the link then holds
 * what was sent.
 */
#include "config/videoproc/netconfig/net_config_blocks.h"

#include <charconv>

#include "config/model/common/text_convert.h"
#include "config/videoproc/exchange/qiv_exchange.h"
#include "config/videoproc/exchange/qiv_texts.h"
#include "config/videoproc/util/auto_mac.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kNetworkWritePauseMs = 50;

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece, so
// the result has at least one element.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Piece i of the text read in `base`, or its default when it does not read.
std::vector<std::uint8_t> Octets(const std::string& text, char separator, int base,
                                 std::initializer_list<std::uint8_t> defaults) {
    const std::vector<std::string> pieces = SplitAt(text, separator);
    std::vector<std::uint8_t> out(defaults);
    // The defaults fix the length of the result. Missing pieces leave their default in place and
    // surplus ones are ignored.
    for (std::size_t i = 0; i < out.size() && i < pieces.size(); ++i) {
        unsigned value = 0;
        const std::string& p = pieces[i];
        const auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), value, base);
        if (!p.empty() && ec == std::errc() && ptr == p.data() + p.size() && value <= 255)
            out[i] = static_cast<std::uint8_t>(value);
    }
    return out;
}

}  // namespace

// Fills the version only after a complete, successful reply; on failure it stays as the caller
// passed it.
bool IdentifyNetworkDevice(TQIVCall& call, const std::string& text, cfg::tag_QIVVersion& version) {
    call.Say(text + Tr(kPleaseWait));
    link::TPhy1Packet reply;
    std::uint8_t status = 0xFF;
    TQIVExchangeOptions options;
    options.checkSource = false;
    options.pauseAfterMs = static_cast<std::uint32_t>(call.state.QIVFrameGap.load());
    options.toleratePreviousReply = true;
    options.retries = 1;
    const cfg::TSendResult result = ExchangeQIVCommand(call, kQIVIdentifyCommand, {}, reply, status, options);
    const auto data = reply.Data();
    // At least 13 bytes are needed because data[12] is the last one read below.
    if (result != cfg::seOK || status != 0 || data.size() < 13) {
        call.Say(text + Tr(kFailed));
        return false;
    }
    // Bit 7 is the status and the low three bits are the location: 0x83 gives status 1 and
    // location 3.
    version.Firmware_Status = (data[1] & 0x80) ? 1 : 0;
    version.Firmware_Location = data[1] & 0x07;
    version.QIV_Class = data[2];
    // Low byte first: 0x01 followed by 0x61 gives 0x6101.
    version.QIV_Type = static_cast<std::uint16_t>(data[3] | data[4] << 8);
    version.Hardware_Version = data[5];
    version.Firmware_Function = data[6];
    version.Software_Version = data[10];
    version.Reserved0 = data[11];
    version.Reserved1 = data[12];
    // Taken from the packet of the call, not from the reply data.
    version.Address = call.packet.Dst_addr();
    call.Say(text + Tr(kSucceeded));
    return true;
}

// Returns empty data for ReadBack, which has nothing to write.
std::vector<std::uint8_t> NetworkWriteData(TNetworkCommand kind, link::TNetwork& network,
                                           win::Clock::WallTime now) {
    std::vector<std::uint8_t> data;
    if (kind == TNetworkCommand::MacAddress) {
        const std::vector<std::string> parts = SplitAt(network.Network_MACAddr, '-');
        // Only the presence of six non-empty parts is tested here; whether they are hexadecimal is
        // left to Octets, which falls back octet by octet. An address with five parts is replaced
        // as a whole.
        bool usable = parts.size() >= 6;
        for (std::size_t i = 0; usable && i < 6; ++i)
            usable = !parts[i].empty();
        if (!usable) network.Network_MACAddr = std::string(kAutoMacPrefix) + AutoMacAddress(now);
        data = {0, 6, 0};
        const auto mac = Octets(network.Network_MACAddr, '-', 16, {0x00, 0xFF, 0xFE, 0x00, 0x01, 0x02});
        data.insert(data.end(), mac.begin(), mac.end());
        data.push_back(0);
        return data;
    }
    if (kind != TNetworkCommand::IPSettings) return data;
    const auto valid = [](std::string& field, const char* fallback) {
        if (!cfg::IsIPv4Text(field)) field = fallback;
    };
    valid(network.Network_IP, "192.168.192.10");
    valid(network.Network_Subnet, "255.255.255.0");
    valid(network.Network_Gateway, "192.168.192.1");
    // The finished data has 18 bytes: these four, twelve address octets and two for the port.
    data = {1, 15, 0, 2};
    for (const auto& octets : {Octets(network.Network_IP, '.', 10, {192, 168, 0, 2}),
                               Octets(network.Network_Subnet, '.', 10, {255, 255, 255, 0}),
                               Octets(network.Network_Gateway, '.', 10, {192, 168, 0, 1})})
        data.insert(data.end(), octets.begin(), octets.end());
    // The port goes low byte first: 5008 is 0x1390 and is sent as 0x90, 0x13. Bits above the
    // lowest 16 are dropped.
    data.push_back(static_cast<std::uint8_t>(network.Network_Port & 0xFF));
    data.push_back(static_cast<std::uint8_t>((network.Network_Port >> 8) & 0xFF));
    return data;
}

// Shows only the waiting text; telling the user how it ended is left to the caller, unlike in
// IdentifyNetworkDevice.
bool WriteNetworkSettings(TQIVCall& call, TNetworkCommand kind, const std::string& prefix) {
    call.Say(prefix + Tr(kPleaseWait));
    const std::vector<std::uint8_t> data =
        NetworkWriteData(kind, call.link.tagNetwork, call.guard.clock().Now());
    link::TPhy1Packet reply;
    // Starts as a failure value, so success needs a status of 0 stored by the exchange.
    std::uint8_t status = 0xFF;
    TQIVExchangeOptions options;
    options.checkSource = false;
    options.pauseAfterMs = kNetworkWritePauseMs;
    const cfg::TSendResult result =
        ExchangeQIVCommand(call, kQIVNetworkCommand, data, reply, status, options);
    return result == cfg::seOK && status == 0;
}

}  // namespace kav::vp
