// Command 0xA4 (the network search): bar code, MAC address, IP settings and port of the device.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

void RegisterSimQIVHandlers_network_search(SimQIVHandlerTable& table) {
    // Registered without a sub-command, so it answers every 0xA4 request whose first data byte has
    // no handler of its own.
    table.Add(0xA4,
              [](SimQIVDevice& device, const SimQIVRequest&) -> std::optional<std::vector<std::uint8_t>> {
                  const SimQIVNetwork& n = device.network;
                  // The fields are built apart from the header because their total length goes in
                  // front of them. With the default 16-character bar code that is 1 + 16 + 6 + 4 +
                  // 4 + 4 + 2 = 37, sent as 25 00.
                  std::vector<std::uint8_t> fields;
                  fields.push_back(static_cast<std::uint8_t>(n.barCode.size()));
                  fields.insert(fields.end(), n.barCode.begin(), n.barCode.end());
                  fields.insert(fields.end(), n.mac.begin(), n.mac.end());
                  fields.insert(fields.end(), n.ip.begin(), n.ip.end());
                  fields.insert(fields.end(), n.subnet.begin(), n.subnet.end());
                  fields.insert(fields.end(), n.gateway.begin(), n.gateway.end());
                  PutLe16(fields, n.port);
                  std::vector<std::uint8_t> out = {0, 3};
                  PutLe16(out, static_cast<std::uint16_t>(fields.size()));
                  out.insert(out.end(), fields.begin(), fields.end());
                  return out;
              });
}

}  // namespace kav::sim
