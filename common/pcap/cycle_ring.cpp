#include "common/pcap/cycle_ring.h"

#include <net/if.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>

#include "common/pcap/full_queue_wait.h"
#include "common/pcap/tx_ring.h"

namespace kav::common {

namespace {

// Slots of at least this size come two to a page or one to a block of whole pages; a round of an odd
// number of frames takes slots of a page at least. So the ring holds exactly the round, and the
// kernel's place comes back to the first slot after it.
constexpr std::size_t kSmallestSlot = 2048;
constexpr std::size_t kPageBytes = 4096;

// A slot the kernel has taken but the interface not yet sent comes back shortly; false when it does
// not within the send time-out.
bool WaitAvailable(int fd, std::uint8_t* slot) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(txring::kRingSendTimeout.tv_sec);
    while (txring::SlotStatus(slot).load(std::memory_order_acquire) != TP_STATUS_AVAILABLE) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd wait{fd, POLLOUT, 0};
        ::poll(&wait, 1, 10);
    }
    return true;
}

}  // namespace

std::unique_ptr<CycleRing> CycleRing::Open(const std::string& interfaceName,
                                           std::vector<std::size_t> frameSizes, const Initial& initial,
                                           const PacketSocketOptions& options, std::size_t byteLimit) {
    if (frameSizes.empty() || std::find(frameSizes.begin(), frameSizes.end(), 0u) != frameSizes.end())
        return nullptr;
    const unsigned index = ::if_nametoindex(interfaceName.c_str());
    if (index == 0) return nullptr;
    std::unique_ptr<CycleRing> ring(new CycleRing());
    ring->link_ = LinkWatch(index);
    ring->sizes_ = std::move(frameSizes);
    for (const std::size_t size : ring->sizes_)
        ring->bytesPerRound_ += size;
    const std::size_t largest = *std::max_element(ring->sizes_.begin(), ring->sizes_.end());
    ring->slotBytes_ = std::max(kSmallestSlot, std::bit_ceil(txring::kSlotFrameOffset + largest));
    if (ring->sizes_.size() % 2 != 0) ring->slotBytes_ = std::max(ring->slotBytes_, kPageBytes);
    ring->blockBytes_ = std::max(ring->slotBytes_, kPageBytes);
    ring->ringBytes_ = ring->sizes_.size() * ring->slotBytes_;
    if (ring->ringBytes_ > byteLimit || largest > 0xFFFF) return nullptr;
    ring->fd_ = txring::OpenBoundSocket(index, options.bypassQdisc, [&](int fd) {
        // A frame is at most the MTU and its Ethernet header; the kernel refuses longer ones.
        const int mtu = txring::InterfaceMtu(fd, index);
        if (mtu <= 0 || largest > static_cast<std::size_t>(mtu) + 14) return false;
        ring->fd_ = fd;
        return ring->MapAndLabel();
    });
    if (ring->fd_ < 0) return nullptr;  // the destructor unmaps a ring made before the bind failed
    initial([&](std::size_t i) { return ring->Frame(i); });
    return ring;
}

CycleRing::~CycleRing() {
    if (ring_ != nullptr) ::munmap(ring_, ringBytes_);
    if (fd_ >= 0) ::close(fd_);
}

bool CycleRing::MapAndLabel() {
    txring::Geometry geometry;
    geometry.slotBytes = slotBytes_;
    geometry.blockBytes = blockBytes_;
    geometry.blocks = ringBytes_ / blockBytes_;
    ring_ = txring::MapRing(fd_, geometry);
    if (ring_ == nullptr) return false;
    // Every slot keeps its frame's size for good.
    for (std::size_t i = 0; i < sizes_.size(); ++i)
        txring::SetSlotFrame(Slot(i), sizes_[i]);
    return true;
}

std::span<std::uint8_t> CycleRing::Frame(std::size_t index) {
    return {Slot(index) + txring::kSlotFrameOffset, sizes_[index]};
}

