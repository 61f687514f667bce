#pragma once
// The building blocks the library's tasks run on: the command-layer blocks of the library, the
// device-profile catalog of the shared state and its current profile.
#include <cstdint>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp {

// The facts the connection task reads of the catalog entry of `type` in `classList`: "QIV_Type"
// (default 21586), "QIV_Protocol" (1), "Cascade_Enable" (false), "Cascade_MaxNum" (1),
// "Enable_Schedule" (false).
TQIVModelFacts ReadQIVModelFacts(pugi::xml_node classList, std::uint16_t type);

// `state` outlives the blocks.
TQIVTaskBlocks QIVLibraryBlocks(const TQIVSharedState& state);

}  // namespace kav::vp
