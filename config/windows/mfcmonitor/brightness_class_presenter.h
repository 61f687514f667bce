#pragma once
// What the "Brightness class configuration" dialog does apart from its widgets: the 16 light
// thresholds (lux) at which the brightness classes 1 .. 16 begin, the default table, the clamping of
// a typed value, the rising-order check when an edit is left, and the curve's points.
#include <array>
#include <cstdint>
#include <string>

#include "config/model/common/records.h"

namespace kav::cfgwin {

inline constexpr int kBrightClassCount = 16;
inline constexpr int kBrightThresholdMin = 1;
inline constexpr int kBrightThresholdMax = 65535;
inline constexpr int kBrightChartMaxX = 45535;
inline constexpr std::array<int, kBrightClassCount> kDefaultBrightThresholds{
    10, 24, 60, 148, 280, 437, 550, 693, 873, 1100, 1793, 3336, 6207, 11551, 21495, 40000};

// The thresholds of a settings record, class 1 first.
std::array<int, kBrightClassCount> BrightThresholds(const cfg::tag_MfcConfig& settings);
void SetBrightThresholds(cfg::tag_MfcConfig& settings, const std::array<int, kBrightClassCount>& values);

class TBrightnessClassPresenter {
  public:
    // A copy of the whole settings record is edited.
    explicit TBrightnessClassPresenter(const cfg::tag_MfcConfig& settings);

    void FormShow();
    // "Default" (true) or "Custom" (false) chosen.
    void rdbtn_AutoAdjustClick(bool defaults);
    // Edit i (0-based) shows this text now; returns the text it is trimmed to.
    std::string rzspnedt_AutoLightChange(int i, const std::string& text);
    void rzspnedt_AutoLightEnter(int i);
    void rzspnedt_AutoLightExit(int i);
    // "Close": the edits go into the record.
    void btn_CancelClick();

    int Value(int i) const { return edits_.at(static_cast<std::size_t>(i)); }
    const std::array<int, kBrightClassCount>& Values() const { return edits_; }
    // Point i of the curve: x the threshold of class i + 1, y = i + 1.
    const std::array<int, kBrightClassCount>& PointsX() const { return points_; }
    bool EditsEnabled() const { return custom_; }
    bool Custom() const { return custom_; }
    const cfg::tag_MfcConfig& tagMfcConfig() const { return settings_; }

  private:
    void CheckOrder();

    // All owned by the UI thread.
    cfg::tag_MfcConfig settings_;
    std::array<int, kBrightClassCount> edits_{};
    std::array<int, kBrightClassCount> points_{};
    bool custom_ = true;
    bool FIsUpdating = false;
};

}  // namespace kav::cfgwin
