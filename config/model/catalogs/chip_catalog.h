#pragma once
// Look-ups in the driver-chip catalog ("Series_List": "Series" elements holding "ChipType" elements;
// each chip's "Firmware" element lists the receiving-card firmware that supports it).
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/win/gettext.h"

namespace kav::cfg {

// The catalog's first chip, which stands for any shift-register driver: its name is words, not a part
// number, so the text catalog holds it and the windows show it translated like every chip name.
inline constexpr const char* kGeneralChipName = win::N_("General chip");

struct TChipMatch {
    pugi::xml_node chip;  // null when not found
    int index = 0;        // overall index, counted across series in document order
    int indexInSeries = 0;
    int seriesIndex = 0;
};

// The first chip with that identity; null when none.
TChipMatch FindChipType(pugi::xml_node seriesList, int64_t id, int64_t sub, int64_t ord);
// The chip at an overall index; null when out of range.
TChipMatch GetChipTypeByIndex(pugi::xml_node seriesList, int index);
// Clears `names` and adds the translated "Chip_Name" of every chip in order.
void ListChipNames(pugi::xml_node seriesList, std::vector<std::string>& names);

struct TChipFirmwareInfo {
    uint16_t Firmware_Location = 0;
    uint16_t Function_Code = 0;
    uint16_t Firmware_Loc2nd = 0;
    uint16_t Function_Code2nd = 0;
    std::string NoCompInfo;  // translated
};

// The firmware row of the chip for a display mode (0 normal, 1 high refresh), module type (0 full
// colour, 2 single/double colour) and cascade direction (RouteSeq). On success fills `info`, clears
// `errorText` and returns true; otherwise sets the translated reason and returns false.
bool GetChipFirmwareInfo(pugi::xml_node chip, int64_t mode, int64_t moduleType, int64_t routeSeq,
                         TChipFirmwareInfo& info, std::string& errorText);

struct TChipByFunctionCode {
    pugi::xml_node chip;  // null when no row carries the code
    uint16_t Chip_ID = 0;
    uint16_t Chip_ID_Sub = 0;
    uint16_t Chip_ID_Ord = 0;
    uint8_t RouteSeq = 1;
    uint8_t HighRefresh = 1;
    uint8_t ModuleType = 0;
    uint16_t Firmware_Location = 0;
    uint16_t Firmware_Loc2nd = 0;
};

// The chip whose firmware rows carry a function code (first or second image). The first matching row
// wins, except that a row with the vertical direction RouteSeq 2 is preferred to an earlier match of
// direction 0 or 3; a first match with RouteSeq 1 ends the search at once.
TChipByFunctionCode FindChipByFunctionCode(pugi::xml_node seriesList, uint16_t code);

}  // namespace kav::cfg
