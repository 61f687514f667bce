/*
 * Builds a complete profile from fixed numbers, without reading the catalog. A local profile is
 * filled group by group and returned by value, so each call gives the caller a fresh one. Two
 * steps depend on earlier ones: the splicing limits are copied from the LED limits, and the source
 * list is built last from codes and a list kind already stored in the profile.
 */
#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"

#include "config/link/videoproc/protocol/profile/qiv_profile.h"

namespace kav::vp {

namespace {

// The position limits are the largest size less the smallest: 3840 - 120 = 3720 and 1920 - 68 =
// 1852. The smallest window at the farthest position therefore still ends at the edge of the
// range. The parameters are all uint16_t references, so a swapped pair at a call compiles without
// complaint; keep the order W, H, X, Y with max before min.
void SetWindowRanges(uint16_t& wMax, uint16_t& wMin, uint16_t& hMax, uint16_t& hMin, uint16_t& xMax,
                     uint16_t& xMin, uint16_t& yMax, uint16_t& yMin) {
    wMax = 3840;
    wMin = 120;
    hMax = 1920;
    hMin = 68;
    xMax = 3720;
    xMin = 0;
    yMax = 1852;
    yMin = 0;
}

// Every source of the generation-1 table.
constexpr uint16_t kAllSources = 127;

}  // namespace

tag_QIVRange UnconnectedQIVProfile() {
    tag_QIVRange p;
    p.QIV_Name = "Unconnected";
    p.QIV_Protocol = 1;
    p.Source_List = 1;

    p.Enable_Language = true;
    p.Enable_SwitchEffect = true;
    p.Enable_IPConfig = true;
    p.Enable_VGASource = true;
    p.Enable_CVSource = true;

    p.Reso_StandNum = 7;
    p.Range_WinCount = 2;
    SetWindowRanges(p.Range_Win1_W_Max, p.Range_Win1_W_Min, p.Range_Win1_H_Max, p.Range_Win1_H_Min,
                    p.Range_Win1_X_Max, p.Range_Win1_X_Min, p.Range_Win1_Y_Max, p.Range_Win1_Y_Min);
    SetWindowRanges(p.Range_Win2_W_Max, p.Range_Win2_W_Min, p.Range_Win2_H_Max, p.Range_Win2_H_Min,
                    p.Range_Win2_X_Max, p.Range_Win2_X_Min, p.Range_Win2_Y_Max, p.Range_Win2_Y_Min);
    // Windows 3 and 4 get real ranges too, although the window count is 2.
    SetWindowRanges(p.Range_Win3_W_Max, p.Range_Win3_W_Min, p.Range_Win3_H_Max, p.Range_Win3_H_Min,
                    p.Range_Win3_X_Max, p.Range_Win3_X_Min, p.Range_Win3_Y_Max, p.Range_Win3_Y_Min);
    SetWindowRanges(p.Range_Win4_W_Max, p.Range_Win4_W_Min, p.Range_Win4_H_Max, p.Range_Win4_H_Min,
                    p.Range_Win4_X_Max, p.Range_Win4_X_Min, p.Range_Win4_Y_Max, p.Range_Win4_Y_Min);
    SetWindowRanges(p.Range_Cut_W_Max, p.Range_Cut_W_Min, p.Range_Cut_H_Max, p.Range_Cut_H_Min,
                    p.Range_Cut_X_Max, p.Range_Cut_X_Min, p.Range_Cut_Y_Max, p.Range_Cut_Y_Min);
    // 127 has bits 0 to 6 set, one for each of the seven codes in Source_Array below; a longer
    // source list would need a wider mask.
    p.Range_Win1_Source = p.Range_Win2_Source = p.Range_Win3_Source = p.Range_Win4_Source = kAllSources;
    p.Range_Hotspare1_Source = p.Range_Hotspare2_Source = kAllSources;
    p.Range_Hotspare3_Source = p.Range_Hotspare4_Source = kAllSources;
    p.Range_QuickCut_Source = kAllSources;

    p.Range_LED_OutCount = 1;
    // Full width and full height do not go together: 3840 x 1920 is 7372800, about three times
    // this area.
    p.Range_LED_Area_Max = 2420000;
    p.Range_LED_W_Max = 3840;
    p.Range_LED_W_Min = 1024;
    p.Range_LED_W_Increment = 2;
    p.Range_LED_H_Max = 1920;
    p.Range_LED_H_Min = 768;
    p.Range_LED_H_Increment = 1;
    p.Range_LED_Freq_Max = 60;
    p.Range_LED_Freq_Min = 24;
    p.Range_LED_HTotal = 56;
    p.Range_LED_VTotal = 16;
    p.Range_LED_Freq = 60;
    p.Range_ResolutionFull = 162;

    p.Range_Bright_Max = 100;
    p.Range_Sharpness_Max = 10;
    p.Range_Contrast_Max = 100;
    p.Range_Saturation_Max = 100;
    p.Range_DyContrast_Max = 4;
    p.Range_ColorTemp_R_Max = p.Range_ColorTemp_G_Max = p.Range_ColorTemp_B_Max = 100;
    p.Range_Audio_Volume_Max = 100;
    p.Range_Audio_Volume_L_Max = 20;
    p.Range_Audio_Volume_H_Max = 20;
    p.Range_VGA_X_Max = 300;
    p.Range_VGA_Y_Max = 300;
    p.Range_TestPattern = 6;

    // Copied rather than repeated, so a changed LED limit carries over; these lines must stay
    // below the Range_ assignments they read.
    p.Splic_LED_Area_Max = p.Range_LED_Area_Max;
    p.Splic_LED_OutCount = p.Range_LED_OutCount;
    p.Splic_LED_W_Min = p.Splic_Out_W_Min = p.Range_LED_W_Min;
    p.Splic_LED_W_Max = p.Splic_Out_W_Max = p.Range_LED_W_Max;
    p.Splic_LED_H_Min = p.Splic_Out_H_Min = p.Range_LED_H_Min;
    p.Splic_LED_H_Max = p.Splic_Out_H_Max = p.Range_LED_H_Max;
    p.Splic_Out_W_Increment = 1;
    p.Splic_Out_H_Increment = 1;
    p.Splic_Out_ResoFull = p.Range_ResolutionFull;
    p.Splic_WinCount = p.Range_WinCount;

    p.Range_EDID = {DefaultQIVEdidGroup()};

    p.Mode_Firmware_Signal = 0x98000;
    p.Mode_Firmware_Addr = 0x98001;
    p.Mode_Firmware_Length = 244;

    // The codes must be in place before the call, which receives nothing but the profile.
    p.Source_Array = {0, 1, 2, 3, 4, 5, 6};
    BuildQIVSourceList(p);
    return p;
}

}  // namespace kav::vp
