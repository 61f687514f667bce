#include "player/layers/core/layer_log.h"

#include <spdlog/spdlog.h>

namespace kav::layers {

void LayerLogInfo(std::string_view text) {
    // The program's logger; nothing is written before logging is configured.
    if (auto logger = spdlog::get("DataExchange")) logger->info(text);
}

}  // namespace kav::layers
