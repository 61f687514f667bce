#pragma once
// The raw-Ethernet link to receiving cards behind a gigabit network card, through libpcap.
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/frame/phy1_packet.h"
#include "config/link/transport/exchange_context.h"
#include "config/model/common/send_result.h"
#include "config/model/linksettings/link_settings.h"

struct pcap;

namespace kav::link {

inline constexpr uint32_t kPcapPollMs = 10;
inline constexpr int kPcapSnapLength = 65536;
inline constexpr int kPcapReadTimeoutMs = 1;
// Room for several capture blocks: with a single block, a reply arriving while the block that holds
// our own outgoing request is still unread is dropped by the kernel.
inline constexpr int kPcapBufferSize = 3 * 1024 * 1024;
inline constexpr const char* kPcapFilter = "ether proto 0xfe21";
inline constexpr uint32_t kPcapFilterNetmask = 0xFFFFFF;

// Opens the adapter named by AdapterID (promiscuous, snapshot 65536, 1 ms read time-out, a kernel buffer
// of kPcapBufferSize, 3 MB) and sets the filter; 1 when both worked, else 0 (and no handle is kept).
int OpenPcapLink(TPcap& pcap);
// Closes the capture handle when one is open; true.
bool ClosePcapLink(TPcap& pcap);

// Sends one raw frame through the handle; false when the capture library refuses it.
bool SendPcapFrame(pcap* handle, std::span<const uint8_t> frame);

// Captures the first reply to `address` in up to timeoutMs / pollMs rounds; empty when none came or
// the exchange was interrupted. Throws std::system_error when capturing fails.
std::vector<uint8_t> ReadPcapReply(pcap* handle, uint32_t timeoutMs, uint32_t pollMs, uint16_t address,
                                   const ExchangeContext& ctx);

// One exchange on the raw-Ethernet link. An interruption ends it whatever its priority.
cfg::TSendResult PcapExchange(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                              TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                              bool staleRetry, const ExchangeContext& ctx);

}  // namespace kav::link
