#pragma once
// The bytes of the watchdog pipe. A message is UTF-16LE text without terminator, one text per write.
// The pipe is a local stream socket, which does not keep message bounds, so each message travels as
// a frame: a 4-byte little-endian byte count, then that many bytes of UTF-16LE text. Both ends (the
// player's client and the watchdog's server) frame and unframe through these routines.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::common {

// The largest message either end accepts; a longer announced frame is a protocol fault and ends the
// connection, so that a broken or hostile peer cannot make the other end buffer without bound.
inline constexpr std::size_t kMaxMonitorMessageBytes = 64 * 1024;

// UTF-8 text to UTF-16LE bytes and back. Decoding takes byte length / 2 characters (an odd last byte
// is dropped); invalid sequences become U+FFFD.
std::vector<uint8_t> EncodeMonitorText(std::string_view utf8);
std::string DecodeMonitorText(std::span<const uint8_t> utf16le);

// One frame: the length prefix followed by the message bytes (at most kMaxMonitorMessageBytes).
std::vector<uint8_t> FrameMonitorMessage(std::span<const uint8_t> utf16le);

// Splits a byte stream back into messages, whatever the sizes of the pieces it is fed.
class MonitorFrameReader {
  public:
    // Adds received bytes. False once a frame announces more than kMaxMonitorMessageBytes; the reader
    // then stays failed and yields nothing more.
    bool Feed(std::span<const uint8_t> bytes);
    // Complete messages in arrival order, removed from the reader.
    std::vector<std::vector<uint8_t>> TakeMessages();
    bool failed() const { return failed_; }

  private:
    std::vector<uint8_t> pending_;
    std::deque<std::vector<uint8_t>> ready_;
    bool failed_ = false;
};

}  // namespace kav::common
