#include "common/pcap/packet_socket.h"

#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>
#include <utility>

namespace kav::common {

namespace {

// Packets handed to the kernel per sendmmsg call.
constexpr std::size_t kBatchPackets = 256;
// A full transmit queue refuses packets for a moment (ENOBUFS); the queue must still go out whole and
// in order, so the rest is offered again a bounded number of times.
constexpr int kFullQueueRetries = 10000;

}  // namespace

PacketSocket::PacketSocket(PacketSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PacketSocket& PacketSocket::operator=(PacketSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void PacketSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

PacketSocket PacketSocket::Open(const std::string& interfaceName) {
    PacketSocket socket;
    const unsigned index = ::if_nametoindex(interfaceName.c_str());
    if (index == 0) return socket;
    // Protocol 0: the socket only sends, so no received frame is ever queued on it.
    socket.fd_ = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
    if (socket.fd_ < 0) return socket;
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_ifindex = static_cast<int>(index);
    if (::bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) socket.Close();
    return socket;
}

std::size_t PacketSocket::Send(const SendQueue& queue) const {
    if (fd_ < 0) return 0;
    std::array<iovec, kBatchPackets> pieces{};
    std::array<mmsghdr, kBatchPackets> messages{};
    std::size_t sent = 0;
    std::size_t next = 0;
    int retries = 0;
    while (next < queue.packetCount()) {
        const std::size_t count = std::min(kBatchPackets, queue.packetCount() - next);
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<const std::uint8_t> bytes = queue.packet(next + i);
            pieces[i] = {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_iov = &pieces[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int written = ::sendmmsg(fd_, messages.data(), static_cast<unsigned>(count), 0);
        if (written <= 0) {
            if (written < 0 && (errno == ENOBUFS || errno == EAGAIN || errno == EINTR) &&
                ++retries <= kFullQueueRetries) {
                std::this_thread::yield();
                continue;
            }
            break;
        }
        for (int i = 0; i < written; ++i) {
            // A frame written short counts as refused.
            if (messages[i].msg_len != pieces[i].iov_len) return sent;
            sent += messages[i].msg_len;
        }
        next += static_cast<std::size_t>(written);
        retries = 0;
    }
    return sent;
}

}  // namespace kav::common
