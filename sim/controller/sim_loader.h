#pragma once
// The firmware loader of series-2 cards for the simulator: the firmware list (0xB0), open and close
// (0xB1), erase of a location (0xB2), data frames (0xB3) assembled per image, and the boot selection
// (0xB4). Installed on a SimController as command handlers; the state is kept per card address and is
// read with the controller locked (SimController::Locked).
#include <cstdint>
#include <map>
#include <vector>

#include "sim/controller/sim_controller.h"

namespace kav::sim {

struct SimLoaderCard {
    bool open = false;
    int opens = 0;
    int closes = 0;
    std::vector<uint8_t> erasedLocations;
    // Images as written: (A, C) -> bytes assembled at their offsets; a closing frame ends an image.
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> images;
    std::vector<uint8_t> phases;  // every 0xB3 phase in order
    int bootLocation = -1;
    uint16_t bootCode = 0;
    // The list the card reports: 16-byte entries.
    std::vector<std::vector<uint8_t>> firmwareList;
};

class SimLoader {
  public:
    // Registers the handlers of 0xB0 to 0xB4 on the controller; `this` must outlive their use.
    void Install(SimController& controller);
    // Called with the controller locked.
    SimLoaderCard& Card(uint16_t address) { return cards_[address]; }

  private:
    std::vector<uint8_t> Handle(uint8_t command, SimCard& card, std::span<const uint8_t> data);
    // Guarded by the controller's lock: the handlers run under it, tests read with Locked().
    std::map<uint16_t, SimLoaderCard> cards_;
};

// A firmware-list entry as a card stores it.
std::vector<uint8_t> SimFirmwareListEntry(uint8_t type, uint8_t location, uint16_t functionCode,
                                          uint32_t address, uint32_t version);

}  // namespace kav::sim
