#pragma once
// The state half of the console's "EDID" page of generations 1 to 3: the inputs with EDID settings in
// a list, and the resolution and frame rate the chosen input announces to its source; on generations
// 1 and 2 also a sheet of each input (DP1 .. DVI2) with its own edits and "Send". A width or height
// edit left is held within the model's EDID limits for the input's connector kind (the rate of its
// resolution band, the other dimension bounded by the pixel clock) and stored into the working copy
// of the device shown; "Send" writes the input's EDID. No widgets: the page shows view() after each
// call; tests drive it headless.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/limits/edid_limits.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

enum class TQIVEdidEdit : std::uint8_t { Width, Height, Rate };

// The name of an input, which captions its sheet: "DP1" .. "DVI2".
const char* QIVEdidInputName(QIVEdidInput input);

// The sheet of one input.
struct TQIVEdidInputView {
    QIVEdidInput input = QIVEdidInput::DP1;
    std::string caption;  // "DP1" .. "DVI2"
    int width = 0;
    int height = 0;
    int rate = 0;
    TQIVEdidRanges ranges;  // all zero when the model gives none for the input's kind

    bool operator==(const TQIVEdidInputView&) const = default;
};

struct TQIVEdidView {
    bool shown = true;  // the model sets its EDID here (not a generation-0 model)
    bool enabled = false;
    std::vector<std::string> sources;  // the inputs with EDID settings
    int sourceIndex = -1;
    int width = 0;
    int height = 0;
    int rate = 0;
    TQIVEdidRanges ranges;  // of the three edits; all zero when the model gives none
    // Generations 1 and 2: a sheet of each EDID input of the model, in the order DP1 .. DVI2.
    std::vector<TQIVEdidInputView> inputSheets;
    bool inputSheetsEnabled = false;

    bool operator==(const TQIVEdidView&) const = default;
};

class TQIVEdidPresenter {
  public:
    explicit TQIVEdidPresenter(TQIVPageEnvironment env);

    // The list from the profile and the values from the working copy. Sends nothing. True when the
    // view changed.
    bool Load();

    void ChooseSource(int index);
    void EditLeft(TQIVEdidEdit edit, int value);
    // "Send": the chosen input's EDID for the device shown. False when nothing was queued.
    bool Send();

    // The sheet of `input`: an edit left, and its "Send" (generations 1 and 2; false when nothing
    // was queued).
    void InputEditLeft(QIVEdidInput input, TQIVEdidEdit edit, int value);
    bool SendInput(QIVEdidInput input);

    const TQIVEdidView& view() const { return view_; }
    // The source code of the chosen input (0 DP1 .. 5 DVI2); none without one.
    std::optional<std::uint16_t> chosenInput() const;

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    int index_ = 0;                 // the source list's item
    std::optional<int> typedRate_;  // a rate typed and not yet taken by a width or height clamp
    std::array<std::optional<int>, std::size(kQIVEdidInputs)> typedInputRate_;  // the same per sheet
    TQIVEdidView view_;
};

}  // namespace kav::vp
