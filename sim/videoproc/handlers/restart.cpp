// Command 0x84: restart, after a firmware update. Without data (a built-in sending card) or with one
// byte (01: the whole device, which then starts every part written before). The simulated device
// accepts at once; the caller's countdown stands for the time a real device needs.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

void RegisterSimQIVHandlers_restart(SimQIVHandlerTable& table) {
    table.Add(0x84,
              [](SimQIVDevice&, const SimQIVRequest& request) -> std::optional<std::vector<std::uint8_t>> {
                  if (request.data.size() > 1) return std::vector<std::uint8_t>{1};
                  return std::vector<std::uint8_t>{0};
              });
}

}  // namespace kav::sim
