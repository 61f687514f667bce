/*
 * Holds one constant row per repeated value and the few functions that reach a device record
 * through it. A row stores pointers to members, so the same code serves the unsigned picture and
 * audio fields and the signed VGA start: a non-null signedWord selects the signed pointers, a null
 * one the unsigned. A caller finds the row by its enumerator, reads its bounds from a profile, and
 * loads or stores the value as a plain int. Storing does not apply the profile's bounds; whoever
 * stores has to combine the two.
 */
#include "config/videoproc/ui/effects/repeat_values.h"

#include <algorithm>

namespace kav::vp {

using cfg::TQIV_para;

namespace {

// Sharpness has no register in the generation-0 map (its index 15 there is the output's vertical
// resolution); generation 3 keeps it at 14.
const std::array<TQIVRepeatRow, kQIVRepeatValueCount> kRows = {{
    {TQIVRepeatValue::Bright,
     &TQIV_para::Brightness,
     nullptr,
     &tag_QIVRange::Range_Bright_Min,
     &tag_QIVRange::Range_Bright_Max,
     nullptr,
     nullptr,
     {5, 6, 6},
     "Modify the brightness of the %s"},
    {TQIVRepeatValue::Contrast,
     &TQIV_para::Contrast,
     nullptr,
     &tag_QIVRange::Range_Contrast_Min,
     &tag_QIVRange::Range_Contrast_Max,
     nullptr,
     nullptr,
     {6, 7, 7},
     "Modify the contrast of the %s"},
    {TQIVRepeatValue::Saturation,
     &TQIV_para::Saturation,
     nullptr,
     &tag_QIVRange::Range_Saturation_Min,
     &tag_QIVRange::Range_Saturation_Max,
     nullptr,
     nullptr,
     {7, 8, 8},
     "Modify the saturation of the %s"},
    {TQIVRepeatValue::Dycontrast,
     &TQIV_para::Dycontrast,
     nullptr,
     &tag_QIVRange::Range_DyContrast_Min,
     &tag_QIVRange::Range_DyContrast_Max,
     nullptr,
     nullptr,
     {8, 9, 9},
     "Modify the dynamic contrast of the %s"},
    {TQIVRepeatValue::Sharpness,
     &TQIV_para::Sharpness,
     nullptr,
     &tag_QIVRange::Range_Sharpness_Min,
     &tag_QIVRange::Range_Sharpness_Max,
     nullptr,
     nullptr,
     {std::nullopt, 15, 14},
     "Modify the sharpness of the %s"},
    {TQIVRepeatValue::ColorTemp_R,
     &TQIV_para::ColorTemp_R,
     nullptr,
     &tag_QIVRange::Range_ColorTemp_R_Min,
     &tag_QIVRange::Range_ColorTemp_R_Max,
     nullptr,
     nullptr,
     {35, 11, 11},
     "Modify the color temperature (Red) of the %s"},
    {TQIVRepeatValue::ColorTemp_G,
     &TQIV_para::ColorTemp_G,
     nullptr,
     &tag_QIVRange::Range_ColorTemp_G_Min,
     &tag_QIVRange::Range_ColorTemp_G_Max,
     nullptr,
     nullptr,
     {37, 12, 12},
     "Modify the color temperature (Green) of the %s"},
    {TQIVRepeatValue::ColorTemp_B,
     &TQIV_para::ColorTemp_B,
     nullptr,
     &tag_QIVRange::Range_ColorTemp_B_Min,
     &tag_QIVRange::Range_ColorTemp_B_Max,
     nullptr,
     nullptr,
     {36, 13, 13},
     "Modify the color temperature (Blue) of the %s"},
    {TQIVRepeatValue::Audio_Volume,
     &TQIV_para::Audio_Volume,
     nullptr,
     &tag_QIVRange::Range_Audio_Volume_Min,
     &tag_QIVRange::Range_Audio_Volume_Max,
     nullptr,
     nullptr,
     {30, 90, 94},
     "Modify the volume of the %s"},
    {TQIVRepeatValue::Audio_Volume_H,
     &TQIV_para::Audio_Volume_H,
     nullptr,
     &tag_QIVRange::Range_Audio_Volume_H_Min,
     &tag_QIVRange::Range_Audio_Volume_H_Max,
     nullptr,
     nullptr,
     {31, 91, 95},
     "Modify the treble of the %s"},
    {TQIVRepeatValue::Audio_Volume_L,
     &TQIV_para::Audio_Volume_L,
     nullptr,
     &tag_QIVRange::Range_Audio_Volume_L_Min,
     &tag_QIVRange::Range_Audio_Volume_L_Max,
     nullptr,
     nullptr,
     {32, 92, 96},
     "Modify the bass of the %s"},
    {TQIVRepeatValue::VGA_X,
     nullptr,
     &TQIV_para::VGA_X,
     nullptr,
     nullptr,
     &tag_QIVRange::Range_VGA_X_Min,
     &tag_QIVRange::Range_VGA_X_Max,
     {46, 67, 71},
     "Modify the VGA horizontal start of the %s"},
    {TQIVRepeatValue::VGA_Y,
     nullptr,
     &TQIV_para::VGA_Y,
     nullptr,
     nullptr,
     &tag_QIVRange::Range_VGA_Y_Min,
     &tag_QIVRange::Range_VGA_Y_Max,
     {47, 68, 72},
     "Modify the VGA vertical start of the video %s"},
}};

}  // namespace

// The table has static storage, so the reference stays valid after the call.
const std::array<TQIVRepeatRow, kQIVRepeatValueCount>& QIVRepeatRows() {
    return kRows;
}

// The enumerator is used directly as the index: Sharpness is 4 and finds the fifth row. The rows
// must therefore stand in the order of TQIVRepeatValue, or a value would be written to another
// one's field and address. A number of 13 or more makes at() throw std::out_of_range.
const TQIVRepeatRow& QIVRepeatRowOf(TQIVRepeatValue value) {
    return kRows.at(static_cast<std::size_t>(value));
}

TQIVValueBounds QIVRepeatBounds(const TQIVRepeatRow& row, const tag_QIVRange& profile) {
    // signedWord alone decides, so a row that sets it must also set signedMin and signedMax;
    // following a null member pointer is undefined.
    if (row.signedWord != nullptr) return {profile.*row.signedMin, profile.*row.signedMax};
    return {profile.*row.min, profile.*row.max};
}

int QIVRepeatStored(const TQIVRepeatRow& row, const TQIV_para& record) {
    // Both branches widen to int, so a signed -7 comes back as -7 and not as 65529.
    return row.signedWord != nullptr ? record.*row.signedWord : record.*row.word;
}

// Limits the value to what the field can hold, not to the profile's range: -80 stays -80 in VGA_X
// but becomes 0 in Brightness.
void QIVRepeatStore(const TQIVRepeatRow& row, TQIV_para& record, int value) {
    // The clamp comes before the cast because a bare cast would wrap: 65536 would be stored as 0
    // instead of 65535.
    if (row.signedWord != nullptr)
        record.*row.signedWord = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
    else
        record.*row.word = static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

}  // namespace kav::vp
