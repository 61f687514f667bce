#pragma once
// Short probes of whether a controller answers on the link being tried: each opens the link, asks one
// question, closes the link and reports to `wnd` (0: no report). The caller holds the link.
#include <cstdint>

#include "config/link/guard/link_guard.h"
#include "config/link/search/controller_lookup.h"

namespace kav::link {

// True when a sending card or a video processor answers. `qivEnable` is the catalog entry's
// QIV_Enable flag (the video-processor mode), `vsm` the controller's VSM support (false and 0 when
// nothing answers).
bool DetectFirstController(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                           const TControllerLookup& catalog, bool& qivEnable, int32_t& vsm);
// True only when a video processor whose catalog entry has QIV_Enable answers.
bool DetectQIVController(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                         const TControllerLookup& catalog, int32_t& vsm);
// True when receiving cards answer on the gigabit port.
bool DetectReceiverCards(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                         const TControllerLookup& catalog);

}  // namespace kav::link
