#pragma once
// The input-source tables of the video processors, one per source-list kind ("Source_List" of a
// model, equal to its command-set generation), and the source list a model's source codes make.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kav::vp {

// Connector kind of a source; the console picks a source button's picture by it, and the EDID limits
// of the catalog select inputs by it (bit n of "EDID_Type" = kind n).
enum class QIVSourceIcon : uint16_t {
    DisplayPort = 0,
    HDMI = 1,
    DVI = 2,
    VGA = 3,
    CompositeVideo = 4,
    Other = 5,
    USB = 6,
};

// One source of a table; its position in the table is its source code.
struct TQIVSourceEntry {
    const char* sourcename;
    QIVSourceIcon sourceImagenum;
    bool sourceEDID;  // the input has EDID settings
    bool sourceCut;   // the input can be cropped
};

// The table of a source-list kind 0-3; empty for any other kind.
std::span<const TQIVSourceEntry> QIVSourceTable(uint16_t kind);

// A model's sources in the order of its source codes (the order of the source buttons and the bit
// order of every source mask).
struct TQIVSourceList {
    std::vector<uint16_t> imageArray;    // connector kind of each source
    std::vector<std::string> nameArray;  // display name of each source
    uint16_t count = 0;                  // number of source codes
    uint16_t edidMask = 0;               // bit i: source i has EDID settings (0 for kind 0)
    uint16_t cropMask = 0;               // bit i: source i can be cropped (0 for kind 0)
};

// Builds the source list of `codes` in the table of `kind` into `out` (which starts cleared). False
// when there are no codes, the kind is unknown or a code lies beyond the table; the entries before
// such a code stay filled.
bool BuildQIVSourceList(uint16_t kind, std::span<const uint16_t> codes, TQIVSourceList& out);

}  // namespace kav::vp
