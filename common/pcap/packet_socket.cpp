#include "common/pcap/packet_socket.h"

#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "common/pcap/full_queue_wait.h"
#include "common/pcap/tx_ring.h"

namespace kav::common {

namespace {

// sendmmsg takes at most this many messages per call.
constexpr std::size_t kMaxBatchPackets = 1024;

using txring::kRingSendTimeout;
using txring::OpenBoundSocket;
using txring::SlotStatus;
using txring::VirtioHeader;

// The transmit ring: about this many bytes, in blocks of at least kRingBlockBytes.
constexpr std::size_t kRingBytes = std::size_t{4} << 20;
constexpr std::size_t kRingBlockBytes = std::size_t{64} << 10;

}  // namespace

// Frames appended go into consecutive ring slots; a slot is handed to the kernel when the next frame is
// appended or the batch is finished, and the kernel is told to send whenever the ring is full.
class PacketSocket::RingSink final : public PacketSink {
  public:
    explicit RingSink(PacketSocket& socket) : socket_(socket), first_(socket.ringNext_) {}
    // A build that ended early (it threw) leaves nothing behind in the ring for a later batch to send.
    ~RingSink() {
        if (!finished_) Withdraw();
    }
    RingSink(const RingSink&) = delete;
    RingSink& operator=(const RingSink&) = delete;

    std::span<std::uint8_t> AppendPacket(std::size_t size) override {
        if (failed_ || size == 0 || size > socket_.ringPacketLimit_) return {};
        Commit();
        std::uint8_t* slot = Slot(socket_.ringNext_);
        if (SlotStatus(slot).load(std::memory_order_acquire) != TP_STATUS_AVAILABLE) {
            // The ring is full of frames not yet sent: send them, then reuse the slots.
            if (!Kick() || !WaitAvailable(slot)) return {};
        }
        txring::SetSlotFrame(slot, size);
        pending_ = slot;
        pendingBytes_ = size;
        return {slot + txring::kSlotFrameOffset, size};
    }

    // Sends what is left; returns the bytes of every frame the kernel took, in order.
    std::size_t Finish() {
        finished_ = true;
        Commit();
        Kick();
        return sent_;
    }

  private:
    std::uint8_t* Slot(std::size_t index) const { return socket_.ring_ + index * socket_.ringSlotBytes_; }

    void Commit() {
        if (pending_ == nullptr) return;
        SlotStatus(pending_).store(TP_STATUS_SEND_REQUEST, std::memory_order_release);
        committedBytes_ += pendingBytes_;
        pending_ = nullptr;
        socket_.ringNext_ = (socket_.ringNext_ + 1) % socket_.ringSlots_;
        ++committed_;
    }

    // Sends every committed frame. A blocking send returns once the kernel has taken them all; a full
    // queue is waited out while it takes frames.
    bool Kick() {
        if (failed_) return false;
        if (committed_ == 0) return true;
        FullQueueWait wait(socket_.fd_);
        std::size_t taken = 0;
        for (;;) {
            if (::send(socket_.fd_, nullptr, 0, 0) >= 0) {
                sent_ += committedBytes_;
                first_ = socket_.ringNext_;
                committed_ = 0;
                committedBytes_ = 0;
                return true;
            }
            if (!Retryable(errno)) break;
            const std::size_t now = Taken(taken);
            if (now > taken) wait.Progressed();
            taken = now;
            if (!wait.Wait()) break;
        }
        Abandon();
        return false;
    }

    // How many of the committed frames, in order from the oldest, the kernel has taken; the first
    // `known` of them are known to be.
    std::size_t Taken(std::size_t known) const {
        std::size_t index = (first_ + known) % socket_.ringSlots_;
        for (; known < committed_; ++known, index = (index + 1) % socket_.ringSlots_) {
            if (SlotStatus(Slot(index)).load(std::memory_order_acquire) == TP_STATUS_SEND_REQUEST) break;
        }
        return known;
    }

