#pragma once
// Applying the device profile of an identified device to the shared state: what the console does
// first when the connection reports the device at cascade position 1 (all cascaded devices are taken
// to be of its model). Console thread, while no request runs.
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// Fills the state's current profile from the catalog entry of the identified model (the unconnected
// profile when the model is not in the catalog) and its transfer sizes (512 bytes each without a
// model). Returns what the console keeps besides: whether the model was found and its splicing maxima.
// Throws cfg::TCatalogError, changing nothing, when the entry's source list is not a list of numbers.
TQIVProfileApplication ApplyQIVDeviceProfile(TQIVSharedState& state, const cfg::tag_QIVVersion& identity);

}  // namespace kav::vp
