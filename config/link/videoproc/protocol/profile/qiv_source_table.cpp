/*
 * Turns a model's source codes into names, connector kinds and per-source flags by means of four
 * constant tables, one per kind. BuildQIVSourceList asks QIVSourceTable for the table, then copies
 * the entry behind each code into parallel arrays and two bit masks. A code is nothing but a
 * position in its table, so inserting, moving or removing a row changes what existing codes mean.
 */
#include "config/link/videoproc/protocol/profile/qiv_source_table.h"

#include <array>

namespace kav::vp {

namespace {

using enum QIVSourceIcon;

constexpr std::array<TQIVSourceEntry, 6> kKind0 = {{
    {"DVI", DVI, true, true},
    {"HDMI", HDMI, true, true},
    {"VGA", VGA, false, true},
    {"CV1", CompositeVideo, false, false},
    {"CV2", CompositeVideo, false, false},
    {"EXT", Other, false, false},
}};

constexpr std::array<TQIVSourceEntry, 7> kKind1 = {{
    {"DP1", DisplayPort, true, true},
    {"DP2", DisplayPort, true, true},
    {"HDMI1", HDMI, true, true},
    {"HDMI2", HDMI, true, true},
    {"DVI1", DVI, true, true},
    {"DVI2", DVI, true, true},
    {"VGA", VGA, false, true},
}};

constexpr std::array<TQIVSourceEntry, 7> kKind2 = {{
    {"DP1", DisplayPort, true, true},
    {"DP2", DisplayPort, true, true},
    {"HDMI1", HDMI, true, true},
    {"HDMI2", HDMI, true, true},
    {"DVI", DVI, true, true},
    {"EXT", Other, true, true},
    {"VGA", VGA, false, true},
}};

// The "empty" row holds position 8 so that USB keeps code 9.
constexpr std::array<TQIVSourceEntry, 10> kKind3 = {{
    {"DP1", DisplayPort, true, true},
    {"DP2", DisplayPort, true, true},
    {"HDMI1", HDMI, true, true},
    {"HDMI2", HDMI, true, true},
    {"DVI", DVI, true, true},
    {"EXT", Other, true, false},
    {"VGA", VGA, false, true},
    {"CV", CompositeVideo, false, false},
    {"empty", Other, false, false},
    {"USB", USB, false, false},
}};

// Source masks are 16 bits wide.
constexpr size_t kMaskBits = 16;

}  // namespace

std::span<const TQIVSourceEntry> QIVSourceTable(uint16_t kind) {
    switch (kind) {
        case 0:
            return kKind0;
        case 1:
            return kKind1;
        case 2:
            return kKind2;
        case 3:
            return kKind3;
        default:
            return {};
    }
}

bool BuildQIVSourceList(uint16_t kind, std::span<const uint16_t> codes, TQIVSourceList& out) {
    out.count = static_cast<uint16_t>(codes.size());
    if (codes.empty()) return false;
    // Sized before any lookup, so a code that fails later leaves its slot as 0 and an empty name.
    out.imageArray.assign(codes.size(), 0);
    out.nameArray.assign(codes.size(), std::string());
    std::span<const TQIVSourceEntry> table = QIVSourceTable(kind);
    if (table.empty()) return false;

    // Bits follow the position in `codes`, not the code: kind 3 with codes {4, 6} puts DVI at bit
    // 0 and VGA at bit 1, which gives edidMask 1 and cropMask 3.
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] >= table.size()) return false;
        const TQIVSourceEntry& entry = table[codes[i]];
        out.imageArray[i] = static_cast<uint16_t>(entry.sourceImagenum);
        out.nameArray[i] = entry.sourcename;
        // From the 17th source on, name and connector kind are still filled, but there is no mask
        // bit left.
        if (kind == 0 || i >= kMaskBits) continue;
        const auto bit = static_cast<uint16_t>(1u << i);
        if (entry.sourceEDID) out.edidMask |= bit;
        if (entry.sourceCut) out.cropMask |= bit;
    }
    // The kind-0 table does flag DVI and HDMI, but the loop skips them; this also drops whatever
    // the masks held on entry.
    if (kind == 0) {
        out.edidMask = 0;
        out.cropMask = 0;
    }
    return true;
}

}  // namespace kav::vp
