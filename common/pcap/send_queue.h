#pragma once
// A batch of packets prepared in order and handed to the adapter in one call: the Linux equivalent of
// the send queues of the Windows form of the capture library. Its capacity counts, like those queues,
// 16 header bytes per packet besides the packet itself, so that a queue sized by the same rule refuses
// the same packets.
#include <pcap/pcap.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/pcap/packet_sink.h"
#include "common/pcap/pcap_api.h"

namespace kav::common {

class SendQueue final : public PacketSink {
  public:
    static constexpr std::size_t kPacketHeaderBytes = 16;

    explicit SendQueue(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    // Bytes taken, headers included.
    std::size_t length() const { return length_; }
    std::size_t packetCount() const { return packets_.size(); }
    std::span<const std::uint8_t> packet(std::size_t index) const;

    // Queue (from PacketSink) appends a copy of a packet; false when it is empty or there is no room.
    using PacketSink::Queue;
    // Appends a packet of `size` bytes for the caller to fill completely (its contents are left as they
    // were); an empty span when the queue has no room.
    std::span<std::uint8_t> AppendPacket(std::size_t size) override;
    // Empties the queue; its storage is kept.
    void Clear();

  private:
    struct Slot {
        std::size_t offset;
        std::size_t size;
    };
    std::size_t capacity_;
    std::size_t length_ = 0;
    std::size_t used_ = 0;  // bytes of data_ in use
    std::vector<std::uint8_t> data_;
    std::vector<Slot> packets_;
};

// Writes the queued packets to the adapter in order, back to back. Returns the bytes written; stops at
// the first packet the adapter refuses. 0 when the handle is null or the library cannot write.
std::size_t TransmitSendQueue(const PcapApi& api, pcap_t* handle, const SendQueue& queue);

}  // namespace kav::common
