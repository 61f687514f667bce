#pragma once
// One information-level line into the program's logger.
#include <string_view>

namespace kav::layers {

void LayerLogInfo(std::string_view text);

}  // namespace kav::layers
