#pragma once
// The bytes under a surface's pixels, owned by one holder at a time: zeroed memory of the process's
// own, or memory an allocator made elsewhere (memory shared with a display server) and gives back
// through its own release.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace kav::d3d {

// Frees the memory of an allocator's block.
using PixelRelease = std::function<void(uint8_t* data, size_t size)>;

namespace detail {
// Frees a block through its allocator's release, or as the process's own memory.
struct PixelBytesDeleter {
    PixelRelease release;
    size_t size = 0;
    void operator()(uint8_t* data) const;
};
}  // namespace detail

class PixelBytes {
  public:
    using Release = PixelRelease;

    PixelBytes() = default;
    // `size` zeroed bytes of the process's own memory.
    explicit PixelBytes(size_t size);
    // `size` bytes at `data`, freed by `release` when this block goes.
    PixelBytes(uint8_t* data, size_t size, Release release);

    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Made by an allocator rather than of the process's own memory.
    bool allocated() const { return static_cast<bool>(data_.get_deleter().release); }
    operator std::span<uint8_t>() { return {data(), size_}; }
    operator std::span<const uint8_t>() const { return {data(), size_}; }

    void swap(PixelBytes& other) noexcept {
        data_.swap(other.data_);
        std::swap(size_, other.size_);
    }

  private:
    std::unique_ptr<uint8_t[], detail::PixelBytesDeleter> data_;
    size_t size_ = 0;
};

}  // namespace kav::d3d
