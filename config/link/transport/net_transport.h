#pragma once
// The video processor's LAN and WiFi links: UDP broadcast or TCP carrying the serial framing, one
// request-reply exchange, and the network search that gathers every processor that answers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/link/frame/net_search_reply.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/frame/serial_framing.h"
#include "config/link/transport/exchange_context.h"
#include "config/model/common/send_result.h"
#include "config/model/linksettings/link_settings.h"

namespace kav::link {

inline constexpr uint16_t kNetLocalPort = 9998;
inline constexpr uint16_t kNetDevicePort = 5008;
inline constexpr const char* kNetBroadcastAddress = "255.255.255.255";
inline constexpr uint32_t kNetPollMs = 10;
inline constexpr uint32_t kNetConnectWaitMs = 2000;
inline constexpr std::size_t kNetReceiveSize = 4096;

// The serial framing, carried in the socket stream or datagrams.
inline std::vector<uint8_t> EscapeNetFrame(std::span<const uint8_t> frame) {
    return EscapeSerialFrame(frame);
}
inline Phy1LoadResult UnescapeNetFrame(std::span<const uint8_t> bytes, TPhy1Packet& reply) {
    return UnescapeSerialFrame(bytes, reply);
}

// LAN link: UDP broadcast from the adapter's address and port 9998 (Net_connect_AP), or a TCP
// connection from the adapter's address to Network_IP:Network_Port (Net_connect_STA). The adapter
// must have an IPv4 address other than 0.0.0.0. A connection refused within the wait, or still
// pending after 2 s, fails the open.
bool OpenQIVNetLink(TNetwork& network, win::Clock& clock);
// WiFi link: TCP from the WiFi adapter's address to the station or access-point address.
bool OpenQIVWifiLink(TWireless& wireless, win::Clock& clock);
bool CloseQIVNetLink(TNetwork& network);
bool CloseQIVWifiLink(TWireless& wireless);

// Waits up to timeoutMs for data on the socket and receives up to `size` bytes into `buffer`; 1 with
// data, else 0. A time-out of 0 or less looks once without waiting.
int ReceiveSocketData(int socket, std::vector<uint8_t>& buffer, int timeoutMs, std::size_t size,
                      win::Clock& clock);

// Collects one framed reply within timeoutMs in all; empty when none came, when interrupted
// (interruptible) or on overflow. A pollMs of 0 reads nothing.
std::vector<uint8_t> ReadNetReply(int socket, uint32_t timeoutMs, uint32_t pollMs, bool interruptible,
                                  const ExchangeContext& ctx);

// One exchange over the LAN or WiFi socket chosen by QIV_Comm_Mode.
cfg::TSendResult ExchangeQIVNetFrame(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                     TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                     bool interruptible, bool staleRetry, const ExchangeContext& ctx);

// One received reply of a search.
struct tag_ReadInfo {
    std::string szIP;
    std::vector<uint8_t> pReadData;  // the framed reply
    std::size_t nReadLength() const { return pReadData.size(); }
};

// Appends one entry per received datagram: in UDP mode (Net_connect_AP) all that come within
// timeoutMs, in TCP mode one segment. szIP is ipText in TCP mode and `target` in UDP mode.
void ReadAllNetReplies(cfg::Net_Mode mode, const std::string& ipText, int socket,
                       std::vector<tag_ReadInfo>& replies, int timeoutMs, const std::string& target,
                       std::size_t size, win::Clock& clock);

// 0 without receiving when interrupted (interruptible), else receives with ReadAllNetReplies and 1.
int CollectNetReplies(cfg::Net_Mode mode, const std::string& ipText, int socket, bool interruptible,
                      std::vector<tag_ReadInfo>& replies, const std::string& target, int timeoutMs,
                      const ExchangeContext& ctx);

// Sends one request on the LAN or WiFi link and gathers the answers (over WiFi the one segment of
// the connected processor); for the search command 0xA4 each valid answer is added to `results`.
cfg::TSendResult SearchQIVNetDevices(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                     uint8_t command, std::vector<tag_Net_SearchInfo>& results,
                                     bool interruptible, const ExchangeContext& ctx);

}  // namespace kav::link
