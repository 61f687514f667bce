#pragma once
// The scroll-bar sizes of the desktop style, read once at start-up by the main window (which owns the
// widget style) and used by the drop-down width helper.
namespace kav::foundation {

struct ScrollBarMetrics {
    int horizontalBarHeight = 0;
    int verticalBarWidth = 0;
};

// Stores the two sizes in the program-wide state.
void ReadScrollBarMetrics(int horizontalBarHeight, int verticalBarWidth);
const ScrollBarMetrics& SharedScrollBarMetrics();

}  // namespace kav::foundation
