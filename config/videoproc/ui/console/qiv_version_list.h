#pragma once
// The lines the firmware page lists for one device's versions, and the compatibility note under them.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

struct TQIVVersionListing {
    std::vector<std::string> lines;
    std::string note;  // empty: the note is hidden
};

// The lines of `firmware` for a model of `classList` on a device of protocol generation `protocol`.
TQIVVersionListing QIVVersionLines(pugi::xml_node classList, const cfg::tag_QIVFirmware& firmware,
                                   std::uint16_t protocol);

}  // namespace kav::vp
