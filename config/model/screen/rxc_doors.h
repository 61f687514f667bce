#pragma once
// Door (output group) rules of a receiving card: how many doors it may have, how wide a load the
// widest door span needs, and how the outputs are laid out over the doors.
#include <cstdint>

#include "config/model/screen/rxc.h"

namespace kav::cfg {

class TScreen;
class TTx;

// Load width one door carries for a module type: 1024 for single/double colour (2), 384 otherwise.
std::uint32_t ModuleTypeDoorWidth(std::int64_t moduleType);

// Below 2 gives 0 (no doors), above 8 gives 8.
std::uint32_t ClampDoorCount(std::int64_t n);

// The widest door span the load needs: the load itself without doors or when it fits door 0, else
// the largest DoorWidth among doors 0 .. DoorNum-1. The doors are left unchanged.
std::uint32_t DoorSpanWidth(const TRxc& card, std::uint32_t loadWidth);

// Per-door load width of the module type times the door count (0 or 1 count as one), at most 1024.
std::uint32_t CalcRxcMaxWidth(const TRxc& card, std::int64_t moduleType);
std::uint32_t CalcScreenDefMaxWidth(const TScreen& screen);

// Updates door `index`, or appends a door with these values when the card has fewer doors.
void SetRxcDoor(TRxc& card, int index, std::uint8_t first, std::uint16_t width, std::uint8_t last);
void SetScreenDefDoor(TScreen& screen, int index, std::uint8_t first, std::uint16_t width, std::uint8_t last);

// Lays the card's outputs out over its DoorNum doors with the widths w[0..7]; with DoorNum 0 at most
// one door record remains; other counts change nothing.
void SetupRxcDoors(TRxc& card, std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3,
                   std::uint16_t w4, std::uint16_t w5, std::uint16_t w6, std::uint16_t w7);

// Channels 0-23 map to themselves, channels 24-31 to themselves or to 255.
bool IsDefaultChMux(const TRxc_ChMux& mux);

// The maximum width (GetMaxWidth) of the screen at `index` of the sending device.
std::uint32_t GetScreenMaxWidth(TTx& tx, int index);

}  // namespace kav::cfg
