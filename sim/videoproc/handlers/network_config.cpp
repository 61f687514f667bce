// Command 0xA4 with sub-command 0 (write the MAC address) and 1 (write the IP settings); the search
// (sub-command 3 and a plain request) is answered by network_search.cpp.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {

constexpr std::uint8_t kStatusOk = 0;
constexpr std::uint8_t kStatusRefused = 1;

}  // namespace

void RegisterSimQIVHandlers_network_config(SimQIVHandlerTable& table) {
    // 0, 6, 0, six MAC bytes, 0.
    table.Add(0xA4, 0,
              [](SimQIVDevice& device, const SimQIVRequest& r) -> std::optional<std::vector<std::uint8_t>> {
                  const auto& d = r.data;
                  if (d.size() != 10 || d[1] != 6 || d[2] != 0 || d[9] != 0)
                      return std::vector<std::uint8_t>{kStatusRefused};
                  std::copy(d.begin() + 3, d.begin() + 9, device.network.mac.begin());
                  return std::vector<std::uint8_t>{kStatusOk, 0};
              });
    // 1, 15, 0, 2, address, mask, gateway (4 bytes each), port (16-bit).
    table.Add(0xA4, 1,
              [](SimQIVDevice& device, const SimQIVRequest& r) -> std::optional<std::vector<std::uint8_t>> {
                  const auto& d = r.data;
                  if (d.size() != 18 || d[1] != 15 || d[2] != 0 || d[3] != 2)
                      return std::vector<std::uint8_t>{kStatusRefused};
                  SimQIVNetwork& n = device.network;
                  std::copy(d.begin() + 4, d.begin() + 8, n.ip.begin());
                  std::copy(d.begin() + 8, d.begin() + 12, n.subnet.begin());
                  std::copy(d.begin() + 12, d.begin() + 16, n.gateway.begin());
                  n.port = GetLe16At(d, 16);
                  return std::vector<std::uint8_t>{kStatusOk, 1};
              });
}

}  // namespace kav::sim
