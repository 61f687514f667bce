#pragma once
// The state half of the console's LED-screen page: the splicing mode, equal or unequal splicing, the
// frame rate, the total size and the four output rectangles of the current device's working copy,
// kept within the connected model's limits, and "Send" (the LED-screen request of the worker) and
// "Cancel". No widgets: the page shows view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/canvas/image_windows.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "config/videoproc/ui/ledscreen/led_screen_edits.h"
#include "config/videoproc/ui/ledscreen/led_screen_enabling.h"
#include "config/videoproc/ui/splicing/splicing_layout.h"

namespace kav::vp {

// The page's edits: the total width and height, then W, H, X and Y of outputs 1 to 4.
inline constexpr int kLedEditCount = 18;
enum class TLedEditPart : std::uint8_t { W = 0, H = 1, X = 2, Y = 3 };
inline constexpr int kLedEditW = 0;
inline constexpr int kLedEditH = 1;
constexpr int LedOutputEdit(int output, TLedEditPart part) {
    return 2 + 4 * (output - 1) + static_cast<int>(part);
}

// The key that validates an edit like leaving it.
inline constexpr int kLedEnterKey = 13;

// The frame rates of cbb_LED_Freq.
inline constexpr std::array<std::uint16_t, 3> kLedFrequencies = {30, 50, 60};

struct TQIVLedScreenEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;         // the connected model's profile, the current device index
    pugi::xml_node classList;        // the device-profile catalog, for the splicing limits
    std::function<bool()> applyAll;  // the link page's "Apply to all device"; may be empty (off)
    std::function<bool()> enabled;   // the console lets the page work; may be empty (on)
    // Rebuilds the layout canvas on the record and draws its images again; may be empty.
    std::function<void(cfg::TQIV_para&)> showLayout;
    // Closes the settings pages (after the canvas was shown again); may be empty.
    std::function<void()> closePages;
};

struct TLedEditView {
    std::int64_t value = 0;
    std::int32_t max = 0;  // minimum 0
    std::int32_t step = 1;
    bool enabled = false;

    bool operator==(const TLedEditView&) const = default;
};

struct TQIVLedScreenView {
    bool available = false;  // a model of protocols 1-3 is shown: the page applies
    std::array<TLedEditView, kLedEditCount> edits{};
    std::vector<std::string> modeItems;  // cbb_Splic_mode: the modes the model offers, translated
    int modeIndex = -1;
    TSplicingRadio radio = TSplicingRadio::None;  // which of equal and unequal is checked
    std::uint16_t splicingPage = 0;               // 1-4: the picture of the mode; 0 none
    bool frequencyVisible = false;                // the model takes a frame rate
    int frequencyIndex = -1;                      // cbb_LED_Freq
    TLedScreenEnabled enabled;
};

class TQIVLedScreenPresenter {
  public:
    explicit TQIVLedScreenPresenter(TQIVLedScreenEnvironment env);

    // Shows the current device's working copy: the splicing limits of its mode and width loaded, the
    // mode chosen in the list, the edit ranges, the layout computed within the limits. Without
    // `force` nothing happens while the working copy and the enabling are what the page last showed.
    // True when it reloaded.
    bool LoadFromDevice(bool force = false);

    // The splicing-mode list (item index), the radio buttons and the frame-rate list.
    void SpliceModeChosen(int index);
    void EqualChosen();
    void UnequalChosen();
    void FrequencyChosen(int index);

    // An edit's value changed (while typing), the edit was left, a key was pressed in it.
    void EditChanged(int edit, std::int64_t value);
    void EditLeft(int edit);
    void EditKey(int edit, int key);

    // "Send": the busy guard, then the LED-screen request with the working copy. False when the link
    // is busy or nothing was queued.
    bool Send();
    // "Cancel": the canvas shown again from the working copy (edits are kept), the pages closed.
    void Cancel();

    const TQIVLedScreenView& view() const { return view_; }
    const tag_QIVRange& profile() const { return profile_; }

  private:
    cfg::TQIV_para* WorkingCopy() const;
    bool On() const;
    TLedScreenRules Rules(cfg::TQIV_para& rec);
    // LoadSplicingLimits for the record's model into the profile, which the tasks then see.
    void LoadLimits(const cfg::TQIV_para& rec, std::uint16_t mode, QIVSpliceDimension dimension,
                    std::int64_t value);
    void SetEditRanges(std::uint16_t mode);
    // The layout computed on the record and shown; the canvas rebuilt when `canvas`.
    void ComputeAndShow(cfg::TQIV_para& rec, bool canvas);
    void ShowEdits(const cfg::TQIV_para& rec);
    void Remember(const cfg::TQIV_para& rec);

    // User-interface thread.
    TQIVLedScreenEnvironment env_;
    TQIVLedScreenView view_;
    tag_QIVRange profile_;                   // the connected model's, with the loaded splicing node
    TLedScreenEdits edits_;                  // the values in the edits
    std::unique_ptr<cfg::TQIV_para> shown_;  // the working copy as the page last showed it
    bool shownOn_ = false;
};

}  // namespace kav::vp
