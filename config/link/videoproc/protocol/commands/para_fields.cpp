/*
 * Maps a window, output, source or input number to the member pointers of its fields in TQIV_para,
 * so that loops can treat the repeated groups alike. The tables are constant and hold no parameter
 * values: a caller applies a pointer to its own record, as in para.*(w.x). Returned references
 * stay valid for the whole program. Numbers outside a table make at() throw std::out_of_range.
 */
#include "config/link/videoproc/protocol/commands/para_fields.h"

namespace kav::vp {

using cfg::TQIV_para;

// Rows are filled by position and all six pointers have the same type, so a swapped pair would
// still compile. Size comes before position here, unlike in the output and crop rows.
const QIVWindowFields& QIVWindow(int n) {
    static constexpr std::array<QIVWindowFields, kQIVWindowCount> kWindows{{
        {&TQIV_para::Win1_Type, &TQIV_para::Win1_Source, &TQIV_para::Win1_W, &TQIV_para::Win1_H,
         &TQIV_para::Win1_X, &TQIV_para::Win1_Y},
        {&TQIV_para::Win2_Type, &TQIV_para::Win2_Source, &TQIV_para::Win2_W, &TQIV_para::Win2_H,
         &TQIV_para::Win2_X, &TQIV_para::Win2_Y},
        {&TQIV_para::Win3_Type, &TQIV_para::Win3_Source, &TQIV_para::Win3_W, &TQIV_para::Win3_H,
         &TQIV_para::Win3_X, &TQIV_para::Win3_Y},
        {&TQIV_para::Win4_Type, &TQIV_para::Win4_Source, &TQIV_para::Win4_W, &TQIV_para::Win4_H,
         &TQIV_para::Win4_X, &TQIV_para::Win4_Y},
    }};
    // Window 1 is row 0. A number of 0 gives -1, which the cast turns into a huge index that at()
    // rejects.
    return kWindows.at(static_cast<std::size_t>(n - 1));
}

// Position comes before size; AddOutputs relies on the member names rather than on this order.
const QIVOutputFields& QIVOutput(int k) {
    static constexpr std::array<QIVOutputFields, kQIVOutputCount> kOutputs{{
        {&TQIV_para::Out1_X, &TQIV_para::Out1_Y, &TQIV_para::Out1_W, &TQIV_para::Out1_H},
        {&TQIV_para::Out2_X, &TQIV_para::Out2_Y, &TQIV_para::Out2_W, &TQIV_para::Out2_H},
        {&TQIV_para::Out3_X, &TQIV_para::Out3_Y, &TQIV_para::Out3_W, &TQIV_para::Out3_H},
        {&TQIV_para::Out4_X, &TQIV_para::Out4_Y, &TQIV_para::Out4_W, &TQIV_para::Out4_H},
    }};
    return kOutputs.at(static_cast<std::size_t>(k - 1));
}

// The row number is the source number itself, so nothing is subtracted: s = 2 gives the HDMI1 row.
// Reordering rows would move crops to another source.
const QIVCropFields& QIVSourceCrop(int s) {
    static constexpr std::array<QIVCropFields, kQIVCropSourceCount> kCrops{{
        {&TQIV_para::DP1_Cut_X, &TQIV_para::DP1_Cut_Y, &TQIV_para::DP1_Cut_W, &TQIV_para::DP1_Cut_H},
        {&TQIV_para::DP2_Cut_X, &TQIV_para::DP2_Cut_Y, &TQIV_para::DP2_Cut_W, &TQIV_para::DP2_Cut_H},
        {&TQIV_para::HDMI1_Cut_X, &TQIV_para::HDMI1_Cut_Y, &TQIV_para::HDMI1_Cut_W, &TQIV_para::HDMI1_Cut_H},
        {&TQIV_para::HDMI2_Cut_X, &TQIV_para::HDMI2_Cut_Y, &TQIV_para::HDMI2_Cut_W, &TQIV_para::HDMI2_Cut_H},
        {&TQIV_para::DVI1_Cut_X, &TQIV_para::DVI1_Cut_Y, &TQIV_para::DVI1_Cut_W, &TQIV_para::DVI1_Cut_H},
        {&TQIV_para::DVI2_Cut_X, &TQIV_para::DVI2_Cut_Y, &TQIV_para::DVI2_Cut_W, &TQIV_para::DVI2_Cut_H},
        {&TQIV_para::VGA_Cut_X, &TQIV_para::VGA_Cut_Y, &TQIV_para::VGA_Cut_W, &TQIV_para::VGA_Cut_H},
    }};
    return kCrops.at(static_cast<std::size_t>(s));
}

// Rows keep the order of the first six crop sources. Register code computes t from an index, so
// this order also decides which input a register belongs to.
const QIVEdidFields& QIVInputEdid(int t) {
    static constexpr std::array<QIVEdidFields, kQIVEdidInputCount> kEdids{{
        {&TQIV_para::DP1_EDID_W, &TQIV_para::DP1_EDID_H, &TQIV_para::DP1_EDID_Freq},
        {&TQIV_para::DP2_EDID_W, &TQIV_para::DP2_EDID_H, &TQIV_para::DP2_EDID_Freq},
        {&TQIV_para::HDMI1_EDID_W, &TQIV_para::HDMI1_EDID_H, &TQIV_para::HDMI1_EDID_Freq},
        {&TQIV_para::HDMI2_EDID_W, &TQIV_para::HDMI2_EDID_H, &TQIV_para::HDMI2_EDID_Freq},
        {&TQIV_para::DVI1_EDID_W, &TQIV_para::DVI1_EDID_H, &TQIV_para::DVI1_EDID_Freq},
        {&TQIV_para::DVI2_EDID_W, &TQIV_para::DVI2_EDID_H, &TQIV_para::DVI2_EDID_Freq},
    }};
    return kEdids.at(static_cast<std::size_t>(t));
}

// Grouped by window, not by input: the values describe whatever source the window shows.
const QIVSourceInfoFields& QIVWindowSourceInfo(int n) {
    static constexpr std::array<QIVSourceInfoFields, kQIVWindowCount> kInfos{{
        {&TQIV_para::Win1_Source_W, &TQIV_para::Win1_Source_H, &TQIV_para::Win1_Source_Freq},
        {&TQIV_para::Win2_Source_W, &TQIV_para::Win2_Source_H, &TQIV_para::Win2_Source_Freq},
        {&TQIV_para::Win3_Source_W, &TQIV_para::Win3_Source_H, &TQIV_para::Win3_Source_Freq},
        {&TQIV_para::Win4_Source_W, &TQIV_para::Win4_Source_H, &TQIV_para::Win4_Source_Freq},
    }};
    return kInfos.at(static_cast<std::size_t>(n - 1));
}

// One field per window, so the pointer itself is returned. How the value is coded on the wire
// depends on the register map.
QIVWordField QIVHotSpare(int n) {
    static constexpr std::array<QIVWordField, kQIVWindowCount> kSpares{
        &TQIV_para::Win1_HotSpare, &TQIV_para::Win2_HotSpare, &TQIV_para::Win3_HotSpare,
        &TQIV_para::Win4_HotSpare};
    return kSpares.at(static_cast<std::size_t>(n - 1));
}

}  // namespace kav::vp
