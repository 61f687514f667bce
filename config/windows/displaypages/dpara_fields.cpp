/*
 * Builds the field tables of the three display-parameter pages. Small factories turn a member
 * pointer into a TDparaField whose functions read and write whatever parameters they are handed,
 * so a table holds no values of its own. The Add... helpers append the groups that several pages
 * share, and the three public functions put the tables together, the Silan one starting from the
 * high-refresh one. Setters store without checking: a caller has to test the value against the
 * field's range first. Some ranges depend on other members, so they have to be asked for again
 * after an edit.
 */
#include "config/windows/displaypages/dpara_fields.h"

#include <algorithm>
#include <limits>
#include <string>

#include "config/model/common/shared_tables.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/screen/display_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

using D = cfg::TRxc_DPARA;
using Range = std::pair<std::int64_t, std::int64_t>;

// The frequency byte carries each part in four bits.
constexpr std::int64_t kFreqPartMax = 15;
// The gamma byte keeps its two top bits for the gamma mode and quality.
constexpr std::int64_t kGammaMax = 63;
constexpr std::int64_t kWhiteBalanceMax = 100;
// Only the low byte of these high-refresh settings reaches the cards.
constexpr std::int64_t kLowByteMax = 255;

// The base of the other member-pointer factories, which change parts of its result. The setter
// narrows to the member's type, so the range has to be checked before it: 300 written into an
// 8-bit member would be kept as 44.
template <class T>
TDparaField Number(const char* key, const char* caption, T D::*member, std::int64_t lo, std::int64_t hi) {
    // The four nulls stand for range, get, set and text, in the order the struct declares them;
    // text stays null for a number.
    TDparaField f{key, caption, TFieldKind::Number, {}, nullptr, nullptr, nullptr, nullptr};
    f.range = [lo, hi](const D&) { return Range{lo, hi}; };
    f.get = [member](const D& d) { return static_cast<std::int64_t>(d.*member); };
    f.set = [member](D& d, std::int64_t v) { d.*member = static_cast<T>(v); };
    return f;
}