    // After a failed send: counts the frames the kernel took, and takes back the ones it did not, so
    // that they never go out after a later batch. The next batch starts where the kernel stopped.
    void Abandon() {
        failed_ = true;
        std::size_t index = first_;
        std::size_t left = committed_;
        for (; left > 0; --left, index = (index + 1) % socket_.ringSlots_) {
            std::uint8_t* slot = Slot(index);
            if (SlotStatus(slot).load(std::memory_order_acquire) == TP_STATUS_SEND_REQUEST) break;
            sent_ += reinterpret_cast<tpacket2_hdr*>(slot)->tp_len - sizeof(VirtioHeader);
        }
        first_ = index;
        committed_ = left;
        Withdraw();
    }

    // Takes back the frames committed since the last send; the next batch starts at the first of them.
    void Withdraw() {
        std::size_t index = first_;
        for (std::size_t left = committed_; left > 0; --left, index = (index + 1) % socket_.ringSlots_)
            SlotStatus(Slot(index)).store(TP_STATUS_AVAILABLE, std::memory_order_release);
        socket_.ringNext_ = first_;
        committed_ = 0;
        committedBytes_ = 0;
        pending_ = nullptr;
    }

    // A slot the kernel has taken but the interface not yet sent comes back shortly.
    bool WaitAvailable(std::uint8_t* slot) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(kRingSendTimeout.tv_sec);
        while (SlotStatus(slot).load(std::memory_order_acquire) != TP_STATUS_AVAILABLE) {
            if (std::chrono::steady_clock::now() >= deadline) {
                failed_ = true;
                return false;
            }
            pollfd wait{socket_.fd_, POLLOUT, 0};
            ::poll(&wait, 1, 10);
        }
        return true;
    }

