#pragma once
// Where a batch of raw Ethernet frames is built, packet after packet, in the order they go out: a send
// queue, or an adapter's transmit ring that the frames are written into directly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kav::common {

class PacketSink {
  public:
    // Appends a packet of `size` bytes for the caller to fill completely before the next append (its
    // contents are left as they were); an empty span when the sink takes no more packets.
    virtual std::span<std::uint8_t> AppendPacket(std::size_t size) = 0;

    // Appends a copy of `bytes`; false (nothing appended) when it is empty or refused.
    bool Queue(std::span<const std::uint8_t> bytes) {
        if (bytes.empty()) return false;
        std::span<std::uint8_t> target = AppendPacket(bytes.size());
        if (target.empty()) return false;
        std::copy(bytes.begin(), bytes.end(), target.begin());
        return true;
    }

  protected:
    PacketSink() = default;
    PacketSink(const PacketSink&) = default;
    PacketSink& operator=(const PacketSink&) = default;
    ~PacketSink() = default;
};

}  // namespace kav::common
