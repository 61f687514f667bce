#pragma once
// The high-refresh part of a receiving card's readback that depends on its driver chip: the RS-table
// flag and the chip's register model, whose values are read from the parameter area's register block
// (or, for the Silan chips, from the card's memory into the screen's Silan data file); and the scan
// library entry of the screen's module parameters.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"

namespace kav::cfg {
class TScreen;
}

namespace kav::link {

inline constexpr uint32_t kSilanDumpAddress = 0x7000000;
inline constexpr uint32_t kSilanDumpBytes = 2048;
inline constexpr int kSilanMode = 17;

// The chip catalog ("Series_List") and the lock that guards it; the models keep their chip's node.
struct TChipCatalog {
    pugi::xml_node list;
    std::mutex* mutex = nullptr;
};

// Creates the screen's register model for its chip and reads its values: from `area` (the 1024-byte
// parameter area), or for the Silan mode by a memory dump of the card the frame addresses into
// `silanFolder`. True when nothing was to be read or the read succeeded.
bool ReadRegisterModelBack(TCommandCall& call, uint16_t expectedSrc, cfg::TScreen& screen,
                           std::span<const uint8_t> area, const TChipCatalog& chips,
                           const std::filesystem::path& silanFolder);

// The scan and Conf_Num the scan library holds for the screen's module type, scan and Conf_Num.
void ApplyLibraryScan(cfg::TScreen& screen);

}  // namespace kav::link
