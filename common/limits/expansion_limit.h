#pragma once
// How far a packed file may expand when it is read: ten times its own size, at least a floor that
// lets small files with well-packed text through, and never more than a hard ceiling. Readers check
// the limit against the sizes a file announces before they spend memory or disk, and against what
// they actually unpacked while they read.
#include <algorithm>
#include <cstdint>

namespace kav::common {

inline constexpr std::uint64_t kExpansionFactor = 10;
inline constexpr std::uint64_t kExpansionFloorBytes = 16ull << 20;
inline constexpr std::uint64_t kExpansionCeilingBytes = 512ull << 20;

// The most a file of `packedBytes` may unpack to, all of its members together.
constexpr std::uint64_t ExpansionLimit(std::uint64_t packedBytes,
                                       std::uint64_t ceiling = kExpansionCeilingBytes) {
    const std::uint64_t scaled =
        packedBytes > ceiling / kExpansionFactor ? ceiling : packedBytes * kExpansionFactor;
    return std::min(ceiling, std::max(kExpansionFloorBytes, scaled));
}

// Counts unpacked bytes against a limit.
class ExpansionBudget {
  public:
    explicit constexpr ExpansionBudget(std::uint64_t limit) : limit_(limit) {}
    // False (and nothing counted) when `bytes` more would pass the limit.
    constexpr bool Take(std::uint64_t bytes) {
        if (bytes > limit_ - used_) return false;
        used_ += bytes;
        return true;
    }
    constexpr bool Fits(std::uint64_t bytes) const { return bytes <= limit_ - used_; }
    constexpr std::uint64_t limit() const { return limit_; }
    constexpr std::uint64_t used() const { return used_; }

  private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

}  // namespace kav::common
