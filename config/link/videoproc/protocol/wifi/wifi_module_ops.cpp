/*
 * Turns each operation on the WiFi module into one or more exchanges over the channel and the
 * outcome into a result code. Reads leave the judgement to the reply parsers, which work on the
 * state the channel holds after the exchange. Firmware transfers and the older command sequences
 * are chains in which a step is sent only after the one before it was confirmed. The channel is
 * shared by all of them, so a reply must be evaluated before the next exchange.
 */
#include "config/link/videoproc/protocol/wifi/wifi_module_ops.h"

#include "config/model/linksettings/link_settings.h"

namespace kav::vp {

// The result of Exchange is not needed: the parser sees from the head whether data, a refusal or
// nothing came, and fills the record only in the first case.
WifiReadResult ReadModuleConfig(WifiModuleChannel& channel, link::TWireless& wireless) {
    channel.Exchange(wificmd::kCheckData, wifihead::kCheckData, channel.FrameWait());
    return ParseCheckDataReply(channel.Reply(), wireless);
}

// An unknown mode yields no command and returns before anything is sent. Writing gets a multiple
// of the frame wait. After a failure, the head left by the last try separates a refusal from
// silence.
WifiWriteResult WriteModuleConfig(WifiModuleChannel& channel, const link::TWireless& wireless) {
    const auto command = SetDataCommand(wireless);
    if (!command) return WifiWriteResult::UnknownMode;
    if (channel.Exchange(*command, wifihead::kSetData, channel.FrameWait(kWifiConfigWriteWaitFactor)))
        return WifiWriteResult::Written;
    return channel.Reply().signData == wifihead::kSetDataRefused ? WifiWriteResult::Refused
                                                                 : WifiWriteResult::NoAnswer;
}

// The reply has only two year digits, so the caller's year supplies the century.
WifiVersionResult ReadModuleVersion(WifiModuleChannel& channel, int year, WifiModuleVersion& version) {
    channel.Exchange(wificmd::kGetVer, wifihead::kGetVer, channel.FrameWait());
    return ParseVersionReply(channel.Reply(), year, version);
}

bool RestartModule(WifiModuleChannel& channel) {
    return channel.Exchange(wificmd::kRestart, wifihead::kOk, channel.FrameWait());
}

bool RestoreModule(WifiModuleChannel& channel) {
    return channel.Exchange(wificmd::kRestore, wifihead::kOk, channel.FrameWait());
}

// Announces the size, sends the packets one at a time, each only after the one before was
// confirmed, and closes with the end command. A failure stops the transfer at once; for a packet
// the code is kPacketBase plus its index from 0, so the third packet gives kPacketBase + 2.
int SendModuleFirmware(WifiModuleChannel& channel, std::span<const uint8_t> image, uint32_t payloadLength,
                       const WifiProgress& progress) {
    // Checked before the announcement, so a bad length sends nothing, yet reports the same code as
    // a refused start.
    if (payloadLength == 0 || payloadLength > kWifiMaxPayloadLength) return wififw::kStartRefused;
    const auto total = static_cast<uint32_t>(image.size());
    if (!channel.Exchange(UpgradeCommand(total), wifihead::kOk, channel.FrameWait()))
        return wififw::kStartRefused;
    const std::vector<WifiPacketPlan> plans = PlanFirmwarePackets(total, payloadLength);
    for (std::size_t k = 0; k < plans.size(); ++k) {
        // The offset equals the bytes confirmed so far, since all earlier packets are full.
        if (progress) progress(plans[k].offset, total);
        const std::vector<uint8_t> packet = FirmwarePacket(image, plans[k]);
        if (!channel.ExchangeBytes(packet, wifihead::kOk, channel.FrameWait(kWifiConfigWriteWaitFactor)))
            return wififw::kPacketBase + static_cast<int>(k);
    }
    // Reported before the end command, so the total can be reached and the result still be
    // kEndRefused.
    if (progress) progress(total, total);
    return channel.Exchange(wificmd::kEndUpgrade, wifihead::kOk, channel.FrameWait()) ? wififw::kDone
                                                                                      : wififw::kEndRefused;
}

namespace {

// The second command goes out only when the first was answered with "OK". Silence and refusal give
// the same code, which names the step and not the cause.
int Pair(WifiModuleChannel& channel, const std::string& first, int firstFailed, const std::string& second,
         int secondFailed) {
    if (!channel.Exchange(first, wifihead::kOk, channel.FrameWait())) return firstFailed;
    if (!channel.Exchange(second, wifihead::kOk, channel.FrameWait())) return secondFailed;
    return wifilegacy::kOk;
}

}  // namespace

int SendLegacyAPSettings(WifiModuleChannel& channel, const link::TWireless& wireless) {
    return Pair(channel, LegacyAPCommand(wireless), wifilegacy::kAPFailed, LegacyAPAddressCommand(wireless),
                wifilegacy::kAPAddressFailed);
}

int SendLegacySTASettings(WifiModuleChannel& channel, const link::TWireless& wireless) {
    return Pair(channel, LegacySTACommand(wireless), wifilegacy::kSTAFailed, LegacyDhcpCommand(wireless),
                wifilegacy::kDhcpFailed);
}

int SendLegacySocket(WifiModuleChannel& channel, uint16_t port) {
    return channel.Exchange(LegacySocketCommand(port), wifihead::kOk, channel.FrameWait())
               ? wifilegacy::kOk
               : wifilegacy::kSocketFailed;
}

// The mode goes first and the restart last; when the mode is not confirmed, the module is not
// restarted.
int SendLegacyModeAndRestart(WifiModuleChannel& channel, uint8_t configMode) {
    return Pair(channel, LegacyModeCommand(configMode), wifilegacy::kModeFailed,
                std::string(wificmd::kRestart), wifilegacy::kRestartFailed);
}

// Station mode skips the access point commands and access point mode the station commands; any
// other value sends both groups. Each step runs only while the result is still kOk, so the first
// failure is the one returned.
int SendLegacySequence(WifiModuleChannel& channel, const link::TWireless& wireless, bool apModeSelected) {
    const auto mode = static_cast<WifiConfigMode>(wireless.Wireless_Config_Mode);
    int result = wifilegacy::kOk;
    if (mode != WifiConfigMode::Station) result = SendLegacyAPSettings(channel, wireless);
    if (result == wifilegacy::kOk && mode != WifiConfigMode::AccessPoint)
        result = SendLegacySTASettings(channel, wireless);
    // The port follows apModeSelected, not the configured mode: in mode 3 the caller decides which
    // of the two ports the socket gets.
    if (result == wifilegacy::kOk)
        result = SendLegacySocket(channel,
                                  apModeSelected ? wireless.Wireless_AP_Port : wireless.Wireless_STA_Port);
    if (result == wifilegacy::kOk) result = SendLegacyModeAndRestart(channel, wireless.Wireless_Config_Mode);
    return result;
}

}  // namespace kav::vp
