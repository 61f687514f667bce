#pragma once
// How the simulated video processors answer commands: one handler per command (or per command and
// sub-command, data byte 0), kept in a table. Each file under handlers/ adds its handlers with one
// function, RegisterSimQIVHandlers_<file name>(SimQIVHandlerTable&), which the build collects.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/videoproc/sim_qiv_device.h"

namespace kav::sim {

struct SimQIVRequest {
    std::uint16_t dst = 0;
    std::uint8_t controllerClass = 0;
    std::uint8_t command = 0;
    std::uint8_t seq = 0;
    std::vector<std::uint8_t> data;
};

// The reply data (status byte first) of one device to one request; nothing for no reply.
using SimQIVHandler =
    std::function<std::optional<std::vector<std::uint8_t>>(SimQIVDevice&, const SimQIVRequest&)>;

inline constexpr int kSimAnySubCommand = -1;

class SimQIVHandlerTable {
  public:
    // A handler for every request of the command, or only for those whose data byte 0 is `sub`.
    // A second handler for the same key replaces the first.
    void Add(std::uint8_t command, SimQIVHandler handler) {
        Add(command, kSimAnySubCommand, std::move(handler));
    }
    void Add(std::uint8_t command, int sub, SimQIVHandler handler) {
        handlers_[{command, sub}] = std::move(handler);
    }
    // The sub-command's handler when there is one, else the command's; nullptr when none.
    const SimQIVHandler* Find(std::uint8_t command, std::span<const std::uint8_t> data) const;

  private:
    std::map<std::pair<std::uint8_t, int>, SimQIVHandler> handlers_;
};

// The table of every handler file.
SimQIVHandlerTable AllSimQIVHandlers();

// Little-endian helpers for the handlers.
inline void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xFF));
}
inline std::uint16_t GetLe16At(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}
inline std::uint32_t GetLe32At(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

}  // namespace kav::sim
