#pragma once
// Small routines of the picture and video code: releasing through a reference that is cleared first,
// four-character codes and the logarithmic audio balance.
#include <cstdint>
#include <memory>
#include <utility>

namespace kav::foundation {

// Takes the object out of `ref` (which is then empty), then frees it; code that reads `ref` while
// the object is being destroyed sees it empty. An empty `ref` is left alone.
template <typename T, typename D>
void FreeAndNilObj(std::unique_ptr<T, D>& ref) {
    std::unique_ptr<T, D> taken = std::move(ref);
    taken.reset();
}

// b0 | b1 << 8 | b2 << 16 | b3 << 24, the first byte lowest ("YV12" is 89, 86, 49, 50).
constexpr uint32_t MakeFourCC(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint32_t{b0} | (uint32_t{b1} << 8) | (uint32_t{b2} << 16) | (uint32_t{b3} << 24);
}

// A linear balance (-10000..10000) as the logarithmic balance in hundredths of a decibel:
// r = round(ln(|x| + 1) * 1085.73), -r for x >= 0 and +r for x < 0.
int32_t LinearToDirectShowBalance(int32_t x);

}  // namespace kav::foundation
