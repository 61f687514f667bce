#pragma once
// Byte framing of a controller frame on a serial line or a network stream: the lead-in A5 A5 A5,
// the frame with A5, A6, 5A and 5B escaped, and the end byte 5A, so that A5 and 5A only ever
// delimit frames.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/frame/phy1_packet.h"

namespace kav::link {

inline constexpr uint8_t kFrameStart = 0xA5;
inline constexpr uint8_t kFrameEnd = 0x5A;
inline constexpr uint8_t kEscapeA = 0xA6;
inline constexpr uint8_t kEscapeB = 0x5B;
inline constexpr std::size_t kLeadInLength = 3;
// Replies are assembled in a buffer of this size; a longer one counts as no reply.
inline constexpr std::size_t kReplyAssemblyCapacity = 65536;

// Lead-in, escaped frame and end byte.
std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame);

// Undoes the framing: skips every A5 and 5A, turns A6 02 / A6 01 / 5B 02 / 5B 01 back into
// A5 / A6 / 5A / 5B, drops an escape byte followed by anything else, and keeps an escape byte that
// is the last byte.
std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes);

// The ways escaping and unescaping go through a frame, widest first: in blocks of 64, 32 or 16 bytes
// with no branch on the bytes, so that sparse and dense framing bytes cost about the same, or (kBytes)
// by copies up to each framing byte with a byte loop through dense stretches. Each gives the same
// bytes. Available() tells whether the processor has a way; the calls without a way take the widest
// it has.
enum class DenseWay { k64Bytes, k32Bytes, k16Bytes, kBytes };
bool DenseWayAvailable(DenseWay way);
std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame, DenseWay way);
std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes, DenseWay way);

// Unescapes received bytes and loads the frame into the reply. Fewer than 10 unescaped bytes leave
// the reply without data (kTooShort), as do a 10-byte frame and a frame whose check byte is wrong.
Phy1LoadResult UnescapeSerialFrame(std::span<const uint8_t> bytes, TPhy1Packet& reply);

// Collects one framed reply from bytes that arrive in pieces: A5 restarts the frame (and is kept),
// every other byte is kept, 5A is kept and ends the frame. Bytes after the end are ignored.
class FrameAssembler {
  public:
    // Scans the bytes; true once a frame has ended or the reply overflowed the buffer.
    bool Feed(std::span<const uint8_t> bytes);
    bool Ended() const { return ended_; }
    bool Overflowed() const { return overflowed_; }
    // The framed reply from its last A5 through the 5A; empty until it has ended, and after an overflow.
    std::span<const uint8_t> Frame() const;
    void Reset();

  private:
    std::vector<uint8_t> buffer_;
    bool ended_ = false;
    bool overflowed_ = false;
};

}  // namespace kav::link
