/*
 * Looks a handler up by command and first data byte, then falls back to the command-wide entry,
 * whose key -1 no data byte can equal.
 */
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

const SimQIVHandler* SimQIVHandlerTable::Find(std::uint8_t command,
                                              std::span<const std::uint8_t> data) const {
    if (!data.empty()) {
        if (auto it = handlers_.find({command, data[0]}); it != handlers_.end()) return &it->second;
    }
    if (auto it = handlers_.find({command, kSimAnySubCommand}); it != handlers_.end()) return &it->second;
    return nullptr;
}

}  // namespace kav::sim
