#pragma once
// A controller frame carried in a raw Ethernet frame of EtherType 0xFE21: fixed addresses, the
// frame length less one, the frame, and zero padding to 80 bytes for short frames.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/frame/phy1_packet.h"

namespace kav::link {

inline constexpr std::array<uint8_t, 6> kRawDestination = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44};
inline constexpr std::array<uint8_t, 6> kRawSource = {0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
inline constexpr uint8_t kRawEtherTypeHigh = 0xFE;
inline constexpr uint8_t kRawEtherTypeLow = 0x21;
inline constexpr std::size_t kRawHeaderSize = 16;
inline constexpr std::size_t kRawMinFrameSize = 80;
// Replies shorter than this on the wire are not looked at.
inline constexpr std::size_t kRawMinReplyWireLength = 79;

// Builds the raw frame of a controller frame: 80 bytes when the frame is shorter than 64, else
// frame length + 16.
std::vector<uint8_t> WrapPcapFrame(std::span<const uint8_t> frame);

// True when the captured bytes are a reply to a request from `address`: EtherType 0xFE with the given
// low byte, the fixed address bytes 2-11, a controller frame addressed to `address`, and a wire
// length above 78 bytes.
bool IsPcapReplyFor(std::span<const uint8_t> data, std::size_t wireLength, uint8_t etherTypeLow,
                    uint16_t address);

// Loads the controller frame at offset 16 into the reply: its length field + 1 bytes, never more than
// were received. Nothing is loaded (kTooShort) when 16 bytes or fewer were received.
Phy1LoadResult UnwrapPcapFrame(std::span<const uint8_t> buffer, TPhy1Packet& reply);

}  // namespace kav::link
