/*
 * Sets up a packet socket and its memory-mapped transmit ring, and describes frames placed in the
 * ring's slots. The socket is opened and bound to one interface, the ring is configured and mapped
 * on it, and each slot then gets a virtio header and a length. Failures come back as -1, 0 or
 * null.
 */
#include "common/pcap/tx_ring.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace kav::common::txring {

// tp_len counts the virtio header too: a 1500-byte frame gives 1510. The length must fit 16 bits
// for linearBytes. The slot's status is left alone, so this does not hand the slot to the kernel.
void SetSlotFrame(std::uint8_t* slot, std::size_t frameBytes) {
    VirtioHeader header;
    header.linearBytes = static_cast<std::uint16_t>(frameBytes);
    std::memcpy(slot + kSlotDataOffset, &header, sizeof header);
    reinterpret_cast<tpacket2_hdr*>(slot)->tp_len = static_cast<std::uint32_t>(sizeof header + frameBytes);
}

int OpenBoundSocket(unsigned interfaceIndex, bool bypassQdisc, const std::function<bool(int)>& beforeBind) {
    // Protocol 0: the socket only sends, so no received frame is ever queued on it.
    const int fd = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bypassQdisc) {
        // Kernels without the option send through the queueing discipline; nothing else changes.
        const int on = 1;
        ::setsockopt(fd, SOL_PACKET, PACKET_QDISC_BYPASS, &on, sizeof on);
    }
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_ifindex = static_cast<int>(interfaceIndex);
    // A false result from beforeBind is treated like a failed bind: the socket is closed here and
    // the caller gets no descriptor.
    if ((beforeBind && !beforeBind(fd)) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The MTU request takes an interface name, so the index is turned into one first.
int InterfaceMtu(int fd, unsigned interfaceIndex) {
    ifreq request{};
    if (::if_indextoname(interfaceIndex, request.ifr_name) == nullptr ||
        ::ioctl(fd, SIOCGIFMTU, &request) != 0 || request.ifr_mtu <= 0) {
        return 0;
    }
    return request.ifr_mtu;
}

std::uint8_t* MapRing(int fd, const Geometry& geometry) {
    const int version = TPACKET_V2;
    const int on = 1;
    // The ring request must come last among the options, because the kernel refuses to change the
    // packet version or the virtio header setting once a ring exists.
    tpacket_req ring{};
    ring.tp_block_size = static_cast<unsigned>(geometry.blockBytes);
    ring.tp_block_nr = static_cast<unsigned>(geometry.blocks);
    ring.tp_frame_size = static_cast<unsigned>(geometry.slotBytes);
    ring.tp_frame_nr = static_cast<unsigned>(geometry.slots());
    // Loss: a frame the kernel cannot send is dropped and its slot released, rather than stopping the
    // ring for good.
    if (::setsockopt(fd, SOL_PACKET, PACKET_VERSION, &version, sizeof version) != 0 ||
        ::setsockopt(fd, SOL_PACKET, PACKET_VNET_HDR, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_PACKET, PACKET_LOSS, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kRingSendTimeout, sizeof kRingSendTimeout) != 0 ||
        ::setsockopt(fd, SOL_PACKET, PACKET_TX_RING, &ring, sizeof ring) != 0) {
        // The descriptor stays open on failure; closing it is left to the caller.
        return nullptr;
    }
    void* mapped = ::mmap(nullptr, geometry.bytes(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(mapped);
}

}  // namespace kav::common::txring
