#pragma once
// The parts of a packet socket's transmit ring shared by the sockets that send through one: the slot
// layout, the socket setup and the mapping. Linux only.
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace kav::common::txring {

// A slot holds its header, then (at this offset) the frame's virtio header and the frame.
inline constexpr std::size_t kSlotDataOffset = TPACKET2_HDRLEN - sizeof(sockaddr_ll);

// The virtio header that leads every frame of a ring. With it the kernel copies a whole frame of
// `linearBytes` into the packet it sends, as it does for sendmmsg; without it the kernel would lend the
// ring's pages to the packet, and a receiver on this machine (a veth peer) makes it copy them into new
// pages, one allocation per frame. It never goes on the wire.
struct VirtioHeader {
    std::uint8_t flags = 0;
    std::uint8_t gsoType = 0;  // none
    std::uint16_t linearBytes = 0;
    std::uint16_t gsoSize = 0;
    std::uint16_t checksumStart = 0;
    std::uint16_t checksumOffset = 0;
};
static_assert(sizeof(VirtioHeader) == 10);

// Where a frame's bytes start in its slot.
inline constexpr std::size_t kSlotFrameOffset = kSlotDataOffset + sizeof(VirtioHeader);

// A ring stuck on a frame the interface never completes gives up after this long.
inline constexpr timeval kRingSendTimeout = {2, 0};

inline std::atomic_ref<std::uint32_t> SlotStatus(std::uint8_t* slot) {
    return std::atomic_ref<std::uint32_t>(reinterpret_cast<tpacket2_hdr*>(slot)->tp_status);
}

// Marks the slot's frame as `frameBytes` long, after its virtio header.
void SetSlotFrame(std::uint8_t* slot, std::size_t frameBytes);

// A packet socket bound to the interface that only sends (no received frame is ever queued on it),
// past the queueing discipline when asked and the kernel allows it; `beforeBind` may set it up further.
// -1 when it cannot be made.
int OpenBoundSocket(unsigned interfaceIndex, bool bypassQdisc,
                    const std::function<bool(int)>& beforeBind = nullptr);

// The interface's MTU; 0 when it cannot be read.
int InterfaceMtu(int fd, unsigned interfaceIndex);

struct Geometry {
    std::size_t slotBytes = 0;
    std::size_t blockBytes = 0;
    std::size_t blocks = 0;
    std::size_t slots() const { return blocks * (blockBytes / slotBytes); }
    std::size_t bytes() const { return blocks * blockBytes; }
};

// Gives the socket a transmit ring of that shape that drops frames it cannot send rather than stopping,
// and maps it; null when the kernel refuses.
std::uint8_t* MapRing(int fd, const Geometry& geometry);

}  // namespace kav::common::txring
