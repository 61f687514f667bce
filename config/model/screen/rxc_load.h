#pragma once
// What one receiving card can carry: the load check with its warnings, and fitting a width to whole
// modules.
#include <cstdint>
#include <string>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc.h"

namespace kav::cfg {

// Which input of a load check is at fault.
enum RxcLoadResult : int { RxcLoad_Fine = 0, RxcLoad_Width = 2, RxcLoad_Height = 3, RxcLoad_Area = 4 };

// Checks a card's load of width x height for a full-colour scan along the route; `message` gets the
// translated warning of the result (empty when fine).
int CheckRxcLoad(const TRxc& card, std::uint32_t routeSeq, std::uint32_t width, std::uint32_t height,
                 const ScanJson& scan, std::string& message);

// moduleWidth x (min(width, 8192 div scanCount) div moduleWidth).
std::uint32_t FitWidthToModules(std::uint32_t width, std::uint32_t moduleWidth, std::uint32_t scanCount);

}  // namespace kav::cfg
