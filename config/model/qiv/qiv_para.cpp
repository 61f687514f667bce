/*
 * Copies and compares parameter records through one list of references to their fields. Assign
 * writes through such a list and operator== reads two of them, so both cover the same set of
 * fields.
 */
#include "config/model/qiv/qiv_para.h"

#include <tuple>

namespace kav::cfg {

namespace {

// Every field, in declaration order; one list serves copying and comparing.
template <class P>
auto Fields(P& p) {
    // A field added to the class must be added here too; otherwise Assign leaves its old value in
    // place and operator== ignores the difference. The tuple holds references, not copies, so it
    // is valid only while the record lives. For a const record the references are const, which
    // lets the same template serve the source of a copy.
    return std::tie(
        p.QIV_Type, p.Address_No, p.LED_W, p.LED_H, p.LED_Freq, p.DeviceMode, p.ResoOut_Mode, p.ResoOut_Ord,
        p.ResoOut_L, p.ResoOut_V, p.ResoOut_Freq, p.ResoIn_DVI_Ord, p.ResoIn_HDMI_Ord, p.Brightness,
        p.Sharpness, p.Contrast, p.Saturation, p.Dycontrast, p.ColorTemp_Type, p.ColorTemp_R, p.ColorTemp_G,
        p.ColorTemp_B, p.Out_Switch, p.Audio_Status, p.Audio_Volume, p.Audio_Volume_H, p.Audio_Volume_L,
        p.Usermode, p.Win1_Type, p.Win1_Source, p.Win1_W, p.Win1_H, p.Win1_X, p.Win1_Y, p.Win2_Type,
        p.Win2_Source, p.Win2_W, p.Win2_H, p.Win2_X, p.Win2_Y, p.Win3_Type, p.Win3_Source, p.Win3_W, p.Win3_H,
        p.Win3_X, p.Win3_Y, p.Win4_Type, p.Win4_Source, p.Win4_W, p.Win4_H, p.Win4_X, p.Win4_Y, p.Cut_Switch,
        p.Select_Window, p.Cut_X, p.Cut_Y, p.Cut_W, p.Cut_H, p.Graphic_Switch, p.Graphic_BackColor,
        p.Win1_HotSpare, p.Win2_HotSpare, p.Win3_HotSpare, p.Win4_HotSpare, p.Static_Frame, p.FastCut_Switch,
        p.FastCut_Source, p.VGA_X, p.VGA_Y, p.Language, p.Win1_Source_W, p.Win1_Source_H, p.Win1_Source_Freq,
        p.Win2_Source_W, p.Win2_Source_H, p.Win2_Source_Freq, p.Win3_Source_W, p.Win3_Source_H,
        p.Win3_Source_Freq, p.Win4_Source_W, p.Win4_Source_H, p.Win4_Source_Freq, p.DP1_EDID_W, p.DP1_EDID_H,
        p.DP1_EDID_Freq, p.DP2_EDID_W, p.DP2_EDID_H, p.DP2_EDID_Freq, p.DVI1_EDID_W, p.DVI1_EDID_H,
        p.DVI1_EDID_Freq, p.DVI2_EDID_W, p.DVI2_EDID_H, p.DVI2_EDID_Freq, p.HDMI1_EDID_W, p.HDMI1_EDID_H,
        p.HDMI1_EDID_Freq, p.HDMI2_EDID_W, p.HDMI2_EDID_H, p.HDMI2_EDID_Freq, p.DP1_Cut_X, p.DP1_Cut_Y,
        p.DP1_Cut_W, p.DP1_Cut_H, p.DP2_Cut_X, p.DP2_Cut_Y, p.DP2_Cut_W, p.DP2_Cut_H, p.HDMI1_Cut_X,
        p.HDMI1_Cut_Y, p.HDMI1_Cut_W, p.HDMI1_Cut_H, p.HDMI2_Cut_X, p.HDMI2_Cut_Y, p.HDMI2_Cut_W,
        p.HDMI2_Cut_H, p.DVI1_Cut_X, p.DVI1_Cut_Y, p.DVI1_Cut_W, p.DVI1_Cut_H, p.DVI2_Cut_X, p.DVI2_Cut_Y,
        p.DVI2_Cut_W, p.DVI2_Cut_H, p.VGA_Cut_X, p.VGA_Cut_Y, p.VGA_Cut_W, p.VGA_Cut_H, p.Splic_Status,
        p.Out1_W, p.Out1_H, p.Out1_X, p.Out1_Y, p.Out2_W, p.Out2_H, p.Out2_X, p.Out2_Y, p.Out3_W, p.Out3_H,
        p.Out3_X, p.Out3_Y, p.Out4_W, p.Out4_H, p.Out4_X, p.Out4_Y, p.LOGO_Type, p.LOGO_File, p.Switch_Effect,
        p.PreMonitor_Reso, p.MCURAM_ReadWrite, p.USBDisk, p.Testpattern);
}

}  // namespace

// AssignSource turns the general base reference into a TQIV_para, which Fields needs to reach the
// members.
void TQIV_para::Assign(const TPersistent& Source) {
    const auto& source = AssignSource<TQIV_para>(Source, *this);
    // The left tuple is a temporary, but assigning to it stores each value into the field it
    // refers to. LOGO_File is copied as a string, so the two records share no text.
    Fields(*this) = Fields(source);
}

bool TQIV_para::operator==(const TQIV_para& other) const {
    return Fields(*this) == Fields(other);
}

}  // namespace kav::cfg
