// Command 0x89: the schedule. After the status byte: the task count, a 4-byte directory entry per
// task (number, length, 16-bit offset counted from the count byte), then the tasks' bytes.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

void RegisterSimQIVHandlers_schedule_read(SimQIVHandlerTable& table) {
    table.Add(0x89,
              [](SimQIVDevice& device, const SimQIVRequest&) -> std::optional<std::vector<std::uint8_t>> {
                  std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(device.schedule.size())};
                  std::size_t offset = 1 + 4 * device.schedule.size();
                  for (const SimQIVTask& task : device.schedule) {
                      body.push_back(task.number);
                      body.push_back(static_cast<std::uint8_t>(task.bytes.size()));
                      PutLe16(body, static_cast<std::uint16_t>(offset));
                      offset += task.bytes.size();
                  }
                  for (const SimQIVTask& task : device.schedule)
                      body.insert(body.end(), task.bytes.begin(), task.bytes.end());
                  std::vector<std::uint8_t> out = {0};
                  out.insert(out.end(), body.begin(), body.end());
                  return out;
              });
}

}  // namespace kav::sim
