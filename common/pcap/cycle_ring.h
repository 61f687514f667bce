#pragma once
// A packet socket for output that sends the same layout of frames over and over (a screen's row
// packets, round after round). Its transmit ring holds exactly one round: each frame has a slot of its
// own for good, written in place by whoever makes it, and the kernel's place in the ring comes back to
// the first slot after every round. A frame that goes out again unchanged is not written at all. Linux
// only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/pcap/link_watch.h"
#include "common/pcap/packet_socket.h"

namespace kav::common {

class CycleRing {
  public:
    // The ring may take at most this much memory by default.
    static constexpr std::size_t kDefaultByteLimit = std::size_t{64} << 20;

    // Where each frame of the round is, by its index.
    using FrameAt = std::function<std::span<std::uint8_t>(std::size_t index)>;
    // Writes the round's first contents.
    using Initial = std::function<void(const FrameAt& frame)>;

    // A ring for rounds of frames of `frameSizes` bytes, in that order, on the named interface. Null
    // when the interface is unknown, a frame is empty or longer than the interface takes, the ring
    // would need more than `byteLimit` bytes, or the kernel gives no ring.
    static std::unique_ptr<CycleRing> Open(const std::string& interfaceName,
                                           std::vector<std::size_t> frameSizes, const Initial& initial,
                                           const PacketSocketOptions& options = {},
                                           std::size_t byteLimit = kDefaultByteLimit);
    ~CycleRing();
    CycleRing(const CycleRing&) = delete;
    CycleRing& operator=(const CycleRing&) = delete;

    std::size_t frameCount() const { return sizes_.size(); }
    // The bytes of the round's frames together.
    std::size_t bytesPerRound() const { return bytesPerRound_; }
    // Frame `index` of the round, of its given size, as it went last (or as first written). Writable
    // until it is handed to the kernel in this round.
    std::span<std::uint8_t> Frame(std::size_t index);

    // Hands the round's frames before `end` that have not gone yet to the kernel, in order, and returns
    // once it has taken them, with their bytes. Frames that go while the rest of the round is still
    // being written leave while they are in the processor's caches.
    std::size_t SendThrough(std::size_t end);
    // The first frame of the round not handed to the kernel yet.
    std::size_t nextFrame() const { return next_; }
    // Hands the rest of the round to the kernel and ends the round; returns the bytes of every frame of
    // it the kernel took. When the interface took none (it has no link: nothing is handed over then)
    // the round is simply sent again next time; when it took part, the rest is dropped and the ring is
    // made anew, with its frames.
    std::size_t Send();

  private:
    CycleRing() = default;
    std::uint8_t* Slot(std::size_t index) const { return ring_ + index * slotBytes_; }
    bool MapAndLabel();
    // Sets up a new ring on the same socket, so that the kernel starts again at its first slot, with the
    // frames as they were; false when the kernel still holds frames of the old one.
    bool Restart();
    // Memory of the process's own in place of the ring, for frames to be written while there is none.
    void StandIn();

    // Owned by the thread that sends; Frame() is written by producers between sends.
    int fd_ = -1;
    std::vector<std::size_t> sizes_;
    std::size_t bytesPerRound_ = 0;
    LinkWatch link_;
    std::size_t slotBytes_ = 0;
    std::size_t blockBytes_ = 0;
    std::size_t ringBytes_ = 0;
    std::uint8_t* ring_ = nullptr;  // the mapped ring (or its stand-in): a slot per frame
    bool needsRestart_ = false;     // a send stopped part-way and no new ring could be made yet
    // The round: its first frame not handed over yet, the bytes and frames the kernel took, whether a
    // frame was refused (the rest of the round then stays) and whether the kernel kept a slot.
    std::size_t next_ = 0;
    std::size_t roundBytes_ = 0;
    std::size_t roundTaken_ = 0;
    bool roundFailed_ = false;
    bool placeLost_ = false;
};

}  // namespace kav::common
