/*
 * Walks a timer list once and clears bsended on the entries whose position differs from the given
 * index; the entry at that index keeps its flag as it is, so neither function sets one.
 */
#include "player/foundation/shared/timer_lists.h"

namespace kav::foundation {

void ClearPowerFlagsExcept(std::vector<tpowerlist>& list, int index) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) != index) list[i].bsended = false;
    }
}

void ClearLightFlagsExcept(std::vector<tlightlist>& list, int index) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) != index) list[i].bsended = false;
    }
}

}  // namespace kav::foundation
