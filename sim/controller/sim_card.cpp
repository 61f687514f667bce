#include "sim/controller/sim_card.h"

namespace kav::sim {

std::vector<uint8_t> SimStore::Read(uint32_t address, std::size_t length) const {
    std::vector<uint8_t> out(length, fill_);
    for (std::size_t i = 0; i < length; ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        auto it = pages_.find(at / kSimPageSize);
        if (it != pages_.end()) out[i] = it->second[at % kSimPageSize];
    }
    return out;
}

void SimStore::Write(uint32_t address, std::span<const uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        auto [it, inserted] = pages_.try_emplace(at / kSimPageSize);
        if (inserted) it->second.fill(fill_);
        it->second[at % kSimPageSize] = bytes[i];
    }
}

void SimStore::Fill(uint32_t address, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        auto it = pages_.find(at / kSimPageSize);
        if (it != pages_.end()) it->second[at % kSimPageSize] = fill_;
    }
}

}  // namespace kav::sim
