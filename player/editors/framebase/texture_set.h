#pragma once
// The three sets of the texture picker a background page opens.
#include <cstdint>

namespace kav::editors::framebase {

enum class TextureSet : int32_t { Static = 0, Animated = 1, Gradient = 2 };

}  // namespace kav::editors::framebase
