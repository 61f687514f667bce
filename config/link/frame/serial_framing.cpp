#include "config/link/frame/serial_framing.h"

namespace kav::link {

std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame) {
    std::vector<uint8_t> out;
    out.reserve(frame.size() * 2 + kLeadInLength + 1);
    out.insert(out.end(), kLeadInLength, kFrameStart);
    for (uint8_t b : frame) {
        switch (b) {
            case kFrameStart:
                out.push_back(kEscapeA);
                out.push_back(0x02);
                break;
            case kEscapeA:
                out.push_back(kEscapeA);
                out.push_back(0x01);
                break;
            case kFrameEnd:
                out.push_back(kEscapeB);
                out.push_back(0x02);
                break;
            case kEscapeB:
                out.push_back(kEscapeB);
                out.push_back(0x01);
                break;
            default:
                out.push_back(b);
        }
    }
    out.push_back(kFrameEnd);
    return out;
}

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b == kFrameStart || b == kFrameEnd) continue;
        if (b != kEscapeA && b != kEscapeB) {
            out.push_back(b);
            continue;
        }
        if (i + 1 == bytes.size()) {
            out.push_back(b);
            break;
        }
        const uint8_t next = bytes[++i];
        if (next == 0x02) {
            out.push_back(b == kEscapeA ? kFrameStart : kFrameEnd);
        } else if (next == 0x01) {
            out.push_back(b);
        }
        // Any other byte after an escape byte drops the pair.
    }
    return out;
}

Phy1LoadResult UnescapeSerialFrame(std::span<const uint8_t> bytes, TPhy1Packet& reply) {
    return UnpackPhy1Frame(reply, UnescapeSerialBytes(bytes));
}

bool FrameAssembler::Feed(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        if (ended_ || overflowed_) break;
        if (b == kFrameStart) buffer_.clear();
        if (buffer_.size() == kReplyAssemblyCapacity) {
            overflowed_ = true;
            buffer_.clear();
            break;
        }
        buffer_.push_back(b);
        if (b == kFrameEnd) ended_ = true;
    }
    return ended_ || overflowed_;
}

std::span<const uint8_t> FrameAssembler::Frame() const {
    if (!ended_) return {};
    return buffer_;
}

void FrameAssembler::Reset() {
    buffer_.clear();
    ended_ = false;
    overflowed_ = false;
}

}  // namespace kav::link
