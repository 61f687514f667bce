#pragma once
// The version read that the firmware selection runs before it switches a card: the addressed card's
// version record with its ROM record, resends counted.
#include <string>

#include "config/link/firmware/firmware_select.h"
#include "config/link/search/controller_lookup.h"

namespace kav::link {

// `catalog` must outlive the reader; `text` is the progress text of the read.
TVersionReader CardVersionReader(const TControllerLookup& catalog, std::string text);

}  // namespace kav::link
