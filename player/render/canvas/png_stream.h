#pragma once
// Cuts a byte stream into whole PNG files. The preview pipe has no header of its own: each message is
// one PNG, and a PNG ends with its IEND chunk, so the chunk lengths tell where the next one starts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kav::render::canvas {

enum class PngStreamError { None, NotPng, TooLarge };

class PngStreamSplitter {
  public:
    explicit PngStreamSplitter(size_t limit) : limit_(limit) {}

    // Adds received bytes; complete files go to `out`. After an error the stream is unusable and
    // every later call answers the same error.
    PngStreamError Feed(std::span<const std::byte> bytes, std::vector<std::vector<std::byte>>& out);
    // Bytes of an unfinished file.
    size_t Pending() const { return buffer_.size(); }

  private:
    size_t limit_;
    std::vector<std::byte> buffer_;
    size_t parsed_ = 0;  // end of the last whole chunk of the file being received
    PngStreamError error_ = PngStreamError::None;
};

}  // namespace kav::render::canvas
