/*
 * Computes a drop-down width from measured sizes, limiting it only when the list scrolls.
 */
#include "player/foundation/shared/combo_drop_width.h"

#include <algorithm>

namespace kav::foundation {

ComboDropWidth AdjustComboDropWidth(const ComboDropInputs& in) {
    const bool scrolls = in.shownLines < in.itemCount;
    int w = in.widestItemText + in.scrollBarSize + (scrolls ? 20 : 0);
    if (in.boxWidth >= w) return {in.boxWidth, true};
    if (scrolls) {
        w = std::min(w, 400);
        w = std::min(w, in.screenWidth - 25 - in.boxLeftOnForm);
        // This comes last so that the box width wins over both limits above.
        w = std::max(w, in.boxWidth);
    }
    return {w, false};
}

}  // namespace kav::foundation
