/*
 * Holds the page's state and turns edits into delayed single-value writes. SpinChanged puts a
 * value into the current device's working copy and starts its timer; Poll later takes one due
 * timer and Fire reads the value back from the working copy and passes it to QueueWrite. The lists
 * go to QueueWrite without a timer. LoadFromDevice works the other way, filling the view from the
 * profile and the working copy. Timers advance only through Poll, so a caller has to keep polling
 * after an edit.
 */
#include "config/videoproc/ui/effects/effects_presenter.h"

#include <algorithm>
#include <charconv>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/common/send_type.h"

namespace kav::vp {

// timers_ takes the clock from env_, which therefore has to stay declared before it.
TQIVEffectsPresenter::TQIVEffectsPresenter(TQIVEffectsEnvironment env)
    : env_(std::move(env)), timers_(env_.clock) {}

// Null when no device is current: with three records, indexes 0 to 2 are valid and -1 gives null.
// The index is loaded once, so the check and the access use the same number. Callers ask again
// each time, as the current device can change.
cfg::TQIV_para* TQIVEffectsPresenter::WorkingCopy() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return nullptr;
    return &env_.qiv.GetQIV_filepara(index);
}

TQIVValueEdit& TQIVEffectsPresenter::Edit(TQIVRepeatValue value) {
    return view_.edits.at(static_cast<std::size_t>(value));
}

// Compares the view with a copy taken at the start to report a change. Without a working copy,
// ranges and visibility still follow the profile while the values stay as they were.
bool TQIVEffectsPresenter::LoadFromDevice() {
    const TQIVEffectsView before = view_;
    const tag_QIVRange profile = env_.shared.Profile();
    const cfg::TQIV_para* record = WorkingCopy();
    const bool first = profile.QIV_Protocol == 0;
    const bool later = profile.QIV_Protocol >= 1 && profile.QIV_Protocol <= 3;
    for (const TQIVRepeatRow& row : QIVRepeatRows()) {
        TQIVValueEdit& edit = Edit(row.value);
        switch (row.value) {
            case TQIVRepeatValue::Sharpness:
                edit.visible = !first;
                break;
            case TQIVRepeatValue::Audio_Volume_H:
            case TQIVRepeatValue::Audio_Volume_L:
                edit.visible = !later;
                break;
            default:
                break;
        }
        const TQIVValueBounds bounds = QIVRepeatBounds(row, profile);
        edit.min = bounds.min;
        edit.max = bounds.max;
        // Not clamped here: a stored value outside the bounds is limited when it is shown and
        // again in Fire.
        if (record != nullptr) edit.value = edit.trackPosition = QIVRepeatStored(row, *record);
    }
    if (record != nullptr) {
        // A stored number past the list selects its last item, so 7 becomes 3.
        view_.colorTempType = std::min<int>(record->ColorTemp_Type, kQIVColorTempTypeItems.size() - 1);
        view_.audioStatus = record->Audio_Status ? 1 : 0;
    }
    // Red, green and blue can be edited only under the Custom preset.
    const bool custom = view_.colorTempType == static_cast<int>(TQIVColorTempType::Custom);
    for (TQIVRepeatValue v :
         {TQIVRepeatValue::ColorTemp_R, TQIVRepeatValue::ColorTemp_G, TQIVRepeatValue::ColorTemp_B})
        Edit(v).enabled = custom;
    return view_ != before;
}

void TQIVEffectsPresenter::SpinChanged(TQIVRepeatValue value, int typed) {
    timers_.Stop(value);
    TQIVValueEdit& edit = Edit(value);
    // Only the maximum is applied here, so 120 with a maximum of 100 becomes 100; Fire applies the
    // minimum.
    edit.value = std::min(typed, edit.max);
    edit.trackPosition = edit.value;
    if (cfg::TQIV_para* record = WorkingCopy()) QIVRepeatStore(QIVRepeatRowOf(value), *record, edit.value);
    timers_.Start(value, std::chrono::milliseconds(env_.shared.QIVRepeatTimerInterval.load()));
}

