#pragma once
// A vertex buffer: raw vertex bytes in the layout its vertex format names.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

#include "platform/d3d/types.h"

namespace kav::d3d {

class VertexBuffer {
  public:
    VertexBuffer(size_t length, uint32_t usage, uint32_t fvf, Pool pool, uint64_t generation)
        : bytes_(length, std::byte{0}), usage_(usage), fvf_(fvf), pool_(pool), generation_(generation) {}
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    size_t length() const { return bytes_.size(); }
    uint32_t usage() const { return usage_; }
    uint32_t fvf() const { return fvf_; }
    Pool pool() const { return pool_; }
    uint64_t generation() const { return generation_; }

    // Copies `data` into the buffer at `offset` (the lock, copy and unlock of one fill).
    HResult Fill(std::span<const std::byte> data, size_t offset = 0) {
        std::lock_guard lock(mutex_);
        if (offset + data.size() > bytes_.size()) return kInvalidCall;
        std::memcpy(bytes_.data() + offset, data.data(), data.size());
        return kOk;
    }
    // A copy of the buffer's bytes.
    std::vector<std::byte> Read() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    // Copies out.size() bytes from `offset` into `out`; false (nothing copied) past the end.
    bool ReadTo(size_t offset, std::span<std::byte> out) const {
        std::lock_guard lock(mutex_);
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::byte> bytes_;
    uint32_t usage_;
    uint32_t fvf_;
    Pool pool_;
    uint64_t generation_;
};

}  // namespace kav::d3d
