#pragma once
// A Linux packet socket bound to one interface, for writing a whole batch of raw Ethernet frames with
// few system calls instead of one per frame. The frames go out exactly as queued, in order, as the
// capture library's own writes would send them.
//
// Where the kernel allows it, the socket has a transmit ring shared with the kernel: frames are written
// into its slots (a batch can be built there directly, without a queue) and one call sends them all.
// Otherwise it hands the frames over in sendmmsg batches.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/pcap/link_watch.h"
#include "common/pcap/packet_sink.h"
#include "common/pcap/send_queue.h"

namespace kav::common {

enum class PacketTransmit {
    kRing,     // the transmit ring when it can be set up, else batches
    kBatches,  // sendmmsg batches only
};

struct PacketSocketOptions {
    PacketTransmit transmit = PacketTransmit::kRing;
    // Frames go straight to the driver instead of through the interface's queueing discipline. Off by
    // default: a capture on the sending interface (a network trace while a screen is checked) then
    // still sees the frames, for about 1.5 % more CPU per frame.
    bool bypassQdisc = false;
    // Frames per sendmmsg call (at most 1024).
    std::size_t batchPackets = 1024;
};

class PacketSocket {
  public:
    PacketSocket() = default;
    ~PacketSocket() { Close(); }
    PacketSocket(PacketSocket&& other) noexcept;
    PacketSocket& operator=(PacketSocket&& other) noexcept;
    PacketSocket(const PacketSocket&) = delete;
    PacketSocket& operator=(const PacketSocket&) = delete;

    // A socket that sends on the named interface and receives nothing; closed when the interface
    // is unknown or raw sockets are not allowed.
    static PacketSocket Open(const std::string& interfaceName, const PacketSocketOptions& options = {});

    bool isOpen() const { return fd_ >= 0; }
    bool hasRing() const { return ring_ != nullptr; }
    // The longest frame a ring slot holds; 0 without a ring.
    std::size_t ringPacketLimit() const { return ringPacketLimit_; }
    void Close();

    // Whether the interface has its link; without it nothing is sent (every frame would be dropped).
    bool LinkUp() const { return link_.Up(fd_); }

    // Writes the queued packets in order; returns the bytes written, stopping at the first packet the
    // interface refuses (a full transmit queue is waited out while it drains, FullQueueWait). Nothing
    // while the interface has no link.
    std::size_t Send(const SendQueue& queue);

    // Builds a batch straight into the transmit ring and sends it: `build` appends the frames, none
    // longer than `largestPacket`. Returns the bytes written as Send does; nothing (and `build` is not
    // called) when the socket has no ring or a slot cannot hold `largestPacket` bytes; 0 (and `build` is
    // not called) while the interface has no link. When `build` throws, nothing of its batch is sent.
    std::optional<std::size_t> BuildAndSend(std::size_t largestPacket,
                                            const std::function<void(PacketSink&)>& build);

  private:
    class RingSink;

    std::size_t SendBatches(const SendQueue& queue) const;
    bool SetUpRing(unsigned interfaceIndex);
    void UnmapRing();

    // Owned by the thread that owns the adapter holding this socket.
    int fd_ = -1;
    std::size_t batchPackets_ = 1024;
    std::uint8_t* ring_ = nullptr;  // mapped transmit ring, ringSlots_ slots of ringSlotBytes_
    std::size_t ringBytes_ = 0;
    std::size_t ringSlotBytes_ = 0;
    std::size_t ringSlots_ = 0;
    std::size_t ringPacketLimit_ = 0;
    std::size_t ringNext_ = 0;  // the slot the kernel takes next, and so the next one to fill
    LinkWatch link_;
};

}  // namespace kav::common
