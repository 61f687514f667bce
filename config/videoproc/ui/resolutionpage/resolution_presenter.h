#pragma once
// The state half of the output and input resolution groups of generation-0 models: the LED screen's
// size and rate and the output resolution (automatic system matching, or the user's preset or custom
// size and rate) on the LED-screen page, and the input resolutions the DVI and HDMI inputs announce
// on the EDID page. Leaving an edit corrects the group's width, height and rate together so that they
// fit the pixel clock and stores them into the working copy of the device shown; the mode buttons
// write the mode at once; "Send" writes the group through the parameter setup of generation 0. No
// widgets: the pages show view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/limits/edid_limits.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// The page's groups; the numbers index TQIVResolutionView::groups.
enum class TQIVResolutionPort : std::uint8_t { Output = 0, DviInput = 1, HdmiInput = 2, LedScreen = 3 };
inline constexpr std::size_t kQIVResolutionPortCount = 4;

// The three edits of a group.
enum class TQIVResolutionEdit : std::uint8_t { Width, Height, Rate };

struct TQIVResolutionGroup {
    std::vector<std::string> presets;  // "Custom", then the model's presets; none: no preset list
    int preset = -1;                   // the item of the stored order; -1 when the list lacks it
    int width = 0;
    int height = 0;
    int rate = 0;
    std::array<int, 3> minima{};  // of the width, height and rate edits
    std::array<int, 3> maxima{};
    bool customEditable = false;  // the three edits take input ("Custom" chosen; the LED screen always)
    bool enabled = false;         // the group's list and "Send"

    bool operator==(const TQIVResolutionGroup&) const = default;
};

struct TQIVResolutionView {
    bool shown = false;     // a generation-0 model: the groups show (other models have other panels)
    bool userMode = false;  // "User manual settings" (else "Auto system match")
    std::array<TQIVResolutionGroup, kQIVResolutionPortCount> groups{};
    bool enabled = false;  // a generation-0 device shown and free: the mode buttons and the LED group

    bool operator==(const TQIVResolutionView&) const = default;
};

class TQIVResolutionPresenter {
  public:
    explicit TQIVResolutionPresenter(TQIVPageEnvironment env);

    // The lists from the profile and the values from the working copy of the device shown. Sends
    // nothing. True when the view changed.
    bool Load();

    // "Auto system match" (false) or "User manual settings" (true): the mode is written at once.
    // False when nothing was queued (the mode is already so, the page is off or the link busy).
    bool ChooseOutputMode(bool user);
    // A preset list: the order is stored. The output asks before a non-standard row ("Custom" or a
    // row past the model's standard ones) and keeps the stored order when the answer is not OK.
    void ChoosePreset(TQIVResolutionPort port, int index);
    // An edit left (or Enter): the group's three values are corrected and stored.
    void EditLeft(TQIVResolutionPort port, TQIVResolutionEdit edit, int value);
    // "Send" of a group: the parameter setup of that group for the device shown. A custom output or
    // input beyond the pixel clock is refused with a warning. False when nothing was queued.
    bool Send(TQIVResolutionPort port);

    const TQIVResolutionView& view() const { return view_; }

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    TQIVResolutionView view_;
};

// The largest LED width, height and rate the output resolution of `shown` allows: the maxima of the
// LED, image-window and crop edits of generation-0 models. Automatic output mode gives the model's LED
// maxima; user mode the chosen preset, or the custom output corrected into the pixel clock. None when
// the record names no output to go by (order 0, a custom output with a zero value): the bounds in
// force stay.
struct TQIVLedMaxima {
    std::uint32_t width = 0, height = 0, rate = 0;
    bool operator==(const TQIVLedMaxima&) const = default;
};
std::optional<TQIVLedMaxima> QIVLedMaximaOf(const tag_QIVRange& profile, const cfg::TQIV_para& shown);

}  // namespace kav::vp
