#pragma once
// The check the split-screen dialog makes before it keeps the areas: every source rectangle is a
// non-empty part of the screen picture, every destination rectangle is non-empty and its edges fit
// the desktop's 32-bit coordinates.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "player/dialogs/splitscreen/split_area_row.h"

namespace kav::dialogs {

enum class SplitAreaFault { SourceEmpty, SourceOutside, DestinationEmpty, DestinationTooLarge };

struct SplitAreaProblem {
    int row = 0;  // index into the checked rows
    SplitAreaFault fault = SplitAreaFault::SourceEmpty;
    friend bool operator==(const SplitAreaProblem&, const SplitAreaProblem&) = default;
};

// The first row that may not be kept, or nothing when all may.
std::optional<SplitAreaProblem> CheckSplitAreas(std::span<const SplitAreaRow> rows, int32_t screenw,
                                                int32_t screenh);

// The translated message for the operator; rows are counted from 1 as the list shows them.
QString SplitAreaProblemText(const SplitAreaProblem& problem, int32_t screenw, int32_t screenh);

}  // namespace kav::dialogs
