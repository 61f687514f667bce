/*
 * Converts monitor texts between UTF-8 and UTF-16LE and carries them over a byte stream as
 * length-prefixed frames. A sender encodes and then frames; a receiver feeds whatever pieces
 * arrive, takes the finished messages and decodes them.
 */
#include "common/watchdog/monitor_frame.h"

#include <QString>
#include <stdexcept>

namespace kav::common {

std::vector<uint8_t> EncodeMonitorText(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(text.size()) * 2);
    // Goes by UTF-16 unit, so a character outside the basic plane takes four bytes: U+1F600
    // becomes 3D D8 00 DE.
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string DecodeMonitorText(std::span<const uint8_t> utf16le) {
    const size_t count = utf16le.size() / 2;
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i) {
        units[i] = static_cast<char16_t>(utf16le[2 * i] | (utf16le[2 * i + 1] << 8));
    }
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
}

std::vector<uint8_t> FrameMonitorMessage(std::span<const uint8_t> utf16le) {
    if (utf16le.size() > kMaxMonitorMessageBytes) throw std::length_error("watchdog message too long");
    const auto size = static_cast<uint32_t>(utf16le.size());
    std::vector<uint8_t> frame;
    frame.reserve(4 + utf16le.size());
    // Low byte first: a 300-byte message starts with 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<uint8_t>(size >> shift));
    frame.insert(frame.end(), utf16le.begin(), utf16le.end());
    return frame;
}

// Keeps unfinished bytes in pending_ between calls and moves each completed message to ready_. A
// size of zero is valid and gives an empty message.
bool MonitorFrameReader::Feed(std::span<const uint8_t> bytes) {
    if (failed_) return false;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    size_t offset = 0;
    while (pending_.size() - offset >= 4) {
        const uint32_t size = static_cast<uint32_t>(pending_[offset]) |
                              (static_cast<uint32_t>(pending_[offset + 1]) << 8) |
                              (static_cast<uint32_t>(pending_[offset + 2]) << 16) |
                              (static_cast<uint32_t>(pending_[offset + 3]) << 24);
        // Checked before waiting for the body, so an oversized frame is never collected. Messages
        // completed earlier remain in ready_ and can still be taken.
        if (size > kMaxMonitorMessageBytes) {
            failed_ = true;
            pending_.clear();
            return false;
        }
        // The body is incomplete, so its prefix stays in pending_ too and is read again on the
        // next call.
        if (pending_.size() - offset - 4 < size) break;
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(offset + 4);
        ready_.emplace_back(begin, begin + size);
        offset += 4 + size;
    }
    // Removes all consumed frames in one go, which avoids shifting the buffer once per message.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

std::vector<std::vector<uint8_t>> MonitorFrameReader::TakeMessages() {
    std::vector<std::vector<uint8_t>> messages(std::make_move_iterator(ready_.begin()),
                                               std::make_move_iterator(ready_.end()));
    ready_.clear();
    return messages;
}

}  // namespace kav::common
