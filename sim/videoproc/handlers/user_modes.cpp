// The user modes of a generation-0 device: command 0xA0 with 0x07 0x0F 0x00 m loads mode m from its
// flash sector (0x98000 + m x 4096: the 0xAA mark, then one 4-byte entry per parameter) into the
// parameters, and the status query 0xA1 item 6 answers the mode status byte (bit 7 a mode active,
// bits 0-3 the mode; bit 6, busy, while `modeBusyPolls` polls remain).
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {

using Reply = std::optional<std::vector<std::uint8_t>>;

constexpr std::uint32_t kModeSignal = 0x98000;
constexpr std::uint32_t kSector = 4096;
constexpr std::size_t kEntries = 61;
constexpr std::uint8_t kMark = 0xAA;
constexpr std::uint8_t kLoadMode = 0x07;
constexpr std::uint8_t kStatusItemMode = 6;
// The simulator keeps the mode status byte in a parameter slot no generation uses.
constexpr std::size_t kModeStatusSlot = 255;
// And in the slot below it, how many more mode status polls answer busy (set by a test).
constexpr std::size_t kModeBusySlot = 254;

}  // namespace

void RegisterSimQIVHandlers_user_modes(SimQIVHandlerTable& table) {
    table.Add(0xA0, kLoadMode, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() != 4) return std::vector<std::uint8_t>{1};
        const std::uint8_t mode = r.data[3];
        const auto sector = device.ReadFlash(kModeSignal + mode * kSector, 1 + 4 * kEntries);
        if (sector[0] != kMark) {
            device.params[kModeStatusSlot] = 0;
            return std::vector<std::uint8_t>{0};
        }
        for (std::size_t i = 0; i < kEntries; ++i)
            device.params[i] = GetLe16At(sector, 1 + 4 * i);
        device.params[kModeStatusSlot] = static_cast<std::uint16_t>(0x80 | (mode & 0x0F));
        return std::vector<std::uint8_t>{0};
    });
    table.Add(0xA1, kStatusItemMode, [](SimQIVDevice& device, const SimQIVRequest&) -> Reply {
        auto status = static_cast<std::uint8_t>(device.params[kModeStatusSlot] & 0xFF);
        if (device.params[kModeBusySlot] > 0) {
            --device.params[kModeBusySlot];
            status |= 0x40;
        }
        return std::vector<std::uint8_t>{0, status};
    });
}

}  // namespace kav::sim
