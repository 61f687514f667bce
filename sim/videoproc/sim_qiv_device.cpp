/*
 * Keeps the flash as a sparse map from address to byte: a write stores or replaces single bytes,
 * and a read starts from all 0xFF and overlays what the map holds.
 */
#include "sim/videoproc/sim_qiv_device.h"

namespace kav::sim {

std::vector<std::uint8_t> SimQIVDevice::ReadFlash(std::uint32_t address, std::size_t length) const {
    std::vector<std::uint8_t> out(length, 0xFF);
    for (std::size_t i = 0; i < length; ++i) {
        if (auto it = flash.find(address + static_cast<std::uint32_t>(i)); it != flash.end())
            out[i] = it->second;
    }
    return out;
}

void SimQIVDevice::WriteFlash(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        flash[address + static_cast<std::uint32_t>(i)] = bytes[i];
}

}  // namespace kav::sim
