// Identity reads of the version page: the bar code (0xA2, selector 0x1F), the version of a firmware
// part (commands 0xB0 and 0xB2-0xB5 with sub-command 0x38) and the selection of a cascaded device
// (0xB1). Every part reports the device's firmware date and versions, with the part's command as its
// function byte, so that tests can tell the parts apart.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {

using Reply = std::optional<std::vector<std::uint8_t>>;

constexpr std::uint8_t kBarCode = 0xA2;
constexpr std::uint8_t kBarCodeSelector = 0x1F;
constexpr std::uint8_t kSelect = 0xB1;
constexpr std::uint8_t kPartVersion = 0x38;
constexpr std::uint8_t kPartCommands[] = {0xB0, 0xB2, 0xB3, 0xB4, 0xB5};

// A two-digit BCD byte as its decimal value.
std::uint8_t FromBcd(std::uint8_t b) {
    return static_cast<std::uint8_t>((b >> 4) * 10 + (b & 0x0F));
}

Reply Refused() {
    return std::vector<std::uint8_t>{1};
}

}  // namespace

void RegisterSimQIVHandlers_versions(SimQIVHandlerTable& table) {
    table.Add(kBarCode, [](SimQIVDevice& device, const SimQIVRequest& request) -> Reply {
        if (request.data.empty() || request.data[0] != kBarCodeSelector) return Refused();
        std::string code = device.network.barCode;
        code.resize(16, ' ');
        std::vector<std::uint8_t> out = {0, kBarCodeSelector};
        PutLe16(out, 16);
        out.insert(out.end(), code.begin(), code.end());
        return out;
    });

    for (std::uint8_t command : kPartCommands) {
        table.Add(command, kPartVersion, [command](SimQIVDevice& device, const SimQIVRequest&) -> Reply {
            const SimQIVIdentity& id = device.identity;
            return std::vector<std::uint8_t>{0,
                                             kPartVersion,
                                             FromBcd(id.dateBcd[2]),
                                             FromBcd(id.dateBcd[1]),
                                             FromBcd(id.dateBcd[0]),
                                             id.softwareVersion,
                                             id.hardwareVersion,
                                             command};
        });
    }

    // Model type (16-bit), device number, three zero bytes, data length: the device of that number
    // and model answers with the type, the number and no data.
    table.Add(kSelect, [](SimQIVDevice& device, const SimQIVRequest& request) -> Reply {
        const auto& d = request.data;
        if (d.size() < 8) return Refused();
        if (GetLe16At(d, 0) != device.identity.type || d[2] != device.number) return std::nullopt;
        std::vector<std::uint8_t> out = {0};
        PutLe16(out, device.identity.type);
        out.push_back(device.number);
        PutLe16(out, 0);
        return out;
    });
}

}  // namespace kav::sim
