#pragma once
// The receiving-card firmware list of a package ("RFCG_config.xml") against the image files it names
// in the extraction folder: each entry's file must exist, read as an image with a good data sum, match
// its MD5, controller type and class, location (0 or 1) and display mode.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/model/common/records.h"

namespace kav::cfg {

// The translated name of a firmware display-mode code (0 "Normal mode", 1 "High refresh"); empty for
// any other code.
std::string FirmwareModeName(int code);

// Every entry (child) of `entries`. Entries of another file kind, or whose image is of an unknown
// kind, only set `badEntry`; a missing file, a damaged image or a mismatch gives false. File names
// that would leave the folder count as bad entries.
bool CheckRxcFirmwareList(pugi::xml_node entries, const std::string& modeText,
                          const std::filesystem::path& folder, bool& badEntry);

// The entries below the direction elements of `modeNode` whose direction text contains `directionText`
// (or, with `rightToLeft`, that have the right-to-left bit), checked as above and appended to `list`,
// keeping per controller type and location only the newest version.
bool CollectRxcFirmwareFiles(pugi::xml_node modeNode, const std::string& modeText,
                             const std::string& directionText, const std::filesystem::path& folder,
                             std::vector<tag_RFCGInfo>& list, bool& badEntry, bool rightToLeft);

}  // namespace kav::cfg
