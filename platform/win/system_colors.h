#pragma once
// The Windows system colours (scroll bar, desktop, captions, menus, windows, buttons, ...) by index,
// with the values of the platform's default scheme, for colour values that name a system colour.
#include <cstdint>

namespace kav::win {

// The colour of system colour `index` as 0x00BBGGRR; 0 (black) for an index past the table (30).
uint32_t SystemColorBgr(uint32_t index);

}  // namespace kav::win
