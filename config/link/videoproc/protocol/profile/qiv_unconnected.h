#pragma once
// The device profile while no model is identified.
#include "config/link/videoproc/protocol/profile/qiv_range.h"

namespace kav::vp {

// The unconnected profile: name "Unconnected", generation 1, two windows, one output, the
// generation-1 sources "DP1" .. "VGA" and general default ranges; the shared state resets the current
// profile to it.
tag_QIVRange UnconnectedQIVProfile();

}  // namespace kav::vp
