// Command 0x72: flash bytes from an address (32-bit address, 32-bit length).
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

void RegisterSimQIVHandlers_flash_read(SimQIVHandlerTable& table) {
    table.Add(
        0x72,
        [](SimQIVDevice& device, const SimQIVRequest& request) -> std::optional<std::vector<std::uint8_t>> {
            // Two 32-bit fields are read next, so a shorter request is refused with status 1;
            // bytes after the eighth are ignored.
            if (request.data.size() < 8) return std::vector<std::uint8_t>{1};
            const std::uint32_t address = GetLe32At(request.data, 0);
            const std::uint32_t length = GetLe32At(request.data, 4);
            // A length of 4096 is still accepted and 4097 is refused, which bounds the reply
            // before flash is read.
            if (length > 4096) return std::vector<std::uint8_t>{1};
            std::vector<std::uint8_t> out = {0};
            const auto bytes = device.ReadFlash(address, length);
            // The flash bytes follow the status byte 0, so the data starts at reply offset 1.
            out.insert(out.end(), bytes.begin(), bytes.end());
            return out;
        });
}

}  // namespace kav::sim