void TQIVEffectsPresenter::VGAEditExit(TQIVRepeatValue value, const std::string& text) {
    if (text == "-") return;
    int typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    // The whole text must be a number that fits an int: an empty text, "12a" and "+5" are all
    // dropped.
    if (error != std::errc{} || end != text.data() + text.size()) return;
    const cfg::TQIV_para* record = WorkingCopy();
    if (record != nullptr && QIVRepeatStored(QIVRepeatRowOf(value), *record) == typed) return;
    SpinChanged(value, typed);
}

// False when there is no current device or the protocol has no address for the value. An empty
// applyAll counts as off.
bool TQIVEffectsPresenter::QueueWrite(const TQIVParamColumns& columns, std::uint16_t value,
                                      const std::string& text) {
    const cfg::TQIV_para* record = WorkingCopy();
    const std::optional<std::uint8_t> address = QIVParamAddress(columns, env_.shared.Profile().QIV_Protocol);
    if (record == nullptr || !address) return false;
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, *address, value,
                                         QIVDeviceAddressOf(*record), env_.applyAll && env_.applyAll());
}

// The timer goes idle before the guards, so a firing that meets a busy link is not repeated by
// this class; the value stays in the working copy.
bool TQIVEffectsPresenter::Fire(TQIVRepeatValue value) {
    timers_.Stop(value);
    if (env_.dispatcher.LinkBusy()) return false;
    const TQIVRepeatRow& row = QIVRepeatRowOf(value);
    const cfg::TQIV_para* record = WorkingCopy();
    if (record == nullptr) return false;
    // The edit's bounds are the profile's; a pair the profile left inverted gives way to its maximum.
    const TQIVValueBounds bounds = QIVRepeatBounds(row, env_.shared.Profile());
    // std::clamp needs its lower bound not above the upper one, hence the std::min. With bounds 0
    // to 100 a stored 130 is sent as 100. A negative result wraps in the 16-bit cast below, -3 to
    // 65533.
    const int sent = std::clamp(QIVRepeatStored(row, *record), std::min(bounds.min, bounds.max), bounds.max);
    return QueueWrite(row.address, static_cast<std::uint16_t>(sent), QIVRequestText(row.text));
}

bool TQIVEffectsPresenter::Poll() {
    const std::optional<TQIVRepeatValue> due = timers_.TakeFirstDue();
    return due && Fire(*due);
}

void TQIVEffectsPresenter::ColorTempTypeChanged(int index) {
    // A list without a selection reports -1.
    if (index < 0 || index >= static_cast<int>(kQIVColorTempTypeItems.size())) return;
    view_.colorTempType = index;
    if (cfg::TQIV_para* record = WorkingCopy()) record->ColorTemp_Type = static_cast<std::uint16_t>(index);
    for (TQIVRepeatValue v :
         {TQIVRepeatValue::ColorTemp_R, TQIVRepeatValue::ColorTemp_G, TQIVRepeatValue::ColorTemp_B})
        Edit(v).enabled = index == static_cast<int>(TQIVColorTempType::Custom);
    if (env_.dispatcher.LinkBusy()) return;
    const std::string text = QIVRequestText("Set the color temperature type of the %s to ") +
                             Tr(kQIVColorTempTypeItems[static_cast<std::size_t>(index)]);
    QueueWrite(kQIVColorTempTypeAddress, static_cast<std::uint16_t>(index), text);
}

void TQIVEffectsPresenter::AudioStatusChanged(int index) {
    if (index < 0 || index >= static_cast<int>(kQIVAudioStatusItems.size())) return;
    // The guards come before any change, so a refused choice leaves both view and working copy
    // alone.
    if (env_.dispatcher.LinkBusy()) return;
    if (!QIVParamAddress(kQIVAudioStatusAddress, env_.shared.Profile().QIV_Protocol)) return;
    view_.audioStatus = index;
    if (cfg::TQIV_para* record = WorkingCopy()) record->Audio_Status = index != 0;
    QueueWrite(kQIVAudioStatusAddress, static_cast<std::uint16_t>(index),
               QIVRequestText(" the audio of the %s", kQIVAudioStatusItems[static_cast<std::size_t>(index)]));
}

}  // namespace kav::vp
