#pragma once
// Making a card run the firmware a screen needs: read its version record, find the location whose
// image has the wanted function code (or take a given location) and, when the card runs another
// one, switch it: series-1 cards by rewriting their boot selection, series-2 cards by the loader's
// boot command.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/common/records.h"

namespace kav::link {

// Reads the version record of the card the packet addresses (ROM read on, `attempts` tries).
using TVersionReader = std::function<bool(TCommandCall& call, uint16_t expectedSrc, uint16_t attempts,
                                          cfg::tag_ReadVersion& version)>;

struct TFirmwareSwitch {
    uint16_t bootAddress = 0;  // where the switch is sent (the card, or the port's broadcast)
    uint32_t waitMs = 3600;    // reply wait of the switch
    bool doSelect = true;      // false: only read the version
    std::string mismatchText;
    std::string text;
};

struct TSwitchOutcome {
    bool switched = false;
    bool bit0 = false;  // Version_Byte0_Bit0: the card takes scan tables of variable length
};

// The version record; on series-1 cards the function code of the running location as well.
bool ReadCardVersionInfo(TCommandCall& call, const TVersionReader& readVersion, cfg::tag_ReadVersion& version,
                         const std::string& text);

// Series 2 by codeS2; series 1 by the (code, location) pair of the card's function series (2: the S2
// pair, else the S1 pair), the factory image standing in for location 0.
bool SelectFirmwareByFunction(TCommandCall& call, uint16_t expectedSrc, const TVersionReader& readVersion,
                              cfg::tag_ReadVersion& version, const TFirmwareSwitch& how, uint16_t codeS2,
                              uint8_t locationS2, uint16_t codeS1, uint8_t locationS1,
                              TSwitchOutcome& outcome);
// The same for the firmware row of a chip: its two locations and function codes, and its mismatch
// text; the switch goes to `address` with `waitMs`, `text` naming the card in messages.
bool SelectChipFirmware(TCommandCall& call, uint16_t address, const TVersionReader& readVersion,
                        const cfg::TChipFirmwareInfo& firmware, uint32_t waitMs, const std::string& text,
                        cfg::tag_ReadVersion& version, TSwitchOutcome& outcome);
// Makes the card run `location`; `code` receives the function code of its image.
bool SelectFirmwareLocation(TCommandCall& call, uint16_t expectedSrc, const TVersionReader& readVersion,
                            cfg::tag_ReadVersion& version, const TFirmwareSwitch& how, uint8_t location,
                            uint16_t& code, TSwitchOutcome& outcome);

}  // namespace kav::link