// A number over its member's whole type.
template <class T>
TDparaField Number(const char* key, const char* caption, T D::*member) {
    // The limits follow the member's type, so widening the member also widens what the page
    // accepts: a std::uint8_t gives 0 to 255.
    return Number(key, caption, member, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

// The range runs from the smallest to the largest choice value and does not exclude gaps: choices
// 1, 2 and 8 would give 1 to 8, with 5 inside the range though no choice has it.
template <class T>
TDparaField Choice(const char* key, const char* caption, T D::*member, std::vector<TFieldChoice> choices) {
    // Both limits start at the opposite extreme so that the first choice replaces them. An empty
    // list would leave lo above hi, a range that holds no value.
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    for (const TFieldChoice& c : choices) {
        lo = std::min(lo, c.value);
        hi = std::max(hi, c.value);
    }
    TDparaField f = Number(key, caption, member, lo, hi);
    f.kind = TFieldKind::Choice;
    // Moved only now, since the loop above still had to read the values.
    f.choices = std::move(choices);
    return f;
}

// A value the page shows and does not edit.
template <class T>
TDparaField Shown(const char* key, const char* caption, T D::*member) {
    // Keeps the range and getter of a number, so the raw value can still be read; only the setter
    // is dropped, as for every Text field.
    TDparaField f = Number(key, caption, member);
    f.kind = TFieldKind::Text;
    f.set = nullptr;
    f.text = [member](const D& d) { return std::to_string(d.*member); };
    return f;
}

// A bool member stored through the number setter, where the cast turns 0 into false and 1 into
// true; the getter gives the same 0 or 1 back.
TDparaField Flag(const char* key, const char* caption, bool D::*member) {
    TDparaField f = Number(key, caption, member, 0, 1);
    f.kind = TFieldKind::Flag;
    return f;
}

// Freq_L or Freq_H; the divider Freq follows their sum.
TDparaField FreqPart(const char* key, const char* caption, std::uint8_t D::*part, std::uint8_t D::*low,
                     std::uint8_t D::*high, std::uint8_t D::*freq) {
    // The member in `part` is also passed as `low` or `high`; the sum below relies on that to see
    // the new value.
    TDparaField f = Number(key, caption, part, 0, kFreqPartMax);
    // The part is written before the sum is taken, otherwise the divider would lag one edit
    // behind. With Freq_L at 3, setting Freq_H to 4 makes Freq 7; two parts at their maximum give
    // 30, which fits the byte.
    f.set = [=](D& d, std::int64_t v) {
        d.*part = static_cast<std::uint8_t>(v);
        d.*freq = static_cast<std::uint8_t>(d.*low + d.*high);
    };
    return f;
}

// The value stored is the option's bit count, not its place in the table, so reordering the
// options does not change what a saved number means.
std::vector<TFieldChoice> GrayScaleChoices() {
    std::vector<TFieldChoice> choices;
    for (const cfg::GrayScaleOption& o : cfg::GrayScaleOptions)
        choices.push_back({std::string(o.Text), o.Bits});
    return choices;
}

// As with the gray scales, the option carries its own value and the position in the table does not
// matter.
std::vector<TFieldChoice> NoSignalChoices() {
    std::vector<TFieldChoice> choices;
    for (const cfg::NoSignalOption& o : cfg::NoSignalOptions)
        choices.push_back({std::string(o.Text), o.Value});
    return choices;
}

// These members have no high-refresh counterpart here: the normal and high-refresh tables edit the
// same ones, so a change on one page is what the other reads from the same parameters.
void AddGammaAndWhiteBalance(TDparaFields& fields) {
    fields.push_back(Choice("Gamma_Type", "Gamma type", &D::Gamma_Type,
                            {{"Normal", cfg::GammaType_Normal}, {"Advanced", cfg::GammaType_Advanced}}));
    fields.push_back(Choice("Gamma_Ad_Type", "Advanced gamma", &D::Gamma_Ad_Type,
                            {{"Custom", cfg::GammaAd_Custom},
                             {"Preset A", cfg::GammaAd_PresetA},
                             {"Preset B", cfg::GammaAd_PresetB},
                             {"Preset C", cfg::GammaAd_PresetC},
                             {"Preset D", cfg::GammaAd_PresetD}}));
    fields.push_back(Choice("Gamma_Mode", "Gamma mode", &D::Gamma_Mode,
                            {{"Reduction", cfg::Gamma_Reduction}, {"Balanced", cfg::Gamma_Balanced}}));
    fields.push_back(Choice("Gamma_Quality", "Gamma quality", &D::Gamma_Quality,
                            {{"Soft", cfg::Quality_Soft}, {"Enhanced", cfg::Quality_Enhanced}}));
    // The cards keep one gamma value, red's: their green and blue tables are the red table scaled by
    // the white balance. One value is offered, and the green and blue members follow it so that the
    // configuration holds what the cards hold.
    TDparaField gamma = Number("GAMMA_R", "Gamma (x10)", &D::GAMMA_R, 0, kGammaMax);
    // Replaces the setter that would write red alone; the getter still reads red. Entering 28, a
    // gamma of 2.8, stores 28 in all three members.
    gamma.set = [](D& d, std::int64_t v) {
        d.GAMMA_R = d.GAMMA_G = d.GAMMA_B = static_cast<decltype(D::GAMMA_R)>(v);
    };
    fields.push_back(std::move(gamma));
    fields.push_back(
        Number("WhiteBlance_R", "White balance red (%)", &D::WhiteBlance_R, 0, kWhiteBalanceMax));
    fields.push_back(
        Number("WhiteBlance_G", "White balance green (%)", &D::WhiteBlance_G, 0, kWhiteBalanceMax));
    fields.push_back(
        Number("WhiteBlance_B", "White balance blue (%)", &D::WhiteBlance_B, 0, kWhiteBalanceMax));
}

// The cards keep a blanking of at least this, an afterglow end below the blanking and a wrap time
// below the afterglow end (none without an afterglow end): what lies outside comes back clamped.
constexpr std::int64_t kBlankingMin = 5;

// Added for every page, also for the high-refresh one that has no afterglow rows; there the wrap
// time is still limited by the AfterglowEnd the parameters hold.
void AddBlanking(TDparaFields& fields) {
    fields.push_back(Number("Blanking", "Blanking", &D::Blanking, kBlankingMin,
                            std::numeric_limits<std::uint16_t>::max()));
    TDparaField wrap = Number("WrapTime", "Wrap time", &D::WrapTime);
    // Worked out from the parameters at each call. An AfterglowEnd of 20 allows 0 to 19, an end of
    // 0 gives -1 and is clamped to the single value 0, and the upper clamp keeps the limit at 255
    // for larger ends.
    wrap.range = [](const D& d) {
        return Range{0, std::clamp<std::int64_t>(std::int64_t{d.AfterglowEnd} - 1, 0,
                                                 std::numeric_limits<std::uint8_t>::max())};
    };
    fields.push_back(std::move(wrap));
}

// Left out of the plain high-refresh table, so the normal and the Silan table each add it
// themselves.
void AddAfterglow(TDparaFields& fields) {
    fields.push_back(Flag("EnableAfterglow", win::N_("Afterglow removal"), &D::EnableAfterglow));
    fields.push_back(
        Choice("AfterglowPolarity", "Afterglow polarity", &D::AfterglowPolarity, {{"Low", 0}, {"High", 1}}));
    fields.push_back(Number("AfterglowStart", "Afterglow start", &D::AfterglowStart));
    TDparaField end = Number("AfterglowEnd", "Afterglow end", &D::AfterglowEnd);
    // The limit moves with Blanking: at the smallest blanking of 5 the end may be 0 to 4. A
    // blanking of 0 in the parameters leaves just 0, not a negative limit.
    end.range = [](const D& d) { return Range{0, std::max<std::int64_t>(std::int64_t{d.Blanking} - 1, 0)}; };
    fields.push_back(std::move(end));
}

// The screen's mode-17 register model; null for another model or none.
cfg::TPWM_Mode17Class* Mode17(const D& d) {
    // A dynamic_cast of a null pointer gives null, so one test by the caller covers both cases.
    // The parameters keep ownership, and the model can be changed even through const parameters.
    return dynamic_cast<cfg::TPWM_Mode17Class*>(d.Pwm_HR.get());
}

// A value of the mode-17 model shown, not edited.
TDparaField Mode17Text(const char* key, const char* caption,
                       std::function<std::string(const cfg::TPWM_Mode17Class&)> text) {
    TDparaField f{key, caption, TFieldKind::Text, {}, nullptr, nullptr, nullptr, nullptr};
    // Range and getter return fixed zeros so that code walking a table can call them on this field
    // too; the real content comes from text, which is empty without a mode-17 model.
    f.range = [](const D&) { return Range{0, 0}; };
    f.get = [](const D&) { return std::int64_t{0}; };
    f.text = [text = std::move(text)](const D& d) {
        const cfg::TPWM_Mode17Class* model = Mode17(d);
        return model != nullptr ? text(*model) : std::string();
    };
    return f;
}

// How the Silan gamma tables are made: 0 and 1 are modes of their own, every other value makes them
// the same way (shown and set as 2).
constexpr std::int64_t kSilanGammaOther = 2;

// Written out by hand because GammaMode belongs to the register model and not to the display
// parameters, so the member-pointer factories cannot reach it.
void AddSilanModel(TDparaFields& fields) {
    TDparaField gamma{"Pwm_HR.GammaMode",
                      win::N_("Gamma table mode"),
                      TFieldKind::Choice,
                      {{win::N_("Start and step"), 0},
                       {win::N_("Double start and step"), 1},
                       {win::N_("Chip curve"), kSilanGammaOther}},
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr};
    gamma.range = [](const D&) { return Range{0, kSilanGammaOther}; };
    // A stored mode of 7 is reported as 2, which matches the last choice. Without a mode-17 model
    // the first choice is reported.
    gamma.get = [](const D& d) {
        const cfg::TPWM_Mode17Class* model = Mode17(d);
        return model != nullptr ? std::min<std::int64_t>(model->GammaMode, kSilanGammaOther) : 0;
    };
    // Does nothing when the parameters hold no mode-17 model. Choosing the last entry stores
    // exactly 2, whatever higher value was there before.
    gamma.set = [](D& d, std::int64_t v) {
        if (cfg::TPWM_Mode17Class* model = Mode17(d)) model->GammaMode = static_cast<std::uint32_t>(v);
    };
    fields.push_back(std::move(gamma));
    fields.push_back(Mode17Text("Pwm_HR.SilanFile", "Silan parameter file",
                                [](const cfg::TPWM_Mode17Class& m) { return m.SilanFile; }));
    fields.push_back(Mode17Text("Pwm_HR.DefaultSilanFile", "Factory parameter file",
                                [](const cfg::TPWM_Mode17Class& m) { return m.DefaultSilanFile; }));
    // The two codes are shown as decimal digits.
    fields.push_back(Mode17Text("Pwm_HR.FactoryChipID", "Chip code", [](const cfg::TPWM_Mode17Class& m) {
        return std::to_string(m.FactoryChipID);
    }));
    fields.push_back(
        Mode17Text("Pwm_HR.FactoryDecode", "Row decoder code",
                   [](const cfg::TPWM_Mode17Class& m) { return std::to_string(m.FactoryDecode); }));
}

}  // namespace

// Uses the members without the _HR suffix, so the timing set here is kept apart from the
// high-refresh timing.
TDparaFields NormalDparaFields() {
    TDparaFields f;
    std::vector<TFieldChoice> modes;
    // The index is both the caption's place and the stored value, so the captions have to stand in
    // the order of the mode values. Display_Text itself is included; a mode added after it would
    // not be offered until this bound is moved.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(cfg::Display_Text); ++i)
        modes.push_back({std::string(cfg::DisplayModeCaptions[i]), static_cast<std::int64_t>(i)});
    f.push_back(Choice("Display_Mode", "Display mode", &D::Display_Mode, std::move(modes)));
    f.push_back(Choice("Gray_Scale", "Gray scale", &D::Gray_Scale, GrayScaleChoices()));
    f.push_back(Number("H_Forward", "H forward", &D::H_Forward));
    f.push_back(Number("H_En", "H enable", &D::H_En));
    f.push_back(Number("H_Back", "H back", &D::H_Back));
    // Both rows pass the low and high members in the same order; only the first member, the one
    // being edited, differs.
    f.push_back(FreqPart("Freq_L", "Shift clock low", &D::Freq_L, &D::Freq_L, &D::Freq_H, &D::Freq));
    f.push_back(FreqPart("Freq_H", "Shift clock high", &D::Freq_H, &D::Freq_L, &D::Freq_H, &D::Freq));
    f.push_back(Number("Clk_Phase", "Clock phase", &D::Clk_Phase));
    f.push_back(Number("OE_Forward", "OE forward", &D::OE_Forward));
    TDparaField oeMin = Number("OE_Min", "Minimum OE width", &D::OE_Min);
    // Replaces the type-wide range by the bounds the parameters carry themselves, read at each
    // call so that new bounds take effect without rebuilding the table.
    oeMin.range = [](const D& d) { return Range{d.OE_Min_Min, d.OE_Min_Max}; };
    f.push_back(std::move(oeMin));
    f.push_back(Number("OE_Back", "OE back", &D::OE_Back));
    f.push_back(Flag("OE_Min_Auto", win::N_("Minimum OE automatic"), &D::OE_Min_Auto));
    f.push_back(Choice("OE_Min_Mode", "Minimum OE mode", &D::OE_Min_Mode,
                       {{"Recommended", cfg::OEMin_Recommended},
                        {"Refresh first", cfg::OEMin_Refresh},
                        {"Brightness first", cfg::OEMin_Brightness}}));
    f.push_back(Choice("NoSignal", "No signal", &D::NoSignal, NoSignalChoices()));
    f.push_back(Number("DataGroup", "Data group", &D::DataGroup));
    AddGammaAndWhiteBalance(f);
    AddBlanking(f);
    AddAfterglow(f);
    return f;
}

// Timing, clock and OE come from the _HR members, while gamma, white balance, blanking and wrap
// time are the members the normal table edits too.
TDparaFields HighRefreshDparaFields() {
    TDparaFields f;
    f.push_back(Choice("Display_Mode_HR", "Display mode", &D::Display_Mode_HR,
                       {{"Refresh rate first", cfg::Display_RefreshRate_HR},
                        {"Brightness first", cfg::Display_Brightness_HR},
                        {"Gray scale first", cfg::Display_Gray_HR},
                        {"Balanced", cfg::Display_Balance_HR},
                        {"PWM", cfg::Display_PWM_HR}}));
    f.push_back(Choice("Gray_Scale_HR", "Gray scale", &D::Gray_Scale_HR, GrayScaleChoices()));
    f.push_back(Choice(
        "BrightMode_HR", "Brightness mode", &D::BrightMode_HR,
        {{"Low", cfg::BrightMode_Low}, {"Normal", cfg::BrightMode_Normal}, {"High", cfg::BrightMode_High}}));
    // Limited to the low byte although the member may be wider: 300 would reach the cards as 44.
    f.push_back(
        Number("User_Freq_Factor_HR", "Refresh rate factor", &D::User_Freq_Factor_HR, 0, kLowByteMax));
    f.push_back(Number("Scan_Rate_HR", "Scan rate", &D::Scan_Rate_HR, 0, kLowByteMax));
    // Computed from the gray table when the cards are sent: shown, not edited.
    f.push_back(Shown("Scan_Num_HR", "Scan number", &D::Scan_Num_HR));
    f.push_back(Shown("Scene_Time_HR", "Scene time", &D::Scene_Time_HR));
    f.push_back(Number("H_Forward_HR", "H forward", &D::H_Forward_HR));
    f.push_back(Number("H_En_HR", "H enable", &D::H_En_HR));
    f.push_back(Number("H_Back_HR", "H back", &D::H_Back_HR));
    f.push_back(
        FreqPart("Freq_L_HR", "Shift clock low", &D::Freq_L_HR, &D::Freq_L_HR, &D::Freq_H_HR, &D::Freq_HR));
    f.push_back(
        FreqPart("Freq_H_HR", "Shift clock high", &D::Freq_H_HR, &D::Freq_L_HR, &D::Freq_H_HR, &D::Freq_HR));
    f.push_back(Number("Clk_Phase_HR", "Clock phase", &D::Clk_Phase_HR));
    f.push_back(Number("OE_Forward_HR", "OE forward", &D::OE_Forward_HR));
    // Takes the whole range of its type, unlike OE_Min of the normal mode, which has bounds in the
    // parameters.
    f.push_back(Number("OE_Min_HR", "Minimum OE width", &D::OE_Min_HR));
    f.push_back(Number("OE_Back_HR", "OE back", &D::OE_Back_HR));
    f.push_back(Flag("RSTable_Enabled_HR", win::N_("Row scan table"), &D::RSTable_Enabled_HR));
    f.push_back(Choice("NoSignal_HR", "No signal", &D::NoSignal_HR, NoSignalChoices()));
    AddGammaAndWhiteBalance(f);
    AddBlanking(f);
    return f;
}

// The added groups bring keys the high-refresh table does not have, so each key stays unique. A
// field added to the high-refresh table appears here as well and must not repeat one of theirs.
TDparaFields SilanDparaFields() {
    TDparaFields f = HighRefreshDparaFields();
    AddAfterglow(f);
    AddSilanModel(f);
    return f;
}

}  // namespace kav::cfgwin
