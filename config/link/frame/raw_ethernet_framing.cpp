/*
 * Puts controller frames into raw Ethernet frames and takes them out again, both directions
 * sharing one 16-byte head with the length field at offset 14. UnwrapPcapFrame looks at neither
 * addresses nor EtherType, so IsPcapReplyFor is the filter to apply first.
 */
#include "config/link/frame/raw_ethernet_framing.h"

#include <algorithm>

#include "config/link/frame/little_endian.h"

namespace kav::link {

std::vector<uint8_t> WrapPcapFrame(std::span<const uint8_t> frame) {
    const std::size_t total = std::max(frame.size() + kRawHeaderSize, kRawMinFrameSize);
    std::vector<uint8_t> out(total, 0);
    std::copy(kRawDestination.begin(), kRawDestination.end(), out.begin());
    std::copy(kRawSource.begin(), kRawSource.end(), out.begin() + 6);
    out[12] = kRawEtherTypeHigh;
    out[13] = kRawEtherTypeLow;
    // A 20-byte frame stores 19; the empty case is separate because 0 - 1 would wrap.
    const std::size_t lengthField = frame.empty() ? 0 : frame.size() - 1;
    PutLe16(out, 14, static_cast<uint16_t>(lengthField));
    std::copy(frame.begin(), frame.end(), out.begin() + kRawHeaderSize);
    return out;
}

bool IsPcapReplyFor(std::span<const uint8_t> data, std::size_t wireLength, uint8_t etherTypeLow,
                    uint16_t address) {
    // The 2 extra bytes are the controller frame's destination address, read at offset 16 below.
    if (wireLength < kRawMinReplyWireLength || data.size() < kRawHeaderSize + 2) return false;
    if (!std::equal(kRawDestination.begin() + 2, kRawDestination.end(), data.begin() + 2)) return false;
    if (!std::equal(kRawSource.begin(), kRawSource.end(), data.begin() + 6)) return false;
    if (data[12] != kRawEtherTypeHigh || data[13] != etherTypeLow) return false;
    return GetLe16(data, 16) == address;
}

Phy1LoadResult UnwrapPcapFrame(std::span<const uint8_t> buffer, TPhy1Packet& reply) {
    if (buffer.size() <= kRawHeaderSize) return UnpackPhy1Frame(reply, {});
    const std::size_t declared = static_cast<std::size_t>(GetLe16(buffer, 14)) + 1;
    const std::size_t available = buffer.size() - kRawHeaderSize;
    // The declared length cuts off padding: for a 20-byte frame in 80 bytes, 20 of the 64
    // available are passed, so its last byte is the check byte.
    return UnpackPhy1Frame(reply, buffer.subspan(kRawHeaderSize, std::min(declared, available)));
}

}  // namespace kav::link
