// The clock element's project object: a common head, then the keys of the current display mode.
#include "player/model/clock/datetime_element.h"
#include "player/model/core/project_json.h"

namespace kav::model {
namespace {

void WriteFont(JsonObjectWriter& w, const std::string& prefix, const ElementFont& font) {
    w.Int(prefix + "_Color", font.color)
        .Text(prefix + "_Name", font.name)
        .Int(prefix + "_Size", font.size)
        .Truth(prefix + "_Bold", font.bold)
        .Truth(prefix + "_Italic", font.italic)
        .Truth(prefix + "_Underline", font.underline);
}

void ReadFont(const Json& json, const std::string& prefix, ElementFont& font) {
    font.color = ReadInt(json, prefix + "_Color");
    font.name = ReadText(json, prefix + "_Name");
    font.size = ReadInt(json, prefix + "_Size");
    font.bold = ReadTruth(json, prefix + "_Bold");
    font.italic = ReadTruth(json, prefix + "_Italic");
    font.underline = ReadTruth(json, prefix + "_Underline");
}

}  // namespace

std::string TMDateTimeN::ObjectText(bool compare) const {
    if (FDisplayMode < 0 || FDisplayMode > 2) return {};
    JsonObjectWriter w;
    // The compare form keeps the parent id in the text modes.
    const bool keepParent = compare && FDisplayMode != 0;
    w.Text("Element_uniquid", compare ? std::string() : Uniqulid())
        .Text("Element_Parent_Uniqulid", compare && !keepParent ? std::string() : Parentuniqulid())
        .Text("Element_Name", compare ? std::string() : FileName())
        .Int("Element_Style", FDisplayMode);
    WriteBackgroundBlock(w, FBackground);
    w.Int("Element_OffsetMode", FOffsetMode)
        .Int("Element_HourOffset", FHourOffset)
        .Int("Element_MinuteOffset", FMinuteOffset);
    switch (FDisplayMode) {
        case 0:
            w.Text("Element_ClockConstTxt", FClockConstTxt)
                .Truth("Element_BShowConst", FBShowConst)
                .Truth("Element_BShowDate", FBShowDate)
                .Truth("Element_BShowWeek", FBShowWeek)
                .Truth("Element_BAutoReset", FAutoReset)
                .Truth("Element_BAutoClockHand", FautoClockhand)
                .Int("Element_ConstLabelX", FConstLabelX)
                .Int("Element_ConstLabelY", FConstLabelY)
                .Int("Element_DateLabelX", FDateLabelX)
                .Int("Element_DateLabelY", FDateLabelY)
                .Int("Element_WeekLabelX", FWeekLabelX)
                .Int("Element_WeekLabelY", FWeekLabelY);
            WriteFont(w, "Element_ConstFont", FConstFont);
            WriteFont(w, "Element_DateFont", FDateFont);
            WriteFont(w, "Element_WeekFont", FWeekFont);
            WriteFont(w, "Element_ClockFont", FClockFont);
            w.Int("Element_CenterStyle", FCenterStyle)
                .Int("Element_CenterSize", FCenterSize)
                .Int("Element_CenterColor", FCenterColor)
                .Int("Element_Mhrdotstyle", Fmhrdotstyle)
                .Int("Element_Mhrdotsize", Fmhrdotsize)
                .Int("Element_Mhrdotcolor", Fmhrdotcolor)
                .Int("Element_Hrdotstyle", Fhrdotstyle)
                .Int("Element_Hrdotsize", Fhrdotsize)
                .Int("Element_Hrdotcolor", Fhrdotcolor)
                .Int("Element_Mindotstyle", Fmindotstyle)
                .Int("Element_Mindotsize", Fmindotsize)
                .Int("Element_Mindotcolor", Fmindotcolor)
                .Int("Element_HandStyle", FHandStyle)
                .Int("Element_HourHandWidth", FHourHandWidth)
                .Int("Element_HourHandColor", FHourHandColor)
                .Int("Element_MinuteHandWidth", FMinuteHandWidth)
                .Int("Element_MinuteHandColor", FMinuteHandColor)
                .Int("Element_SecondhandWidth", FSecondhandWidth)
                .Int("Element_Secondhandcolor", FSecondHandColor);
            break;
        case 1:
            w.Int("Element_LunarAlign", FLunarAlign)
                .Text("Element_LunarTxt", FLunarTxt)
                .Int("Element_LunarTxtColor", FLunarTxtColor)
                .Int("Element_LunarYearColor", FLunarYearColor)
                .Int("Element_LunarMonthColor", FLunarMonthColor)
                .Int("Element_LunarSolarColor", FLunarSolarColor)
                .Truth("Element_LunarSingal", FLunarSingal)
                .Truth("Element_LunarShowTxt", FLunarShowTxt)
                .Truth("Element_LunarShowYear", FLunarShowYear)
                .Truth("Element_LunarShowMonth", FLunarShowMonth)
                .Truth("Element_LunarShowSolar", FLunarShowSolar);
            WriteFont(w, "Element_Font", FLunarFont);
            break;
        default:
            w.Text("Element_TimeTxt", FTimeTxt)
                .Int("Element_TimeAlign", FTimeAlign)
                .Int("Element_ConstTxtColor", FConstTxtColor)
                .Int("Element_YMDStyle", FYMDStyle)
                .Int("Element_WeekStyle", FWeekStyle)
                .Int("Element_HNSStyle", FHNSStyle)
                .Int("Element_YMDColor", FYMDColor)
                .Int("Element_WeekColor", FWeekColor)
                .Int("Element_HNSColor", FHNSColor)
                .Truth("Element_TimeSingal", FTimeSingal)
                .Truth("Element_ShowConstTxt", FShowConstTxt)
                .Truth("Element_ShowYMD", FShowYMD)
                .Truth("Element_ShowWEEK", FShowWeek)
                .Truth("Element_ShowHNS", FShowHNS);
            WriteFont(w, "Element_Font", FTimeFont);
            break;
    }
    return w.Finish();
}

void TMDateTimeN::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMDateTimeN::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMDateTimeN::ReadElement(const Json& json) {
    TElement::ReadElement(json);
    ReadIdentityBlock(json, *this);
    FDisplayMode = ReadInt(json, "Element_Style");
    ReadBackgroundBlock(json, FBackground);
    FOffsetMode = ReadInt(json, "Element_OffsetMode");
    FHourOffset = ReadInt(json, "Element_HourOffset");
    FMinuteOffset = ReadInt(json, "Element_MinuteOffset");
    switch (FDisplayMode) {
        case 0:
            FClockConstTxt = ReadText(json, "Element_ClockConstTxt");
            FBShowConst = ReadTruth(json, "Element_BShowConst");
            FBShowDate = ReadTruth(json, "Element_BShowDate");
            FBShowWeek = ReadTruth(json, "Element_BShowWeek");
            FAutoReset = ReadTruth(json, "Element_BAutoReset");
            FautoClockhand = ReadTruth(json, "Element_BAutoClockHand");
            FConstLabelX = ReadInt(json, "Element_ConstLabelX");
            FConstLabelY = ReadInt(json, "Element_ConstLabelY");
            FDateLabelX = ReadInt(json, "Element_DateLabelX");
            FDateLabelY = ReadInt(json, "Element_DateLabelY");
            FWeekLabelX = ReadInt(json, "Element_WeekLabelX");
            FWeekLabelY = ReadInt(json, "Element_WeekLabelY");
            ReadFont(json, "Element_ConstFont", FConstFont);
            ReadFont(json, "Element_DateFont", FDateFont);
            ReadFont(json, "Element_WeekFont", FWeekFont);
            ReadFont(json, "Element_ClockFont", FClockFont);
            FCenterStyle = ReadInt(json, "Element_CenterStyle");
            FCenterSize = ReadInt(json, "Element_CenterSize");
            FCenterColor = ReadInt(json, "Element_CenterColor");
            Fmhrdotstyle = ReadInt(json, "Element_Mhrdotstyle");
            Fmhrdotsize = ReadInt(json, "Element_Mhrdotsize");
            Fmhrdotcolor = ReadInt(json, "Element_Mhrdotcolor");
            Fhrdotstyle = ReadInt(json, "Element_Hrdotstyle");
            Fhrdotsize = ReadInt(json, "Element_Hrdotsize");
            Fhrdotcolor = ReadInt(json, "Element_Hrdotcolor");
            Fmindotstyle = ReadInt(json, "Element_Mindotstyle");
            Fmindotsize = ReadInt(json, "Element_Mindotsize");
            Fmindotcolor = ReadInt(json, "Element_Mindotcolor");
            FHandStyle = ReadInt(json, "Element_HandStyle");
            FHourHandWidth = ReadInt(json, "Element_HourHandWidth");
            FHourHandColor = ReadInt(json, "Element_HourHandColor");
            FMinuteHandWidth = ReadInt(json, "Element_MinuteHandWidth");
            FMinuteHandColor = ReadInt(json, "Element_MinuteHandColor");
            FSecondhandWidth = ReadInt(json, "Element_SecondhandWidth");
            FSecondHandColor = ReadInt(json, "Element_Secondhandcolor");
            break;
        case 1:
            FLunarAlign = ReadInt(json, "Element_LunarAlign");
            FLunarTxt = ReadText(json, "Element_LunarTxt");
            FLunarTxtColor = ReadInt(json, "Element_LunarTxtColor");
            FLunarYearColor = ReadInt(json, "Element_LunarYearColor");
            FLunarMonthColor = ReadInt(json, "Element_LunarMonthColor");
            FLunarSolarColor = ReadInt(json, "Element_LunarSolarColor");
            FLunarSingal = ReadTruth(json, "Element_LunarSingal");
            FLunarShowTxt = ReadTruth(json, "Element_LunarShowTxt");
            FLunarShowYear = ReadTruth(json, "Element_LunarShowYear");
            FLunarShowMonth = ReadTruth(json, "Element_LunarShowMonth");
            FLunarShowSolar = ReadTruth(json, "Element_LunarShowSolar");
            ReadFont(json, "Element_Font", FLunarFont);
            break;
        case 2:
            FTimeTxt = ReadText(json, "Element_TimeTxt");
            FTimeAlign = ReadInt(json, "Element_TimeAlign");
            FConstTxtColor = ReadInt(json, "Element_ConstTxtColor");
            FYMDStyle = ReadInt(json, "Element_YMDStyle");
            FWeekStyle = ReadInt(json, "Element_WeekStyle");
            FHNSStyle = ReadInt(json, "Element_HNSStyle");
            FYMDColor = ReadInt(json, "Element_YMDColor");
            FWeekColor = ReadInt(json, "Element_WeekColor");
            FHNSColor = ReadInt(json, "Element_HNSColor");
            FTimeSingal = ReadTruth(json, "Element_TimeSingal");
            FShowConstTxt = ReadTruth(json, "Element_ShowConstTxt");
            FShowYMD = ReadTruth(json, "Element_ShowYMD");
            FShowWeek = ReadTruth(json, "Element_ShowWEEK");
            FShowHNS = ReadTruth(json, "Element_ShowHNS");
            ReadFont(json, "Element_Font", FTimeFont);
            break;
        default:
            break;
    }
}

}  // namespace kav::model
