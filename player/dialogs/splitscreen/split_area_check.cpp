/*
 * Decides whether the split areas entered by the operator may be kept, and words the refusal.
 * CheckSplitAreas walks the rows in list order and stops at the first fault that CheckRow finds;
 * SplitAreaProblemText turns that result into a translated sentence.
 */
#include "player/dialogs/splitscreen/split_area_check.h"

#include <limits>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::dialogs {
namespace {

using kav::win::Tr;

// The sums are made in 64 bits, since two large 32-bit values could overflow before the
// comparison. An edge may touch the picture's border: at width 192, x 191 with width 1 ends at 192
// and passes, while x 100 with width 93 ends at 193 and fails.
std::optional<SplitAreaFault> CheckRow(const SplitAreaRow& r, int32_t screenw, int32_t screenh) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (r.sw <= 0 || r.sh <= 0) return SplitAreaFault::SourceEmpty;
    if (r.sx < 0 || r.sy < 0 || int64_t{r.sx} + r.sw > screenw || int64_t{r.sy} + r.sh > screenh)
        return SplitAreaFault::SourceOutside;
    if (r.dw <= 0 || r.dh <= 0) return SplitAreaFault::DestinationEmpty;
    // A negative dx or dy is allowed, as a desktop may extend left of or above its origin. With
    // the size known to be positive, only the upper limit can be crossed.
    if (int64_t{r.dx} + r.dw > kMax || int64_t{r.dy} + r.dh > kMax)
        return SplitAreaFault::DestinationTooLarge;
    return std::nullopt;
}

}  // namespace

std::optional<SplitAreaProblem> CheckSplitAreas(std::span<const SplitAreaRow> rows, int32_t screenw,
                                                int32_t screenh) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (const auto fault = CheckRow(rows[i], screenw, screenh))
            return SplitAreaProblem{static_cast<int>(i), *fault};
    }
    return std::nullopt;
}

QString SplitAreaProblemText(const SplitAreaProblem& problem, int32_t screenw, int32_t screenh) {
    // The index counts from 0, so index 2 is reported as area 3.
    const int row = problem.row + 1;
    switch (problem.fault) {
        case SplitAreaFault::SourceEmpty:
            return Tr("Split area %1: the source width and height must be greater than 0.").arg(row);
        case SplitAreaFault::SourceOutside:
            return Tr("Split area %1: the source rectangle must lie inside the screen picture (%2 x %3).")
                .arg(row)
                .arg(screenw)
                .arg(screenh);
        case SplitAreaFault::DestinationEmpty:
            return Tr("Split area %1: the destination width and height must be greater than 0.").arg(row);
        case SplitAreaFault::DestinationTooLarge:
            return Tr("Split area %1: the destination rectangle reaches beyond the desktop coordinates.")
                .arg(row);
    }
    // Reached only with a value outside the four enumerators, each of which returns above.
    return {};
}

}  // namespace kav::dialogs
