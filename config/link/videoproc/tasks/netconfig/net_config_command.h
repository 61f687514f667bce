#pragma once
// The special signs of the network requests: what the network command (0xA4) writes or reads.
#include <cstdint>

namespace kav::vp {

enum class TNetworkCommand : uint16_t { MacAddress = 0, IPSettings = 1, ReadBack = 3 };

}  // namespace kav::vp
