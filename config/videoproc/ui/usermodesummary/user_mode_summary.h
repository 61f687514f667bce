#pragma once
// The readable summary of a user mode's parameters, one text line per item (an empty text is an empty
// line of the list), as the console lists it when a user-mode read reports a mode. Display only.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// The lines of the block, decoded with the register map of the profile's protocol generation.
std::vector<std::string> QIVUserModeSummary(const cfg::tag_UserParameters& block,
                                            const tag_QIVRange& profile);

// The four crop lines of image `image` (0..3): those of the image's source; protocol 3 only.
std::vector<std::string> QIVUserModeCropLines(const cfg::TQIV_para& record, int image,
                                              std::uint16_t protocol);

}  // namespace kav::vp
