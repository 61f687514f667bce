// Command 0x82: the device's identity.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

void RegisterSimQIVHandlers_identify(SimQIVHandlerTable& table) {
    table.Add(
        0x82, [](SimQIVDevice& device, const SimQIVRequest&) -> std::optional<std::vector<std::uint8_t>> {
            const SimQIVIdentity& id = device.identity;
            std::vector<std::uint8_t> out = {0};
            // Bit 7 carries the firmware status and bits 0-2 the location, masked so that a larger
            // location can't spill into the other bits: status true with location 2 gives 0x82.
            out.push_back(
                static_cast<std::uint8_t>((id.firmwareStatus ? 0x80 : 0) | (id.firmwareLocation & 0x07)));
            out.push_back(id.qivClass);
            PutLe16(out, id.type);
            out.push_back(id.hardwareVersion);
            out.push_back(id.function);
            // The BCD bytes go out unconverted, day first; the part version reply converts them
            // and sends the year first.
            out.insert(out.end(), id.dateBcd.begin(), id.dateBcd.end());
            out.push_back(id.softwareVersion);
            out.push_back(id.reserved0);
            out.push_back(id.reserved1);
            return out;
        });
}

}  // namespace kav::sim
