/*
 * Holds the scroll-bar sizes in one function-local static that the setter overwrites and the
 * getter exposes by reference; both sizes are 0 until stored.
 */
#include "player/foundation/shared/scroll_bar_metrics.h"

namespace kav::foundation {
namespace {

ScrollBarMetrics& Metrics() {
    static ScrollBarMetrics metrics;
    return metrics;
}

}  // namespace

void ReadScrollBarMetrics(int horizontalBarHeight, int verticalBarWidth) {
    Metrics() = {horizontalBarHeight, verticalBarWidth};
}

const ScrollBarMetrics& SharedScrollBarMetrics() {
    return Metrics();
}

}  // namespace kav::foundation
