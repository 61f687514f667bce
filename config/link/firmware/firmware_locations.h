#pragma once
// Which firmware a card runs and where its images lie: the function code of a flash location, the
// boot-version record, and the search for the location whose image has a wanted function code
// (falling back from the factory image to location 0).
#include <cstdint>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint8_t kFactoryLocation = 7;

// The flash address of a location (0-3, 7 the factory image) from the controller's catalog entry;
// 0 for another location number.
uint32_t FirmwareLocationAddress(pugi::xml_node controller, uint8_t location);

// The 30-byte boot-version block; Checked when byte 28 is the XOR of bytes 0-27.
bool DecodeBootVersion(std::span<const uint8_t> block, cfg::tag_BootVersion& boot);

// Code := the function code at the location's address + 27 (bytes 2-3 of 4). False when the
// controller is not in the catalog (null) or the read fails.
bool ReadLocationFunctionCode(TCommandCall& call, uint16_t expectedSrc, uint16_t& code, uint8_t location,
                              pugi::xml_node controller);
// Posts text + ",please wait ..."; anything but 30 bytes posts text + " failed!".
bool ReadBootVersion(TCommandCall& call, uint16_t expectedSrc, cfg::tag_BootVersion& boot, uint32_t address,
                     const std::string& text);

// From `location`: true when its image carries `code`; the factory image falls back to location 0;
// an application location with another image shows the mismatch (the FPGA text on a sending card,
// `mismatchText` on a receiving card) and gives false.
bool FindFirmwareByFunctionCode(TCommandCall& call, uint16_t expectedSrc, const std::string& mismatchText,
                                uint16_t code, uint8_t& location, pugi::xml_node controller,
                                const std::string& text);
// Series 2: true when the card's firmware list has an application image with `code`.
bool CheckFirmwareListFunction(TCommandCall& call, uint16_t expectedSrc, const std::string& mismatchText,
                               uint16_t code, const std::string& text);

}  // namespace kav::link
