#pragma once
// The state half of the console's "Resolution" page of generation-0 models: the output resolution
// (automatic system matching or the user's choice of a preset or a custom size and rate), the input
// resolutions the DVI and HDMI inputs announce, and the LED screen's size and rate. A change is stored into
// the working copy of the device shown at once, a custom size is held within the model's limits when its edit
// is left, and "Send" writes the group through the parameter setup of generation 0. No widgets: the page
// shows view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/videoproc/protocol/limits/edid_limits.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// The page's three groups; the numbers index TQIVResolutionView::groups.
enum class TQIVResolutionPort : std::uint8_t { Output = 0, DviInput = 1, HdmiInput = 2, LedScreen = 3 };
inline constexpr std::size_t kQIVResolutionPortCount = 4;

// The three edits of a custom resolution.
enum class TQIVResolutionEdit : std::uint8_t { Width, Height, Rate };

// The items of the output mode list (index = ResoOut_Mode).
inline constexpr std::array<const char*, 2> kQIVOutputModeItems = {"Automatic system matching",
                                                                   "User manual settings"};

struct TQIVResolutionGroup {
    std::vector<std::string> presets;  // "Custom", then the model's standard ones; none: no preset list
    int preset = 0;                    // the item shown (the record's number - 1)
    int width = 0;
    int height = 0;
    int rate = 0;
    bool customEditable = false;  // the three edits take input ("Custom" chosen)
    bool enabled = false;         // the group's controls and its "Send"

    bool operator==(const TQIVResolutionGroup&) const = default;
};

struct TQIVResolutionView {
    int outputMode = 0;  // item of the output mode list
    std::array<TQIVResolutionGroup, kQIVResolutionPortCount> groups{};
    bool enabled = false;  // the page as a whole (a generation-0 device shown and free)

    bool operator==(const TQIVResolutionView&) const = default;
};

class TQIVResolutionPresenter {
  public:
    explicit TQIVResolutionPresenter(TQIVPageEnvironment env);

    // The lists from the profile and the values from the working copy of the device shown. Sends
    // nothing. True when the view changed.
    bool Load();

    // The output mode list (0 automatic, 1 the user's choice).
    void ChooseOutputMode(int index);
    // A preset list: the number is stored; a standard preset also fills in its size and rate.
    void ChoosePreset(TQIVResolutionPort port, int index);
    // A custom edit left: the entry is held within the model's limits and stored.
    void EditLeft(TQIVResolutionPort port, TQIVResolutionEdit edit, int value);
    // "Send" of a group: the parameter setup of that group for the device shown. False when the page
    // is off, the link is busy (the guard has said so) or nothing was queued.
    bool Send(TQIVResolutionPort port);

    const TQIVResolutionView& view() const { return view_; }

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    TQIVResolutionView view_;
};

// The output's limits as one EDID group (the LED output's size range and pixel clock), with the
// frame rate held at `rate` within the output's rate range.
tag_QIVRangeEDID QIVOutputLimits(const tag_QIVRange& profile, std::int64_t rate);

}  // namespace kav::vp
