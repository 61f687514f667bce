#pragma once
// The eighteen edits of the console's LED-screen page as values (the total size of the LED screen
// and the width, height, left and top of each of the four outputs), the rules that keep them inside
// the connected model's limits while the user types and when an edit is left, and their copy into the
// device record. No widgets; the page presenter runs these on the user-interface thread.
#include <array>
#include <cstdint>
#include <functional>

#include "config/link/videoproc/protocol/limits/splicing_limits.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

struct TLedOutputEdits {
    std::int64_t w = 0, h = 0, x = 0, y = 0;

    bool operator==(const TLedOutputEdits&) const = default;
};

struct TLedScreenEdits {
    std::int64_t ledW = 0, ledH = 0;
    std::array<TLedOutputEdits, 4> out{};

    bool operator==(const TLedScreenEdits&) const = default;
};

enum class TLedAxis : std::uint8_t { Width, Height };

// The edits as the record holds them.
TLedScreenEdits LedScreenEditsOf(const cfg::TQIV_para& rec);
// Copies all edits into the record, each truncated to 16 bits (StoreLEDScreenEdits).
void StoreLEDScreenEdits(const TLedScreenEdits& edits, cfg::TQIV_para& rec);

// What the rules work on: the page's edits, the working copy of the current device and the
// connected model's profile with the limits of the loaded splicing node.
struct TLedScreenRules {
    TLedScreenEdits& edits;
    cfg::TQIV_para& rec;
    tag_QIVRange& profile;
    // Loads the splicing node of `mode` covering an LED width or height into the profile and sets the
    // page's edit ranges for the mode; may be empty (the limits stay).
    std::function<void(std::uint16_t mode, QIVSpliceDimension dimension, std::int64_t value)> reload;
};

// The total width or height was typed: in equal splicing the other total and the outputs follow
// within the pixel clock, area and size limits; in unequal splicing the edit is put back.
void TotalSizeChanged(TLedScreenRules& r, TLedAxis axis, std::int64_t typed);
// The width or height of output `output` (1-4) was typed, in unequal splicing: the outputs that
// follow move, the others keep the layout of the mode, the total becomes the far edge of output 4.
// An edit the mode does not let change is put back.
void OutputSizeChanged(TLedScreenRules& r, int output, TLedAxis axis, std::int64_t typed);

// The validators of leaving an edit (or Enter in it): lower limits and steps. True when the page was
// stored and the layout canvas is to be rebuilt; false when the validator did nothing.
bool ClampLEDScreenSize(TLedScreenRules& r, TLedAxis axis);
bool ClampOutputSize(TLedScreenRules& r, int output, TLedAxis axis);

}  // namespace kav::vp
