#pragma once
// The receiving-card firmware list of a package ("RFCG_config.xml") against the image files it names
// in the extraction folder: each entry's file must exist, read as an image with a good data sum, match
// its MD5, controller type and class, location (0 or 1) and display mode.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kav::cfg {

// One checked file of the list.
struct TRFCGInfo {
    uint16_t Fcg_controllertype = 0;
    std::string fcg_filename;
    std::string Fcg_Version;
    uint8_t Fcg_Location = 0;
    std::string Fcg_highrefresh;  // the display-mode name the list was collected for
    uint16_t Fcg_functioncode = 0;
    uint8_t fcg_direction = 0;
    uint32_t Fcg_Length = 0;
    std::vector<uint8_t> Fcg_Data;
};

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
                             std::vector<TRFCGInfo>& list, bool& badEntry, bool rightToLeft);

}  // namespace kav::cfg