void CycleRing::StandIn() {
    void* memory = ::mmap(nullptr, ringBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    ring_ = static_cast<std::uint8_t*>(memory);
}

bool CycleRing::Restart() {
    // A new ring starts empty: the frames are saved and written back.
    const std::vector<std::uint8_t> saved(ring_, ring_ + ringBytes_);
    ::munmap(ring_, ringBytes_);
    ring_ = nullptr;
    tpacket_req none{};
    const bool restarted =
        ::setsockopt(fd_, SOL_PACKET, PACKET_TX_RING, &none, sizeof none) == 0 && MapAndLabel();
    // Otherwise the kernel still holds frames of the old ring, or gives no new one: tried again at the
    // next send, and until then the frames are written into memory of the process's own.
    if (!restarted) StandIn();
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        std::memcpy(Slot(i) + txring::kSlotFrameOffset,
                    saved.data() + i * slotBytes_ + txring::kSlotFrameOffset, sizes_[i]);
    }
    return restarted;
}

std::size_t CycleRing::SendThrough(std::size_t end) {
    end = std::min(end, sizes_.size());
    if (fd_ < 0 || roundFailed_ || end <= next_) return 0;
    // Without its link the interface would drop every frame: the round is not handed over at all, and
    // goes out whole next time (the kernel's place is still the first slot).
    if (next_ == 0 && !link_.Up(fd_)) {
        roundFailed_ = true;
        return 0;
    }
    if (needsRestart_) {
        if (!Restart()) {
            roundFailed_ = true;
            return 0;
        }
        needsRestart_ = false;
    }
    for (std::size_t i = next_; i < end; ++i) {
        std::uint8_t* slot = Slot(i);
        // The last send of this round waited for every frame; a slot still out is waited for.
        if (txring::SlotStatus(slot).load(std::memory_order_acquire) != TP_STATUS_AVAILABLE &&
            !WaitAvailable(fd_, slot)) {
            // The kernel never gave it back: its place in the ring is unknown.
            for (std::size_t j = next_; j < i; ++j)
                txring::SlotStatus(Slot(j)).store(TP_STATUS_AVAILABLE, std::memory_order_release);
            roundFailed_ = true;
            placeLost_ = true;
            return 0;
        }
        txring::SlotStatus(slot).store(TP_STATUS_SEND_REQUEST, std::memory_order_release);
    }
    // A blocking send returns once the kernel has taken every frame asked for; a full queue is waited
    // out while it takes frames.
    FullQueueWait wait(fd_);
    for (std::size_t taken = next_;;) {
        if (::send(fd_, nullptr, 0, 0) >= 0 || !Retryable(errno)) break;
        const std::size_t before = taken;
        while (taken < end &&
               txring::SlotStatus(Slot(taken)).load(std::memory_order_acquire) != TP_STATUS_SEND_REQUEST)
            ++taken;
        if (taken > before) wait.Progressed();
        if (!wait.Wait()) break;
    }
    // Frames still asked for were not taken: they are taken back, so that none goes out later.
    std::size_t bytes = 0;
    for (std::size_t i = next_; i < end; ++i) {
        std::uint8_t* slot = Slot(i);
        if (txring::SlotStatus(slot).load(std::memory_order_acquire) == TP_STATUS_SEND_REQUEST) {
            txring::SlotStatus(slot).store(TP_STATUS_AVAILABLE, std::memory_order_release);
            roundFailed_ = true;
            continue;
        }
        bytes += sizes_[i];
        ++roundTaken_;
    }
    next_ = end;
    roundBytes_ += bytes;
    return bytes;
}

std::size_t CycleRing::Send() {
    SendThrough(sizes_.size());
    const std::size_t bytes = roundBytes_;
    // When part went, the kernel's place is within the round, and a new ring starts the next one before
    // anything of it is written (or, while the kernel holds on to the old one, at its first send). When
    // none went, the kernel's place is still the first slot.
    const bool wentPart = roundFailed_ && (roundTaken_ > 0 || placeLost_);
    next_ = roundBytes_ = roundTaken_ = 0;
    roundFailed_ = placeLost_ = false;
    if (wentPart) needsRestart_ = !Restart();
    return bytes;
}

}  // namespace kav::common
