// Command 0xB0, reading sub-commands: 0x36 a range of parameters as (index, value) triples, 0x33
// the crop rectangles of the seven inputs.
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {
constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kReadRange = 0x36;
constexpr std::uint8_t kReadCrops = 0x33;
}  // namespace

void RegisterSimQIVHandlers_parameter_read(SimQIVHandlerTable& table) {
    table.Add(
        kParameterAccess, kReadRange,
        [](SimQIVDevice& device, const SimQIVRequest& request) -> std::optional<std::vector<std::uint8_t>> {
            // data[0] is the sub-command that picked this handler; the first index and the count
            // follow it, so a shorter request gets status 1 alone.
            if (request.data.size() < 3) return std::vector<std::uint8_t>{1};
            const unsigned first = request.data[1];
            const unsigned count = request.data[2];
            std::vector<std::uint8_t> out = {0, kReadRange};
            // The sum is unsigned int, so it can pass 255 without wrapping, and the array size
            // ends the loop: first 250 with count 10 returns the six entries 250-255. A count of 0
            // returns just the two header bytes.
            for (unsigned i = first; i < first + count && i < device.params.size(); ++i) {
                out.push_back(static_cast<std::uint8_t>(i));
                PutLe16(out, device.params[i]);
            }
            return out;
        });
    table.Add(kParameterAccess, kReadCrops,
              [](SimQIVDevice& device, const SimQIVRequest&) -> std::optional<std::vector<std::uint8_t>> {
                  std::vector<std::uint8_t> out = {0, kReadCrops};
                  // Eight bytes per rectangle and no index, so the position in the reply
                  // identifies the input; the whole reply is 2 + 7 x 8 = 58 bytes.
                  for (const SimQIVCrop& c : device.crops) {
                      PutLe16(out, c.x);
                      PutLe16(out, c.y);
                      PutLe16(out, c.w);
                      PutLe16(out, c.h);
                  }
                  return out;
              });
}

}  // namespace kav::sim
