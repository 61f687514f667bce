// The clock element's project object: a common head, then the keys of the current display mode.
#include "player/model/clock/datetime_element.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/project_json.h"

namespace kav::model {

// One list of keys serves both directions. ObjectText passes a const element and a
// JsonObjectWriter, ReadElement a mutable element and a JsonFieldReader, and both Io types must
// offer chainable Int, Text and Truth and work with FontFields. A key added, renamed or retyped
// here therefore changes saving and loading together, and the order of the calls is the order in
// which the fields are handed to the writer.
template <class Self, class Io>
void TMDateTimeN::ModeFields(Self& d, Io& io) {
    io.Int("Element_OffsetMode", d.FOffsetMode)
        .Int("Element_HourOffset", d.FHourOffset)
        .Int("Element_MinuteOffset", d.FMinuteOffset);
    // Only the keys of the current mode are visited. Saving in mode 2 passes no dial or lunar
    // settings to the writer, and loading a mode 2 object leaves the dial and lunar fields at
    // whatever they held before. A mode outside 0 to 2 matches no case, so only the three offset
    // keys above are handled.
    switch (d.FDisplayMode) {
        case 0:
            io.Text("Element_ClockConstTxt", d.FClockConstTxt)
                .Truth("Element_BShowConst", d.FBShowConst)
                .Truth("Element_BShowDate", d.FBShowDate)
                .Truth("Element_BShowWeek", d.FBShowWeek)
                .Truth("Element_BAutoReset", d.FAutoReset)
                .Truth("Element_BAutoClockHand", d.FautoClockhand)
                .Int("Element_ConstLabelX", d.FConstLabelX)
                .Int("Element_ConstLabelY", d.FConstLabelY)
                .Int("Element_DateLabelX", d.FDateLabelX)
                .Int("Element_DateLabelY", d.FDateLabelY)
                .Int("Element_WeekLabelX", d.FWeekLabelX)
                .Int("Element_WeekLabelY", d.FWeekLabelY);
            FontFields(io, "Element_ConstFont", d.FConstFont);
            FontFields(io, "Element_DateFont", d.FDateFont);
            FontFields(io, "Element_WeekFont", d.FWeekFont);
            FontFields(io, "Element_ClockFont", d.FClockFont);
            io.Int("Element_CenterStyle", d.FCenterStyle)
                .Int("Element_CenterSize", d.FCenterSize)
                .Int("Element_CenterColor", d.FCenterColor)
                .Int("Element_Mhrdotstyle", d.Fmhrdotstyle)
                .Int("Element_Mhrdotsize", d.Fmhrdotsize)
                .Int("Element_Mhrdotcolor", d.Fmhrdotcolor)
                .Int("Element_Hrdotstyle", d.Fhrdotstyle)
                .Int("Element_Hrdotsize", d.Fhrdotsize)
                .Int("Element_Hrdotcolor", d.Fhrdotcolor)
                .Int("Element_Mindotstyle", d.Fmindotstyle)
                .Int("Element_Mindotsize", d.Fmindotsize)
                .Int("Element_Mindotcolor", d.Fmindotcolor)
                .Int("Element_HandStyle", d.FHandStyle)
                .Int("Element_HourHandWidth", d.FHourHandWidth)
                .Int("Element_HourHandColor", d.FHourHandColor)
                .Int("Element_MinuteHandWidth", d.FMinuteHandWidth)
                .Int("Element_MinuteHandColor", d.FMinuteHandColor)
                .Int("Element_SecondhandWidth", d.FSecondhandWidth)
                .Int("Element_Secondhandcolor", d.FSecondHandColor);
            break;
        case 1:
            io.Int("Element_LunarAlign", d.FLunarAlign)
                .Text("Element_LunarTxt", d.FLunarTxt)
                .Int("Element_LunarTxtColor", d.FLunarTxtColor)
                .Int("Element_LunarYearColor", d.FLunarYearColor)
                .Int("Element_LunarMonthColor", d.FLunarMonthColor)
                .Int("Element_LunarSolarColor", d.FLunarSolarColor)
                .Truth("Element_LunarSingal", d.FLunarSingal)
                .Truth("Element_LunarShowTxt", d.FLunarShowTxt)
                .Truth("Element_LunarShowYear", d.FLunarShowYear)
                .Truth("Element_LunarShowMonth", d.FLunarShowMonth)
                .Truth("Element_LunarShowSolar", d.FLunarShowSolar);
            // The lunar and digital modes share the key "Element_Font" but keep separate fonts.
            // They cannot clash, because a single case runs for each object, and the mode decides
            // which field the key belongs to.
            FontFields(io, "Element_Font", d.FLunarFont);
            break;
        case 2:
            io.Text("Element_TimeTxt", d.FTimeTxt)
                .Int("Element_TimeAlign", d.FTimeAlign)
                .Int("Element_ConstTxtColor", d.FConstTxtColor)
                .Int("Element_YMDStyle", d.FYMDStyle)
                .Int("Element_WeekStyle", d.FWeekStyle)
                .Int("Element_HNSStyle", d.FHNSStyle)
                .Int("Element_YMDColor", d.FYMDColor)
                .Int("Element_WeekColor", d.FWeekColor)
                .Int("Element_HNSColor", d.FHNSColor)
                .Truth("Element_TimeSingal", d.FTimeSingal)
                .Truth("Element_ShowConstTxt", d.FShowConstTxt)
                .Truth("Element_ShowYMD", d.FShowYMD)
                .Truth("Element_ShowWEEK", d.FShowWeek)
                .Truth("Element_ShowHNS", d.FShowHNS);
            FontFields(io, "Element_Font", d.FTimeFont);
            break;
    }
}

// Builds the object for both save forms. A display mode outside 0 to 2 gives an empty string, not
// an empty JSON object, so a caller that joins the texts of several elements has to allow for
// that. The flags given to the identity block concern the compare form: the parent flag is set for
// the dial (mode 0) and clear for modes 1 and 2.
std::string TMDateTimeN::ObjectText(bool compare) const {
    if (FDisplayMode < 0 || FDisplayMode > 2) return {};
    JsonObjectWriter w;
    // The compare form keeps the parent id in the text modes.
    WriteIdentityBlock(w, *this, compare, {.id = true, .parent = FDisplayMode == 0, .name = true});
    // The mode goes out under its own key because ReadElement needs it to know which set of mode
    // keys the object holds.
    w.Int("Element_Style", FDisplayMode);
    WriteBackgroundBlock(w, FBackground);
    ModeFields(*this, w);
    return w.Finish();
}

// Replaces the whole of jsonstr instead of appending to it, so it ends up empty when the display
// mode is unknown.
void TMDateTimeN::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMDateTimeN::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// Loads in dependent steps: the base class and identity first, then the mode, the background and
// last the keys that belong to that mode. No picture is drawn here, so the previous one stays
// until getpngbitmap is next called.
void TMDateTimeN::ReadElement(const Json& json) {
    TElement::ReadElement(json);
    ReadIdentityBlock(json, *this);
    // Must come before ModeFields, which switches on this field. If a dial element reads an object
    // of style 2 and the mode were set later, the dial keys would be looked up and the digital
    // ones skipped.
    FDisplayMode = ReadInt(json, "Element_Style");
    ReadBackgroundBlock(json, FBackground);
    JsonFieldReader reader(json);
    ModeFields(*this, reader);
}

}  // namespace kav::model
