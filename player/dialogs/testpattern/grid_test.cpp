/*
 * Keeps the grid settings and sends them to the test window as one complete line record. A setter
 * changes a single field and calls Show(), which rebuilds the record from all the settings.
 */
#include "player/dialogs/testpattern/grid_test.h"

#include <algorithm>

namespace kav::dialogs {

// Limits the values itself because GridSettings has public fields that can be filled without the
// setters; a spacing of -3 becomes 0.
ProbixLineRecord LineRecordOf(const GridSettings& s) {
    ProbixLineRecord record{};
    record.color1 = s.lineColors[0] & 0xFFFFFF;
    record.color2 = s.lineColors[1] & 0xFFFFFF;
    record.color3 = s.lineColors[2] & 0xFFFFFF;
    record.colorCount = std::clamp(s.colorCount, 1, 3);
    record.spacing = std::clamp(s.spacing, kGridSpacingMin, kGridSpacingMax);
    record.lineWidth = 1;
    // Drops bits outside the four known families, so 0xFF becomes 0x0F.
    record.families = s.families & (PROBIX_LINES_BACK_OBLIQUE | PROBIX_LINES_OBLIQUE |
                                    PROBIX_LINES_HORIZONTAL | PROBIX_LINES_VERTICAL);
    record.backRed = s.background & 0xFF;
    record.backGreen = (s.background >> 8) & 0xFF;
    record.backBlue = (s.background >> 16) & 0xFF;
    record.frameDelay = std::clamp(s.frameDelay, kGridDelayMin, kGridDelayMax);
    return record;
}

void GridTestPresenter::SetLineColor(int index, int32_t color) {
    // A bad index returns before Show(), so nothing is stored or sent.
    if (index < 0 || index >= static_cast<int>(settings_.lineColors.size())) return;
    settings_.lineColors[static_cast<size_t>(index)] = color & 0xFFFFFF;
    Show();
}

void GridTestPresenter::SetColorCount(int32_t count) {
    settings_.colorCount = std::clamp(count, 1, 3);
    Show();
}

void GridTestPresenter::SetSpacing(int32_t spacing) {
    settings_.spacing = std::clamp(spacing, kGridSpacingMin, kGridSpacingMax);
    Show();
}

void GridTestPresenter::SetFamily(int32_t family, bool on) {
    // Only the bits of `family` change, which leaves the other families as they were.
    if (on)
        settings_.families |= family;
    else
        settings_.families &= ~family;
    Show();
}

void GridTestPresenter::SetBackground(int32_t color) {
    settings_.background = color & 0xFFFFFF;
    Show();
}

void GridTestPresenter::SetFrameDelay(int32_t milliseconds) {
    settings_.frameDelay = std::clamp(milliseconds, kGridDelayMin, kGridDelayMax);
    Show();
}

void GridTestPresenter::Show() {
    // With no function bound the settings are still kept, so settings() stays right.
    if (calls_.showlinemode) calls_.showlinemode(LineRecordOf(settings_));
}

}  // namespace kav::dialogs
