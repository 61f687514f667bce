#pragma once
// The WiFi module's operations over an open channel: reading and writing its configuration, reading
// its version, sending a firmware image, the older command sequence, and the single restart and
// factory-reset commands.
#include <cstdint>
#include <functional>
#include <span>

#include "config/link/videoproc/protocol/wifi/wifi_channel.h"
#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"

namespace kav::link {
class TWireless;
}

namespace kav::vp {

// "AT+CHECKDATA": fills the access-point settings of `wireless`.
WifiReadResult ReadModuleConfig(WifiModuleChannel& channel, link::TWireless& wireless);

enum class WifiWriteResult { Written = 0, NoAnswer = 1, Refused = 2, UnknownMode = 3 };
// "AT+SETDATA=..." in the form of the configuration mode (six frame waits).
WifiWriteResult WriteModuleConfig(WifiModuleChannel& channel, const link::TWireless& wireless);

// "AT+GETVER"; `year` is the PC's current year.
WifiVersionResult ReadModuleVersion(WifiModuleChannel& channel, int year, WifiModuleVersion& version);

// "AT+RST" or "AT+RESTORE": true when the module said "OK".
bool RestartModule(WifiModuleChannel& channel);
bool RestoreModule(WifiModuleChannel& channel);

// Results of a firmware transfer: 0 done, 2 start refused, 3 end refused, 4 + k packet k (from 0)
// not acknowledged.
namespace wififw {
inline constexpr int kDone = 0;
inline constexpr int kStartRefused = 2;
inline constexpr int kEndRefused = 3;
inline constexpr int kPacketBase = 4;
}  // namespace wififw
// Called before each packet with the bytes sent so far and the image length.
using WifiProgress = std::function<void(uint32_t sent, uint32_t total)>;
// "AT+UPGRADE=n", the image in packets of `payloadLength` bytes (1-65535; six frame waits each),
// "AT+ENUPGRADE".
int SendModuleFirmware(WifiModuleChannel& channel, std::span<const uint8_t> image, uint32_t payloadLength,
                       const WifiProgress& progress);

// The older commands, each a pair of exchanges with its own failure codes.
namespace wifilegacy {
inline constexpr int kOk = 0;
inline constexpr int kAPFailed = 1;
inline constexpr int kAPAddressFailed = 2;
inline constexpr int kSTAFailed = 3;
inline constexpr int kDhcpFailed = 4;
inline constexpr int kSocketFailed = 5;
inline constexpr int kModeFailed = 7;
inline constexpr int kRestartFailed = 8;
}  // namespace wifilegacy
int SendLegacyAPSettings(WifiModuleChannel& channel, const link::TWireless& wireless);
int SendLegacySTASettings(WifiModuleChannel& channel, const link::TWireless& wireless);
int SendLegacySocket(WifiModuleChannel& channel, uint16_t port);
int SendLegacyModeAndRestart(WifiModuleChannel& channel, uint8_t configMode);
// The sequence by configuration mode, stopping at the first failure: AP (mode 2), STA (mode 1) or
// both (any other), then the socket (the AP port when `apModeSelected`, else the STA port), the mode
// and the restart.
int SendLegacySequence(WifiModuleChannel& channel, const link::TWireless& wireless, bool apModeSelected);

}  // namespace kav::vp
