#pragma once
// The firmware update of the multi-function cards: every card of every port, from the last card to
// the first, each programmed and then restarted.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/link/mfc/mfc_operations.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/enums.h"
#include "config/model/common/records.h"

namespace kav::link {

// The parameter sectors erased, every image written at its location, then the boot selection for
// `location`; the frame addresses the card, whose reply comes from `replyAddress`.
bool ProgramMfcFirmware(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddress,
                        const std::vector<cfg::tag_FcgInfo>& images, uint8_t location,
                        uint16_t controllerType, const std::string& label, const std::string& eraseLabel);

bool UpdateMfcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       cfg::TFirmwareType kind, std::span<const uint8_t> image);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// Request SendType_Mfc_Firmware with a TFirmwareRequest.
bool RunMfcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
