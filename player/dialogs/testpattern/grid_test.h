#pragma once
// What the grid-test dialog shows: moving line grids in one, two or three alternating colours over a
// background colour, with a chosen spacing, families and speed. Each change is sent to the test
// window at once.
#include <array>
#include <cstdint>

#include "player/dialogs/testpattern/pattern_calls.h"

namespace kav::dialogs {

// Colours are 0x00BBGGRR (red in the low byte), as the test window takes them.
struct GridSettings {
    std::array<int32_t, 3> lineColors{0x0000FF, 0x00FF00, 0xFF0000};
    int32_t colorCount =
        1;                 // 1 "Single color no change", 2 "Double Colors Changed", 3 "Three Colors Changed"
    int32_t spacing = 15;  // empty pixels between two lines
    int32_t families = PROBIX_LINES_VERTICAL | PROBIX_LINES_HORIZONTAL;
    int32_t background = 0x000000;
    int32_t frameDelay = 100;  // milliseconds before each picture
};

inline constexpr int32_t kGridSpacingMin = 0;
inline constexpr int32_t kGridSpacingMax = 1024;
inline constexpr int32_t kGridDelayMin = 0;
inline constexpr int32_t kGridDelayMax = 5000;

// The line record of `settings`, its entries clamped to what the test window draws.
ProbixLineRecord LineRecordOf(const GridSettings& settings);

class GridTestPresenter {
  public:
    explicit GridTestPresenter(PatternCalls calls) : calls_(std::move(calls)) {}

    const GridSettings& settings() const { return settings_; }

    // Each setter stores the value (clamped) and shows the grid again.
    void SetLineColor(int index, int32_t color);
    void SetColorCount(int32_t count);
    void SetSpacing(int32_t spacing);
    void SetFamily(int32_t family, bool on);
    void SetBackground(int32_t color);
    void SetFrameDelay(int32_t milliseconds);

    // Shows the grid of the current settings.
    void Show();

  private:
    PatternCalls calls_;
    GridSettings settings_;
};

}  // namespace kav::dialogs
