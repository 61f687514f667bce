#pragma once
// The play-mode run of windows along a tall (or wide) content bitmap, one window per call.
#include <cstdint>

namespace kav::model {

// Returns where the next window of `size` starts and moves `shown` on by it; `end` becomes true once
// the window after it would not fit entirely into `length`. Nothing moves `shown` back.
inline int32_t NextPlayWindow(int32_t& shown, bool& end, int32_t size, int32_t length) {
    const int32_t start = shown;
    shown += size;
    if (length < shown + size) end = true;
    return start;
}

}  // namespace kav::model
