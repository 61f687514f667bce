#pragma once
// Display timing helpers on a screen's display parameters: the recommended minimum OE width and the
// visual refresh rate of its RS table.
#include <cstdint>

#include "config/model/common/enums.h"
#include "config/model/screen/rxc_dpara.h"

namespace kav::cfg {

struct OEMinRecommendation {
    std::uint32_t oeMin = 0;  // recommended minimum OE width
    std::uint32_t upper = 0;  // upper end of the OE range
};

// From the load width, the fold count and the display parameters' shift clock, gray depth and RS
// table (its largest bit field); `oeMinMode` chooses recommended, refresh or brightness.
OEMinRecommendation CalcOEMin(std::uint32_t loadWidth, int oeMinMode, std::int64_t foldNum,
                              const TRxc_DPARA& dpara);

// (RS items div scanCount) x refreshRate, divided by the longest run of items with the same row.
std::uint32_t CalcVisualRefreshRate(std::uint32_t scanCount, std::uint32_t refreshRate,
                                    const TRxc_DPARA& dpara);

}  // namespace kav::cfg
