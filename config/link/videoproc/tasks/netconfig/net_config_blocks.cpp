/*
 * Sends the identify and the network write as single exchanges on a call whose frame the caller
 * has already addressed. Both count as accepted only when the exchange succeeded and the device's
 * status byte is 0. The identify says its own outcome, while the write says only the waiting text
 * and leaves the outcome to its caller.
 */
#include "config/link/videoproc/tasks/netconfig/net_config_blocks.h"

#include "config/link/videoproc/protocol/commands/network_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kNetworkWritePauseMs = 50;

}  // namespace

bool IdentifyNetworkDevice(TQIVCall& call, const std::string& text, cfg::tag_QIVVersion& version) {
    call.Say(text + Tr(kPleaseWait));
    link::TPhy1Packet reply;
    // Starts at a value other than 0, so a status that was never filled in cannot pass for
    // acceptance.
    std::uint8_t status = 0xFF;
    TQIVExchangeOptions options;
    options.checkSource = false;
    options.pauseAfterMs = static_cast<std::uint32_t>(call.state.QIVFrameGap.load());
    options.toleratePreviousReply = true;
    options.retries = 1;
    const cfg::TSendResult result = ExchangeQIVCommand(call, kQIVIdentifyCommand, {}, reply, status, options);
    const auto data = reply.Data();
    // The highest byte read below is data[12], hence at least 13 bytes.
    if (result != cfg::seOK || status != 0 || data.size() < 13) {
        call.Say(text + Tr(kFailed));
        return false;
    }
    version.Firmware_Status = (data[1] & 0x80) ? 1 : 0;
    version.Firmware_Location = data[1] & 0x07;
    version.QIV_Class = data[2];
    // Low byte first: the bytes 01 61 give type 0x6101.
    version.QIV_Type = static_cast<std::uint16_t>(data[3] | data[4] << 8);
    version.Hardware_Version = data[5];
    version.Firmware_Function = data[6];
    version.Software_Version = data[10];
    version.Reserved0 = data[11];
    version.Reserved1 = data[12];
    version.Address = call.packet.Dst_addr();
    call.Say(text + Tr(kSucceeded));
    return true;
}

bool WriteNetworkSettings(TQIVCall& call, TNetworkCommand kind, const std::string& prefix) {
    call.Say(prefix + Tr(kPleaseWait));
    std::vector<std::uint8_t> data;
    // The link's own settings are passed, and NetworkWriteData may replace unusable ones in them,
    // such as an incomplete MAC text; callers that report the settings must read them after this.
    if (kind == TNetworkCommand::MacAddress || kind == TNetworkCommand::IPSettings)
        data = NetworkWriteData(kind == TNetworkCommand::MacAddress, call.link.tagNetwork,
                                call.guard.clock().Now());
    link::TPhy1Packet reply;
    std::uint8_t status = 0xFF;
    TQIVExchangeOptions options;
    options.checkSource = false;
    options.pauseAfterMs = kNetworkWritePauseMs;
    const cfg::TSendResult result =
        ExchangeQIVCommand(call, kQIVNetworkCommand, data, reply, status, options);
    return result == cfg::seOK && status == 0;
}

}  // namespace kav::vp
