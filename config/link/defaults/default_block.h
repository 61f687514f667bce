#pragma once
// The module-parameter block the default-parameter writes give a receiving card, and the default
// display parameters of a driver chip. Pure.
#include <array>
#include <cstdint>

#include <pugixml.hpp>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/screen.h"

namespace kav::link {

inline constexpr std::size_t kDefaultModuleBlockSize = 51;

// `writeOnce`: the chip's "Write_Once"; `versionBit`: a card of the port takes scan tables of variable
// length.
std::array<uint8_t, kDefaultModuleBlockSize> DefaultModuleBlock(const cfg::ScanJson& scan, int writeOnce,
                                                                uint8_t routeSeq, bool versionBit,
                                                                uint8_t rxcHighRefresh);

// A new display-parameter set as the default writes start from (with the high-refresh defaults when
// `highRefreshDefaults`), shaped by the chip entry `chip` (may be null) for the device's mode.
void MakeDefaultDpara(pugi::xml_node chip, bool highRefreshDefaults, uint8_t rxcHighRefresh,
                      cfg::TScreen& screen);

}  // namespace kav::link
