#pragma once
// The state half of the console's "Effect setting" page: the picture values (brightness, contrast,
// saturation, sharpness, dynamic contrast, colour temperature) and the audio (volume, treble, bass,
// on/off) of the current device, and the VGA start of its source page. An edit stores its value in
// the working copy at once and its repeat timer writes it to the device one interval after the last
// change; the two lists write at once. No widgets: the page shows view() after each call.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "config/videoproc/ui/effects/repeat_timers.h"
#include "config/videoproc/ui/effects/repeat_values.h"
#include "platform/win/clock.h"

namespace kav::vp {

// The colour temperature presets of cbb_Effect_ColorTemp_Type (item index = stored value).
enum class TQIVColorTempType : std::uint8_t { Custom = 0, Warm = 1, Nature = 2, Cool = 3 };
inline constexpr std::array<const char*, 4> kQIVColorTempTypeItems = {"Custom", "Warm", "Nature", "Cool"};
// The items of cbb_Effect_Audio_Status.
enum class TQIVAudioStatus : std::uint8_t { Close = 0, Open = 1 };
inline constexpr std::array<const char*, 2> kQIVAudioStatusItems = {"Close", "Open"};

// The single-value writes of the two lists, by protocol generation.
inline constexpr TQIVParamColumns kQIVColorTempTypeAddress{38, 10, 10};
inline constexpr TQIVParamColumns kQIVAudioStatusAddress{29, 89, 93};

struct TQIVEffectsEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;         // profile, current device index, repeat interval
    std::function<bool()> applyAll;  // the link page's "apply to all"; may be empty (off)
    win::Clock& clock;
};

// One spin edit (and its track bar, when it has one).
struct TQIVValueEdit {
    int value = 0;
    int min = 0;
    int max = 0;
    int trackPosition = 0;
    bool enabled = true;
    bool visible = true;  // the connected model has the value

    bool operator==(const TQIVValueEdit&) const = default;
};

struct TQIVEffectsView {
    std::array<TQIVValueEdit, kQIVRepeatValueCount> edits{};
    int colorTempType = 0;  // cbb_Effect_ColorTemp_Type item
    int audioStatus = 0;    // cbb_Effect_Audio_Status item

    bool operator==(const TQIVEffectsView&) const = default;
};

class TQIVEffectsPresenter {
  public:
    explicit TQIVEffectsPresenter(TQIVEffectsEnvironment env);

    // The console's refresh: which values the connected model has (no sharpness on protocol 0, no
    // treble and bass on protocols 1-3), the edits' ranges from the profile and their values from the
    // current device's working copy. Stops nothing and sends nothing. True when the view changed.
    bool LoadFromDevice();

    // A spin edit changed (a track bar's change sets its edit's value and so comes here too): the
    // timer stops, a value above the maximum is lowered to it, the track bar follows, the value is
    // stored and the timer starts again.
    void SpinChanged(TQIVRepeatValue value, int typed);
    void TrackChanged(TQIVRepeatValue value, int position) { SpinChanged(value, position); }
    // The VGA start edits act when left: not for "-" or an unchanged value.
    void VGAEditExit(TQIVRepeatValue value, const std::string& text);
    // The two lists (-1: nothing selected).
    void ColorTempTypeChanged(int index);
    void AudioStatusChanged(int index);

    // Runs the first timer that is due; true when it queued a write. One per call: the worker holds
    // one waiting request, so a second write queued at once would replace the first; a timer left
    // due fires at the next poll, through the busy guard like any other.
    bool Poll();
    // One timer firing: the busy guard, the address of the model's protocol, the stored value
    // brought into the edit's range, and the single-value write. True when queued.
    bool Fire(TQIVRepeatValue value);

    const TQIVEffectsView& view() const { return view_; }
    TQIVRepeatTimers& timers() { return timers_; }

  private:
    cfg::TQIV_para* WorkingCopy() const;
    TQIVValueEdit& Edit(TQIVRepeatValue value);
    bool QueueWrite(const TQIVParamColumns& columns, std::uint16_t value, const std::string& text);

    // User-interface thread.
    TQIVEffectsEnvironment env_;
    TQIVRepeatTimers timers_;
    TQIVEffectsView view_;
};

}  // namespace kav::vp