    // One batch's state, on the thread that sends the batch.
    PacketSocket& socket_;
    std::size_t first_;  // the oldest committed slot not yet sent
    std::size_t committed_ = 0;
    std::size_t committedBytes_ = 0;
    std::uint8_t* pending_ = nullptr;  // the slot handed out last, being filled
    std::size_t pendingBytes_ = 0;
    std::size_t sent_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

PacketSocket::PacketSocket(PacketSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      batchPackets_(other.batchPackets_),
      ring_(std::exchange(other.ring_, nullptr)),
      ringBytes_(std::exchange(other.ringBytes_, 0)),
      ringSlotBytes_(std::exchange(other.ringSlotBytes_, 0)),
      ringSlots_(std::exchange(other.ringSlots_, 0)),
      ringPacketLimit_(std::exchange(other.ringPacketLimit_, 0)),
      ringNext_(std::exchange(other.ringNext_, 0)),
      link_(other.link_) {}

PacketSocket& PacketSocket::operator=(PacketSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        batchPackets_ = other.batchPackets_;
        ring_ = std::exchange(other.ring_, nullptr);
        ringBytes_ = std::exchange(other.ringBytes_, 0);
        ringSlotBytes_ = std::exchange(other.ringSlotBytes_, 0);
        ringSlots_ = std::exchange(other.ringSlots_, 0);
        ringPacketLimit_ = std::exchange(other.ringPacketLimit_, 0);
        ringNext_ = std::exchange(other.ringNext_, 0);
        link_ = other.link_;
    }
    return *this;
}

void PacketSocket::UnmapRing() {
    if (ring_ != nullptr) ::munmap(ring_, ringBytes_);
    ring_ = nullptr;
    ringBytes_ = ringSlotBytes_ = ringSlots_ = ringPacketLimit_ = ringNext_ = 0;
}

void PacketSocket::Close() {
    UnmapRing();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

PacketSocket PacketSocket::Open(const std::string& interfaceName, const PacketSocketOptions& options) {
    PacketSocket socket;
    socket.batchPackets_ = std::clamp<std::size_t>(options.batchPackets, 1, kMaxBatchPackets);
    const unsigned index = ::if_nametoindex(interfaceName.c_str());
    if (index == 0) return socket;
    socket.link_ = LinkWatch(index);
    if (options.transmit == PacketTransmit::kRing) {
        socket.fd_ = OpenBoundSocket(index, options.bypassQdisc, [&](int fd) {
            socket.fd_ = fd;
            return socket.SetUpRing(index);
        });
        if (socket.isOpen()) return socket;
        socket.UnmapRing();  // the ring's socket is gone; a plain one sends in batches instead
    }
    socket.fd_ = OpenBoundSocket(index, options.bypassQdisc);
    return socket;
}

bool PacketSocket::SetUpRing(unsigned interfaceIndex) {
    const int mtu = txring::InterfaceMtu(fd_, interfaceIndex);
    if (mtu <= 0) return false;
    // A frame is at most the MTU and its Ethernet header; the kernel refuses longer ones.
    const std::size_t frameLimit = static_cast<std::size_t>(mtu) + 14;
    txring::Geometry geometry;
    geometry.slotBytes = std::bit_ceil(txring::kSlotFrameOffset + frameLimit);
    geometry.blockBytes = std::max(geometry.slotBytes, kRingBlockBytes);
    geometry.blocks = std::max<std::size_t>(1, kRingBytes / geometry.blockBytes);
    std::uint8_t* mapped = txring::MapRing(fd_, geometry);
    if (mapped == nullptr) return false;
    ring_ = mapped;
    ringBytes_ = geometry.bytes();
    ringSlotBytes_ = geometry.slotBytes;
    ringSlots_ = geometry.slots();
    ringPacketLimit_ =
        std::min({frameLimit, geometry.slotBytes - txring::kSlotFrameOffset, std::size_t{0xFFFF}});
    ringNext_ = 0;
    return true;
}

std::size_t PacketSocket::Send(const SendQueue& queue) {
    if (fd_ < 0 || !LinkUp()) return 0;
    if (ring_ != nullptr) {
        std::size_t largest = 0;
        for (std::size_t i = 0; i < queue.packetCount(); ++i)
            largest = std::max(largest, queue.packet(i).size());
        const std::optional<std::size_t> sent = BuildAndSend(largest, [&](PacketSink& sink) {
            for (std::size_t i = 0; i < queue.packetCount(); ++i)
                if (!sink.Queue(queue.packet(i))) return;
        });
        if (sent) return *sent;
    }
    return SendBatches(queue);
}

std::optional<std::size_t> PacketSocket::BuildAndSend(std::size_t largestPacket,
                                                      const std::function<void(PacketSink&)>& build) {
    if (fd_ < 0 || ring_ == nullptr || largestPacket > ringPacketLimit_) return std::nullopt;
    if (!LinkUp()) return 0;
    RingSink sink(*this);
    build(sink);
    return sink.Finish();
}

std::size_t PacketSocket::SendBatches(const SendQueue& queue) const {
    std::array<iovec, kMaxBatchPackets> pieces{};
    std::array<mmsghdr, kMaxBatchPackets> messages{};
    std::size_t sent = 0;
    std::size_t next = 0;
    FullQueueWait wait(fd_);
    while (next < queue.packetCount()) {
        const std::size_t count = std::min(batchPackets_, queue.packetCount() - next);
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<const std::uint8_t> bytes = queue.packet(next + i);
            pieces[i] = {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_iov = &pieces[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int written = ::sendmmsg(fd_, messages.data(), static_cast<unsigned>(count), 0);
        if (written <= 0) {
            if (written < 0 && Retryable(errno) && wait.Wait()) continue;
            break;
        }
        for (int i = 0; i < written; ++i) {
            // A frame written short counts as refused.
            if (messages[i].msg_len != pieces[i].iov_len) return sent;
            sent += messages[i].msg_len;
        }
        next += static_cast<std::size_t>(written);
        wait.Progressed();
    }
    return sent;
}

}  // namespace kav::common
