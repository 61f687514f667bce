#pragma once
// The parameter areas the controllers keep in flash (a copy of their memory parameters), read back
// into a configuration: 256 bytes of a sending device, 1024 bytes of a receiving card.
#include <cstdint>
#include <span>

namespace kav::cfg {
class TTx;
class TScreen;
}  // namespace kav::cfg

namespace kav::link {

inline constexpr std::size_t kTxcParamAreaSize = 256;
inline constexpr std::size_t kRxcParamAreaSize = 1024;

// Pix_inc, Resolution_W/H and DVI_Frame of the first sending card and FPS_Half_Flag; false (nothing
// set) when the area is not whole or there is no sending card.
bool ApplyTxcParamArea(std::span<const uint8_t> area, cfg::TTx& tx);

// The module and display fields of the screen, for the set of Rxc_HighRefresh, with the blanking,
// afterglow and wrap time kept in order; false (nothing set) when the area is not whole.
bool ApplyRxcParamArea(std::span<const uint8_t> area, uint8_t rxcHighRefresh, cfg::TScreen& screen);

}  // namespace kav::link
