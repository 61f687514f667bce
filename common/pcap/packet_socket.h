#pragma once
// A Linux packet socket bound to one interface, for writing a whole queue of raw Ethernet frames with
// a few sendmmsg calls instead of one system call per frame. The frames go out exactly as queued, in
// order, as the capture library's own writes would send them.
#include <cstddef>
#include <string>

#include "common/pcap/send_queue.h"

namespace kav::common {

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
    static PacketSocket Open(const std::string& interfaceName);

    bool isOpen() const { return fd_ >= 0; }
    void Close();

    // Writes the queued packets in order; returns the bytes written, stopping at the first packet the
    // interface refuses (a full transmit queue is waited out a bounded number of times).
    std::size_t Send(const SendQueue& queue) const;

  private:
    // Owned by the thread that owns the adapter holding this socket.
    int fd_ = -1;
};

}  // namespace kav::common
