#pragma once
// The WiFi module's command protocol as pure functions: the transport constants, the text commands
// with their fields, the firmware data packet, and the reading of the module's replies. The exchange
// over the socket lives in wifi_channel.h; nothing here touches the network.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/qiv/qiv_records.h"

namespace kav::link {
class TWireless;
}

namespace kav::vp {

inline constexpr const char* kWifiBroadcastAddress = "255.255.255.255";
inline constexpr uint16_t kWifiModulePort = 13769;  // where the module listens
inline constexpr uint16_t kWifiLocalPort = 14769;   // where the PC listens for replies
inline constexpr uint16_t kWifiDefaultFrameWaitMs = 500;
inline constexpr uint32_t kWifiDefaultPayloadLength = 1024;
inline constexpr uint32_t kWifiMaxPayloadLength = 65535;  // the packet's length field has 16 bits
inline constexpr int kWifiConfigWriteWaitFactor = 6;      // the configuration write and every data packet
inline constexpr uint16_t kWifiModuleType = 0x5FAF;       // 24495: the module's type number
inline constexpr const char* kWifiModuleName = "QIV-Wlan-K4";
// Sent in place of an empty access-point password.
inline constexpr const char* kWifiDefaultAPPassword = "50917364";
inline constexpr uint16_t kWifiDefaultServicePort = 5008;
inline constexpr std::size_t kWifiSsidMaxBytes = 32;

// The module's configuration mode (FWireless_Config_Mode).
enum class WifiConfigMode : uint8_t { Station = 1, AccessPoint = 2, AccessPointStation = 3 };

// The access point's security type (FWireless_AP_Secret); the list of the dialog shows them in this
// order, code = position + 1 except OPEN.
enum class WifiSecurity : uint16_t { Open = 0, WpaPsk = 2, Wpa2Psk = 3, WpaWpa2Psk = 4 };

// Reply heads the exchanges wait for.
namespace wifihead {
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCheckData = "OK+CHECKDATA";
inline constexpr std::string_view kCheckDataRefused = "Err+CHECKDATA";
inline constexpr std::string_view kSetData = "OK+SETDATA";
inline constexpr std::string_view kSetDataRefused = "Err+SETDATA";
inline constexpr std::string_view kGetVer = "OK+GETVER";
inline constexpr std::string_view kGetVerRefused = "Err+GETVER";
}  // namespace wifihead

// Commands without fields.
namespace wificmd {
inline constexpr std::string_view kCheckData = "AT+CHECKDATA";
inline constexpr std::string_view kGetVer = "AT+GETVER";
inline constexpr std::string_view kRestart = "AT+RST";
inline constexpr std::string_view kRestore = "AT+RESTORE";
inline constexpr std::string_view kEndUpgrade = "AT+ENUPGRADE";
inline constexpr std::string_view kDhcp = "AT+DHCP=dhcp";
}  // namespace wificmd

// The password that goes on the wire for the access point: the default one when none is set.
std::string WireAPPassword(const link::TWireless& wireless);

// "AT+SETDATA=..." in the form of the settings' configuration mode; none for another mode.
std::optional<std::string> SetDataCommand(const link::TWireless& wireless);
// "AT+UPGRADE=<length>".
std::string UpgradeCommand(uint32_t imageLength);
// The older single-purpose commands.
std::string LegacyAPCommand(const link::TWireless& wireless);         // "AT+AP=ssid,secret,password,channel"
std::string LegacyAPAddressCommand(const link::TWireless& wireless);  // "AT+AP_IP=address"
std::string LegacySTACommand(const link::TWireless& wireless);        // "AT+STA=ssid,password"
// "AT+DHCP=address,gateway,mask" with a static address, else "AT+DHCP=dhcp".
std::string LegacyDhcpCommand(const link::TWireless& wireless);
std::string LegacySocketCommand(uint16_t port);     // "AT+SOCKET=TCPS,0.0.0.0,0,port"
std::string LegacyModeCommand(uint8_t configMode);  // "AT+WMODE=mode"

std::vector<uint8_t> CommandBytes(std::string_view command);

// One firmware data packet: where its payload lies in the image and whether it is a short one.
struct WifiPacketPlan {
    uint32_t offset = 0;
    uint16_t length = 0;
    bool shortPayload = false;  // shorter than the payload length: the module's end-of-image sign
};
// The packets that carry an image of `imageLength` bytes at `payloadLength` (1-65535) bytes each.
std::vector<WifiPacketPlan> PlanFirmwarePackets(uint32_t imageLength, uint32_t payloadLength);
// Flag, length and offset (little-endian), four zero bytes, then the payload.
std::vector<uint8_t> FirmwarePacket(std::span<const uint8_t> image, const WifiPacketPlan& plan);
inline constexpr std::size_t kWifiPacketHeaderSize = 11;

// What the last datagram said, as the exchanges keep it between sends.
struct WifiReplyState {
    std::string signData;            // text before the first "=", cleared before every send
    std::string allReadData;         // text between the first and the second "="
    std::vector<uint8_t> readBytes;  // the raw bytes after the first "=" (kept by a datagram without "=")

    // Takes one datagram: bytes as characters of the same code, every CR LF pair removed.
    void Take(std::span<const uint8_t> datagram);
};

// Results of reading the module's configuration.
enum class WifiReadResult { Read = 0, NoAnswer = 1, Refused = 2, UnknownMode = 3 };
// Fills the access-point fields of `wireless` from a CHECKDATA reply (configuration mode 2). The
// reply must carry the head "OK+CHECKDATA" itself; `wireless` is left unchanged on any other result.
WifiReadResult ParseCheckDataReply(const WifiReplyState& reply, link::TWireless& wireless);

// A version reply fills Firmware_Location, QIV_Type, Firmware_Version, Firmware_Date ("yy-mm-dd"),
// Hardware_Version, Software_Version, Firmware_Function and QIV_Version ("V01.12.3A 2021-03-15"); the
// other fields keep their initial values.
using WifiModuleVersion = cfg::tag_QIVVersion;
enum class WifiVersionResult { Read = 0, Refused = 1, NoAnswer = 2 };
// `year` is the PC's current year: its first two digits complete the firmware date.
WifiVersionResult ParseVersionReply(const WifiReplyState& reply, int year, WifiModuleVersion& version);

// The longest prefix of at most `maxBytes` bytes of the UTF-8 text that still decodes (at least one
// byte of a non-empty text stays).
std::string CutUtf8(std::string_view text, std::size_t maxBytes);
bool IsValidUtf8(std::string_view text);

}  // namespace kav::vp
