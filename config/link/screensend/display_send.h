#pragma once
// Writing a screen's display parameters (gray scale, frequencies, gamma, high-refresh settings,
// driver-chip registers) and, on its own, its gamma tables to every receiving card of the screen,
// optionally saving them to flash.
#include <cstdint>

#include "config/link/screensend/scan_send.h"
#include "config/model/screen/rxc_dpara.h"

namespace kav::link {

// The card level: 8 counted steps (12 for Silan chips) and the save when asked; the packet addresses
// the card or the port broadcast, replies come from `expectedSrc`.
bool WriteRxcDisplayParams(TCommandCall& call, const TScreenSendArgs& args, uint16_t expectedSrc,
                           bool showSteps);
bool WriteScreenDisplayParams(TCommandCall& call, const TControllerLookup& catalog,
                              const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port);
bool SendDisplayParams(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args);

// A white-balance percentage as the gamma write uses it: kept in 50..100, else 100.
uint8_t GammaWhiteBalance(uint8_t percent);
// The three gamma tables of the gamma write: as the card writes build them, with the clamped white balance.
std::array<cfg::TGAM_TABLE, 3> GammaWriteTables(const cfg::TRxc_DPARA& d, uint8_t rxcHighRefresh,
                                                bool classic);

bool WriteRxcGamma(TCommandCall& call, const TScreenSendArgs& args, uint16_t expectedSrc, bool showSteps);
bool WriteScreenGamma(TCommandCall& call, const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port);
bool SendGamma(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args);

}  // namespace kav::link
