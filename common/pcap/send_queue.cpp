#include "common/pcap/send_queue.h"

#include <algorithm>
#include <cerrno>

#include "common/pcap/full_queue_wait.h"

namespace kav::common {

SendQueue::SendQueue(std::size_t capacity) : capacity_(capacity), data_(capacity) {}

std::span<const std::uint8_t> SendQueue::packet(std::size_t index) const {
    const Slot& slot = packets_.at(index);
    return {data_.data() + slot.offset, slot.size};
}

std::span<std::uint8_t> SendQueue::AppendPacket(std::size_t size) {
    if (size == 0 || length_ + kPacketHeaderBytes + size > capacity_) return {};
    // Packets never take more than their share of the capacity, so data_ always has room.
    Slot slot{used_, size};
    used_ += size;
    length_ += kPacketHeaderBytes + size;
    packets_.push_back(slot);
    return {data_.data() + slot.offset, size};
}

void SendQueue::Clear() {
    length_ = 0;
    used_ = 0;
    packets_.clear();
}

namespace {

// A full transmit queue of the adapter refuses a packet for a moment (ENOBUFS); the batch must still go
// out whole and in order, so such a packet is offered again once the queue has drained a little.
bool InjectPacket(const PcapApi& api, pcap_t* handle, std::span<const std::uint8_t> bytes,
                  FullQueueWait& wait) {
    for (;;) {
        errno = 0;
        if (api.pcap_inject(handle, bytes.data(), bytes.size()) == static_cast<int>(bytes.size())) {
            wait.Progressed();
            return true;
        }
        if (errno != ENOBUFS && errno != EAGAIN) return false;
        if (!wait.Wait()) return false;
    }
}

}  // namespace

std::size_t TransmitSendQueue(const PcapApi& api, pcap_t* handle, const SendQueue& queue) {
    if (handle == nullptr || api.pcap_inject == nullptr) return 0;
    std::size_t sent = 0;
    FullQueueWait wait(api.pcap_fileno != nullptr ? api.pcap_fileno(handle) : -1);
    for (std::size_t i = 0; i < queue.packetCount(); ++i) {
        std::span<const std::uint8_t> bytes = queue.packet(i);
        if (!InjectPacket(api, handle, bytes, wait)) break;
        sent += bytes.size();
    }
    return sent;
}

}  // namespace kav::common
