/*
 * Keeps the thresholds being edited apart from the settings record and decides when they are
 * valid. FormShow loads the record into the edits, typing changes the edits, and the order check
 * either passes them on to the curve's points or takes the record's values back. FIsUpdating holds
 * off that check while an edit has the focus. The record itself changes only in btn_CancelClick.
 */
#include "config/windows/mfcmonitor/brightness_class_presenter.h"

#include <algorithm>

#include "config/model/common/text_convert.h"

namespace kav::cfgwin {
namespace {

// The thresholds in field order.
std::array<uint16_t*, kBrightClassCount> Fields(cfg::tag_MfcConfig& s) {
    // Both reading and writing go through this order, so position i means the same field in either
    // direction.
    return {&s.BRI_Value0,  &s.BRI_Value1,  &s.BRI_Value2,  &s.BRI_Value3, &s.BRI_Value4,  &s.BRI_Value5,
            &s.BRI_Value6,  &s.BRI_Value7,  &s.BRI_Value8,  &s.BRI_Value9, &s.BRI_Value10, &s.BRI_Value11,
            &s.BRI_Value12, &s.BRI_Value13, &s.BRI_Value14, &s.BRI_Value15};
}

}  // namespace

std::array<int, kBrightClassCount> BrightThresholds(const cfg::tag_MfcConfig& settings) {
    // Fields needs a record it can change, so the const input is copied; the pointers are used
    // only while the copy lives.
    cfg::tag_MfcConfig copy = settings;
    std::array<int, kBrightClassCount> values{};
    const auto fields = Fields(copy);
    for (int i = 0; i < kBrightClassCount; ++i)
        values[static_cast<std::size_t>(i)] = *fields[static_cast<std::size_t>(i)];
    return values;
}

void SetBrightThresholds(cfg::tag_MfcConfig& settings, const std::array<int, kBrightClassCount>& values) {
    const auto fields = Fields(settings);
    // Clamping comes before the narrowing cast, which would otherwise wrap: -1 is stored as 0, not
    // as 65535.
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = static_cast<uint16_t>(std::clamp(values[i], 0, kBrightThresholdMax));
}

TBrightnessClassPresenter::TBrightnessClassPresenter(const cfg::tag_MfcConfig& settings)
    : settings_(settings) {}

void TBrightnessClassPresenter::FormShow() {
    FIsUpdating = true;
    edits_ = BrightThresholds(settings_);
    points_ = edits_;
    // The edits now hold the record's values: the choices and edits act from here on.
    FIsUpdating = false;
}

void TBrightnessClassPresenter::rdbtn_AutoAdjustClick(bool defaults) {
    if (FIsUpdating) return;
    FIsUpdating = true;
    // Going back to custom loads nothing, so the default values stay as the starting point for
    // further edits.
    if (defaults) edits_ = kDefaultBrightThresholds;
    points_ = edits_;
    custom_ = !defaults;
    FIsUpdating = false;
}

std::string TBrightnessClassPresenter::rzspnedt_AutoLightChange(int i, const std::string& text) {
    const auto trimmed = cfg::TrimBlanks(text);
    // An emptied field counts as the minimum, so there is always a number to show.
    int64_t value = trimmed.empty() ? kBrightThresholdMin : cfg::DigitsToInt(trimmed);
    // A typed value far past the range saturates instead of wrapping.
    if (trimmed.size() > 6) value = kBrightThresholdMax;
    value = std::clamp<int64_t>(value, kBrightThresholdMin, kBrightThresholdMax);
    edits_.at(static_cast<std::size_t>(i)) = static_cast<int>(value);
    // Half-typed numbers would break the order: on the way to 1200 the field holds 1, then 12. The
    // check therefore waits for rzspnedt_AutoLightExit.
    if (!FIsUpdating) CheckOrder();
    // Read again after the check, which may have replaced the value just stored.
    return std::to_string(edits_.at(static_cast<std::size_t>(i)));
}

void TBrightnessClassPresenter::rzspnedt_AutoLightEnter(int) {
    FIsUpdating = true;
}

void TBrightnessClassPresenter::rzspnedt_AutoLightExit(int) {
    FIsUpdating = false;
    CheckOrder();
}

void TBrightnessClassPresenter::CheckOrder() {
    // The thresholds must rise strictly, so equal neighbours fail too: 10, 20, 20 is refused at
    // the second pair.
    if (std::adjacent_find(edits_.begin(), edits_.end(), [](int a, int b) { return a >= b; }) ==
        edits_.end()) {
        points_ = edits_;
        return;
    }
    // Falls back to the whole record, not just the offending field, so other changes made since
    // FormShow are dropped as well.
    edits_ = BrightThresholds(settings_);
}

// Despite its name this keeps the edits: it writes them into the record that the dialog's caller
// then copies.
void TBrightnessClassPresenter::btn_CancelClick() {
    SetBrightThresholds(settings_, edits_);
}

}  // namespace kav::cfgwin
