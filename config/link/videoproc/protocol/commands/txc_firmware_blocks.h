#pragma once
// Writing a firmware image into a sending card built into the video processor, where the model's
// catalog entry says its images live.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/commands/flash_blocks.h"

namespace kav::vp {

// The flash layout of the model's built-in card of `controllerType`, with the model's
// "Package_Data_Len" as the chunk; none when the model has no such card.
std::optional<QIVTxcFlashLayout> QIVTxcFlashLayoutOf(pugi::xml_node model, std::uint16_t controllerType);

// The image written into area appIndex of that card, verified and named in its parameter sector;
// false without a model entry or a card of that type.
bool WriteQIVTxcFirmware(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> image,
                         std::uint32_t appIndex, std::uint16_t controllerType, pugi::xml_node model,
                         const std::string& prefix, const std::string& prefix2);

}  // namespace kav::vp
