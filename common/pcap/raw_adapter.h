#pragma once
// An adapter opened for raw Ethernet output, closed when its owner goes. On Linux it also holds a packet
// socket on the same interface so that a queue goes out in a few batched writes.
#include <pcap/pcap.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/pcap/packet_socket.h"
#include "common/pcap/pcap_api.h"
#include "common/pcap/send_queue.h"

namespace kav::common {

class RawAdapter {
  public:
    RawAdapter() = default;
    RawAdapter(const PcapApi& api, pcap_t* handle) : api_(&api), handle_(handle) {}
    RawAdapter(const PcapApi& api, pcap_t* handle, PacketSocket batchSocket)
        : api_(&api), handle_(handle), batchSocket_(std::move(batchSocket)) {}
    ~RawAdapter() { Close(); }
    RawAdapter(RawAdapter&& other) noexcept;
    RawAdapter& operator=(RawAdapter&& other) noexcept;
    RawAdapter(const RawAdapter&) = delete;
    RawAdapter& operator=(const RawAdapter&) = delete;

    pcap_t* handle() const { return handle_; }
    const PcapApi* api() const { return api_; }
    bool isOpen() const { return handle_ != nullptr; }
    bool hasBatchSocket() const { return batchSocket_.isOpen(); }
    // Whether the interface has its link, as the batch socket sees it; true without one.
    bool LinkUp() const { return !batchSocket_.isOpen() || batchSocket_.LinkUp(); }
    void Close();

    // Writes the queued packets in order, back to back: through the batch socket when there is one,
    // else one packet at a time through the library. Returns the bytes written; 0 when closed.
    std::size_t Transmit(const SendQueue& queue) const;
    // Builds a batch straight into the batch socket's transmit ring and writes it, without a queue:
    // `build` appends the packets, none longer than `largestPacket`. Nothing (and `build` is not called)
    // when the adapter has no such ring or its slots are too small; the caller then queues and transmits.
    std::optional<std::size_t> TransmitBuilt(std::size_t largestPacket,
                                             const std::function<void(PacketSink&)>& build) const;

  private:
    // Owned by the thread that owns the adapter.
    const PcapApi* api_ = nullptr;
    pcap_t* handle_ = nullptr;
    // Sending moves the socket's place in its transmit ring, which is no state of the adapter's own.
    mutable PacketSocket batchSocket_;
};

// Kernel buffer given to every raw adapter, in bytes.
inline constexpr int kRawAdapterBufferBytes = 3145728;

// Opens the named adapter (a Linux interface name) with snapshot length 65536, promiscuous mode and a
// read time-out of 1 ms, with a kernel buffer of kRawAdapterBufferBytes, plus a batch socket on the
// interface (made with `batchOptions`) where the system allows one. A closed adapter when the library
// is not bound or the open fails.
RawAdapter OpenRawAdapter(const PcapApi& api, const std::string& deviceName,
                          const PacketSocketOptions& batchOptions = {});

}  // namespace kav::common
