#pragma once
// The red, green and blue gamma tables a receiving card gets for a screen's display parameters.
#include <array>

#include "config/model/common/records.h"
#include "config/model/screen/rxc_dpara.h"

namespace kav::link {

// Normal gamma: the curve for GAMMA_R at the set's gray scale (Gray_Scale in normal mode,
// Gray_Scale_HR otherwise), the computed curve when `classic`, scaled by each colour's white balance.
// Any other gamma type: the custom red table, unscaled, for all three colours.
std::array<cfg::TGAM_TABLE, 3> BuildCardGammaTables(const cfg::TRxc_DPARA& d, uint8_t rxcHighRefresh,
                                                    bool classic);

}  // namespace kav::link
