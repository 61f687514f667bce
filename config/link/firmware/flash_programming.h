#pragma once
// Writing firmware images and their small flash records into one controller (or every card behind a
// broadcast address). Series-1 controllers are written by flash address with the erase and write
// primitives; series-2 cards take their images through their firmware loader.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"
#include "config/model/firmware/firmware_formats.h"

namespace kav::link {

// A controller's flash layout from its controller-catalog entry (defaults for missing attributes).
struct TFlashLayout {
    uint32_t para1Addr = 0x7F000, para1Sectors = 1;
    std::array<uint32_t, 4> appAddr = {0x80000, 0x100000, 0x140000, 0xC0000};
    std::array<uint32_t, 4> appSectors = {64, 64, 64, 64};
    uint32_t mcuAddr = 0xF9000, mcuSectors = 7;
    uint32_t mcuFlagAddr = 0xF8000, mcuFlagSectors = 1;
    int vsm = 0;
    int latticeEcp5u = 0;
    uint32_t eraseFirmwareWaitMs = 8000;
    uint32_t maxAppCount = 4;
    int protocolSeries = 1;

    // Address and sectors of an application location; 0x80000 and 64 for a location outside 0-3.
    uint32_t AppAddress(uint8_t location) const;
    uint32_t AppSectors(uint8_t location) const;
};
TFlashLayout ReadFlashLayout(pugi::xml_node controller);

// The boot-select record: the location byte (Lattice_ECP5U 0), the 160-byte ECP5 jump table (1), or
// nothing (any other value: the sectors are only erased).
std::vector<uint8_t> BootSelectRecord(uint8_t location, uint32_t imageAddress, int latticeEcp5u);
// An MCU program with the 9-byte head of the VSM-1 controllers: 0xAA "F001" and its 32-bit length.
std::vector<uint8_t> HeadedMcuProgram(std::span<const uint8_t> program);

// `text` is the step text of the status messages.
bool WriteFlashArea(TCommandCall& call, uint16_t expectedSrc, const std::string& text, uint32_t address,
                    uint32_t sectors, std::span<const uint8_t> data, bool showProgress);
bool WriteBootSelectBlock(TCommandCall& call, uint16_t expectedSrc, const std::string& text,
                          uint32_t imageAddress, int latticeEcp5u, bool showProgress, uint32_t para1Sectors,
                          uint32_t para1Addr, uint8_t location);
bool WriteMcuFlag(TCommandCall& call, uint16_t expectedSrc, const std::string& text, uint32_t sectors,
                  uint32_t address);

// Series 1: one ".FCG" or ".ACG" image. With `manageBoot` the boot selection is erased before the
// application image is written and rewritten for `location` after it.
bool WriteFirmwareImage(TCommandCall& call, uint16_t expectedSrc, const std::string& text,
                        std::span<const uint8_t> image, const TFlashLayout& layout, bool writeApplication,
                        uint8_t location, bool manageBoot);
// Series 2: one image through the loader, which is closed on every way out once it was opened.
bool WriteRxcFirmwareImage(TCommandCall& call, uint16_t expectedSrc, const std::string& text,
                           uint32_t cardCount, std::span<const uint8_t> image, const TFlashLayout& layout,
                           bool writeApplication, uint16_t functionCode, uint8_t location);

// Every image of a list into one sending device, then the boot selection (`controller` null: false).
bool WriteSendCardPackage(TCommandCall& call, uint16_t expectedSrc, const std::string& text, bool bootFlag,
                          const std::vector<cfg::tag_FcgInfo>& images, uint8_t currentLocation,
                          pugi::xml_node controller);
// Every image of a list into the receiving cards of a port, by the controller's protocol series.
bool WriteReceiverCardPackage(TCommandCall& call, uint16_t expectedSrc, const std::string& text,
                              uint32_t cardCount, const std::vector<cfg::tag_FcgInfo>& images,
                              uint8_t targetLocation, pugi::xml_node controller);
// A ".MFCG" package file for receiving cards: read and checked whole first (digests, count, sizes);
// a package that does not check out is refused with a message and nothing is erased or sent.
bool WriteReceiverCardPackageFile(TCommandCall& call, uint16_t expectedSrc, const std::string& text,
                                  uint32_t cardCount, std::span<const uint8_t> package,
                                  uint8_t targetLocation, pugi::xml_node controller);

}  // namespace kav::link
