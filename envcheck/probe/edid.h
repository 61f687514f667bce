#pragma once
// The parts of a monitor's EDID block that the display page shows.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kav::envcheck {

struct EdidInfo {
    std::string manufacturer;  // three-letter PNP id ("DEL")
    uint16_t productCode = 0;
    std::string monitorName;  // display product name descriptor; empty when the block has none
    int preferredWidth = 0;   // first detailed timing; 0 when the block has none
    int preferredHeight = 0;
};

// nullopt when the bytes are not a base EDID block (128 bytes with the fixed header).
std::optional<EdidInfo> ParseEdid(std::span<const uint8_t> bytes);

}  // namespace kav::envcheck
