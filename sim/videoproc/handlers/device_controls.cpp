// Command 0xB0 with the console's device controls: the VGA-DDC writing code 0x54 alone, and the test
// pattern of the selected image (0x3E, then the value: pattern number in the high byte, 0 closes it).
// The simulated device accepts both; which image is selected is parameter 62, set by the 0x31 write.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {

constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kVgaDdcWriting = 0x54;
constexpr std::uint8_t kTestPattern = 0x3E;

std::optional<std::vector<std::uint8_t>> AcceptOfSize(const SimQIVRequest& r, std::size_t size) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(r.data.size() == size ? 0 : 1)};
}

}  // namespace

void RegisterSimQIVHandlers_device_controls(SimQIVHandlerTable& table) {
    table.Add(kParameterAccess, kVgaDdcWriting,
              [](SimQIVDevice&, const SimQIVRequest& r) { return AcceptOfSize(r, 1); });
    table.Add(kParameterAccess, kTestPattern,
              [](SimQIVDevice&, const SimQIVRequest& r) { return AcceptOfSize(r, 3); });
}

}  // namespace kav::sim
