#pragma once
// Receiving cards as they leave the factory: the general-chip images in their application locations
// (function code 0, horizontal cascade, at location 0; code 1, vertical cascade, at location 1) and
// running location 0. A blank card refuses every scan and display send for want of an image with the
// function the screen needs.
#include <cstdint>

#include "sim/controller/sim_controller.h"

namespace kav::sim {

// The application locations of the simulated receiving card type.
inline constexpr uint32_t kSimReceivingApp0 = 0x80000;
inline constexpr uint32_t kSimReceivingApp1 = 0x100000;
inline constexpr uint32_t kSimReceivingApp2 = 0x140000;
inline constexpr uint32_t kSimReceivingApp3 = 0xC0000;
// Where an image's header holds its 16-bit function code (little-endian, after two reserved bytes).
inline constexpr uint32_t kSimImageFunctionOffset = 27;

// Installs the factory images on every receiving card of the controller (under its lock).
void InstallFactoryImages(SimController& controller);
// Puts an image of function code `functionCode` into application location `location` (0-3) of every
// receiving card, as an upgrade to a chip's firmware does; false for a location the card lacks.
bool InstallImage(SimController& controller, uint8_t location, uint16_t functionCode);
// Makes every receiving card report high-refresh firmware (bit 1 of its first firmware-version byte),
// as cards running the high-refresh display mode do (under the controller's lock).
void RunHighRefreshFirmware(SimController& controller);
// Makes every sending device report receiving cards of brand `code` (0 QY, 1 LXY, 3 Colorlight) in the
// firmware-location bits of its version record; the screens are read back from the cards' backup of
// brand 0 only (under the controller's lock).
void SetReceivingCardBrand(SimController& controller, uint8_t code);

}  // namespace kav::sim
