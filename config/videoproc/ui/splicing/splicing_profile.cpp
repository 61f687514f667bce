/*
 * Gives the splicing computation its own copy of a model's limits and builds the function that
 * refreshes that copy. SplicingProfileOf copies the profile record field by field;
 * CatalogSplicingReload returns a closure that loads another catalog node into the connected
 * model's profile, copies it out again and then has the edit ranges set. The connected profile is
 * shared state: a reload changes it as well as the computation's copy.
 */
#include "config/videoproc/ui/splicing/splicing_profile.h"

#include "config/link/videoproc/protocol/limits/splicing_limits.h"

namespace kav::vp {

TSplicingProfile SplicingProfileOf(const tag_QIVRange& r) {
    TSplicingProfile p;
    p.QIV_Type = r.QIV_Type;
    p.QIV_Protocol = r.QIV_Protocol;
    p.Enable_OutFreq = r.Enable_OutFreq;
    p.Range_LED_W_Max = r.Range_LED_W_Max;
    p.Range_LED_W_Min = r.Range_LED_W_Min;
    p.Range_LED_H_Max = r.Range_LED_H_Max;
    p.Range_LED_H_Min = r.Range_LED_H_Min;
    p.Range_LED_W_Increment = r.Range_LED_W_Increment;
    p.Range_LED_H_Increment = r.Range_LED_H_Increment;
    p.Range_LED_Area_Max = r.Range_LED_Area_Max;
    p.Range_ResolutionFull = r.Range_ResolutionFull;
    p.Range_LED_HTotal = r.Range_LED_HTotal;
    p.Range_LED_VTotal = r.Range_LED_VTotal;
    p.Range_LED_Freq = r.Range_LED_Freq;
    p.Range_LED_Freq_Max = r.Range_LED_Freq_Max;
    p.Range_LED_Freq_Min = r.Range_LED_Freq_Min;
    p.Range_LED_OutCount = r.Range_LED_OutCount;
    p.Splic_LED_W_Max = r.Splic_LED_W_Max;
    p.Splic_LED_W_Min = r.Splic_LED_W_Min;
    p.Splic_LED_H_Max = r.Splic_LED_H_Max;
    p.Splic_LED_H_Min = r.Splic_LED_H_Min;
    p.Splic_LED_Area_Max = r.Splic_LED_Area_Max;
    p.Splic_Out_W_Max = r.Splic_Out_W_Max;
    p.Splic_Out_W_Min = r.Splic_Out_W_Min;
    p.Splic_Out_H_Max = r.Splic_Out_H_Max;
    p.Splic_Out_H_Min = r.Splic_Out_H_Min;
    p.Splic_Out_W_Increment = r.Splic_Out_W_Increment;
    p.Splic_Out_H_Increment = r.Splic_Out_H_Increment;
    p.Splic_Out_ResoFull = r.Splic_Out_ResoFull;
    p.Range_WinCount = r.Range_WinCount;
    // The record numbers its four images from 1 in separate fields, while the arrays count from 0,
    // so image 4's minimum width becomes Range_Win_W_Min[3].
    p.Range_Win_W_Min = {r.Range_Win1_W_Min, r.Range_Win2_W_Min, r.Range_Win3_W_Min, r.Range_Win4_W_Min};
    p.Range_Win_H_Min = {r.Range_Win1_H_Min, r.Range_Win2_H_Min, r.Range_Win3_H_Min, r.Range_Win4_H_Min};
    p.Range_Win_X_Min = {r.Range_Win1_X_Min, r.Range_Win2_X_Min, r.Range_Win3_X_Min, r.Range_Win4_X_Min};
    p.Range_Win_Y_Min = {r.Range_Win1_Y_Min, r.Range_Win2_Y_Min, r.Range_Win3_Y_Min, r.Range_Win4_Y_Min};
    return p;
}

TSplicingReload CatalogSplicingReload(tag_QIVRange& current, pugi::xml_node classList,
                                      std::function<void(uint16_t mode)> setEditRanges) {
    // current is held by reference and a pugixml node handle owns nothing, so the profile and the
    // XML document must both outlive the returned function.
    return [&current, classList, setEditRanges = std::move(setEditRanges)](TSplicingProfile& profile,
                                                                           uint16_t mode, uint16_t width) {
        LoadSplicingLimits(current, classList, current.QIV_Type, mode, QIVSpliceDimension::LedWidth, width);
        // Must follow the load. It replaces the caller's whole profile, so a value changed only in
        // that copy is lost.
        profile = SplicingProfileOf(current);
        if (setEditRanges) setEditRanges(mode);
    };
}

}  // namespace kav::vp
