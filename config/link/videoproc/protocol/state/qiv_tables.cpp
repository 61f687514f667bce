/*
 * Looks up resolution texts by their one-based number and builds the mode table once, on first
 * use, for all later callers.
 */
#include "config/link/videoproc/protocol/state/qiv_tables.h"

#include <string>
#include <vector>

namespace kav::vp {

std::string_view QIVOutputResolutionText(std::int32_t number) {
    // The range is checked before the subtraction, so 0 and negative numbers never become huge
    // indexes; 17 reads index 16, "DVI".
    if (number < 1 || number > static_cast<std::int32_t>(QIVOutputResolutions.size())) return {};
    return QIVOutputResolutions[static_cast<std::size_t>(number - 1)];
}

namespace {

std::vector<cfg::tag_ModeType> BuildModeTable() {
    std::vector<cfg::tag_ModeType> table;
    for (std::uint16_t n = 1; n <= 8; ++n) {
        table.push_back({cfg::QIVMode_User, n, "User mode " + std::to_string(n), "User mode"});
    }
    table.push_back({cfg::QIVMode_Current, 0, "Current mode", "Current mode"});
    for (std::uint16_t n = 1; n <= 4; ++n) {
        table.push_back({cfg::QIVMode_Fixed, n, "Fixed mode " + std::to_string(n), "Fixed mode"});
    }
    return table;
}

}  // namespace

std::span<const cfg::tag_ModeType> QIVModeTable() {
    // Initialisation of a local static is thread-safe, and the vector is never changed afterwards,
    // so returned spans stay valid until the program ends.
    static const std::vector<cfg::tag_ModeType> table = BuildModeTable();
    return table;
}

}  // namespace kav::vp
