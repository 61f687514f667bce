#pragma once
// The device profile of a video-processor model: what the model is, which parts and features it has,
// the value range of every console control, its sources, EDID and splicing limits and the flash
// places of its logo and user modes. Filled from the model's catalog entry when a device is
// identified (qiv_profile.h) or set to the unconnected defaults (qiv_unconnected.h).
//
// Ownership: a plain value. The library keeps one instance for the connected model; it is written on
// the console's thread only (profile application, splicing limits, reset), while no video-processor
// request runs, and read by the console and by the tasks on the worker thread.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kav::vp {

// One frame-rate band of an EDID group: within this width or height band the rate is limited.
struct tag_RangeEDIDLevel {
    uint16_t EDID_Level_W_Max = 0;
    uint16_t EDID_Level_W_Min = 0;
    uint16_t EDID_Level_H_Max = 0;
    uint16_t EDID_Level_H_Min = 0;
    uint16_t EDID_Level_Freq = 0;

    bool operator==(const tag_RangeEDIDLevel&) const = default;
};

// EDID limits of a group of inputs.
struct tag_QIVRangeEDID {
    uint16_t EDID_Type = 0;  // bit n: the inputs whose connector kind is n
    uint16_t EDID_W_Max = 0;
    uint16_t EDID_W_Min = 0;
    uint16_t EDID_H_Max = 0;
    uint16_t EDID_H_Min = 0;
    uint16_t EDID_Freq_Max = 0;
    uint16_t EDID_Freq_Min = 0;
    uint16_t EDID_ResoFull = 0;  // largest pixel clock, MHz
    uint16_t EDID_HTotal = 0;    // blanking added to the width for the pixel clock
    uint16_t EDID_VTotal = 0;    // blanking added to the height
    std::vector<tag_RangeEDIDLevel> EDID_RangeLevel;

    bool operator==(const tag_QIVRangeEDID&) const = default;
};

struct tag_QIVRange {
    // Identity and cascade.
    uint16_t QIV_Type = 0;
    std::string QIV_Name;
    bool QIV_Connected = false;  // a catalog entry was found for the identified device
    uint16_t QIV_Protocol = 0;   // command-set generation 0-3
    bool Cascade_Enable = false;
    uint8_t Cascade_MaxNum = 0;

    // Firmware parts and features the model has.
    bool Enable_LCD = false;
    bool Enable_DSP2 = false;
    bool Enable_FPGA1 = false;
    bool Enable_FPGA2 = false;
    bool Enable_FPGA3 = false;
    bool Enable_Txc1 = false;
    bool Enable_Txc2 = false;
    bool Enable_Wifi = false;  // never taken from the catalog
    bool Enable_BarCode = false;
    bool Enable_USB = false;
    bool Enable_Fixmode = false;
    bool Enable_VGADDC = false;
    bool Enable_CVBSADC = false;
    bool Enable_Language = false;
    bool Enable_VGASource = false;  // derived by the console's source set-up
    bool Enable_CVSource = false;   // derived by the console's source set-up
    bool Enable_PreMonitor = false;
    bool Enable_SwitchEffect = false;
    bool Enable_Schedule = false;
    bool Enable_QuickCut = false;
    bool Enable_LOGO = false;
    bool Enable_WiFiScreen = false;
    bool Enable_DVIOutput = false;
    bool Enable_IPConfig = false;
    bool Enable_OutFreq = false;
    bool Enable_LEDW = false;

    // Firmware-function conditions (qiv_feature.h).
    uint16_t FunCode_Setup = 0;
    uint16_t FunCode_IPConfig = 0;
    uint16_t FunCode_WiFiScreen = 0;
    uint16_t FunCode_DVIOutput = 0;
    uint16_t FunCode_LEDW = 0;
    bool Range_WifiScreenEnable = false;  // Enable_WiFiScreen with its firmware function condition met
    bool Range_DVIOutputEnable = false;   // never set
    bool Range_LEDWEnable = false;        // LED widths above 1920 are available

    uint16_t Reso_StandNum = 0;
    uint16_t Range_WinCount = 0;

    // Image windows 1-4, in pixels of the LED canvas.
    uint16_t Range_Win1_W_Max = 0, Range_Win1_W_Min = 0, Range_Win1_H_Max = 0, Range_Win1_H_Min = 0;
    uint16_t Range_Win1_X_Max = 0, Range_Win1_X_Min = 0, Range_Win1_Y_Max = 0, Range_Win1_Y_Min = 0;
    uint16_t Range_Win2_W_Max = 0, Range_Win2_W_Min = 0, Range_Win2_H_Max = 0, Range_Win2_H_Min = 0;
    uint16_t Range_Win2_X_Max = 0, Range_Win2_X_Min = 0, Range_Win2_Y_Max = 0, Range_Win2_Y_Min = 0;
    uint16_t Range_Win3_W_Max = 0, Range_Win3_W_Min = 0, Range_Win3_H_Max = 0, Range_Win3_H_Min = 0;
    uint16_t Range_Win3_X_Max = 0, Range_Win3_X_Min = 0, Range_Win3_Y_Max = 0, Range_Win3_Y_Min = 0;
    uint16_t Range_Win4_W_Max = 0, Range_Win4_W_Min = 0, Range_Win4_H_Max = 0, Range_Win4_H_Min = 0;
    uint16_t Range_Win4_X_Max = 0, Range_Win4_X_Min = 0, Range_Win4_Y_Max = 0, Range_Win4_Y_Min = 0;

    // Crop rectangle, in input pixels.
    uint16_t Range_Cut_W_Max = 0, Range_Cut_W_Min = 0, Range_Cut_H_Max = 0, Range_Cut_H_Min = 0;
    uint16_t Range_Cut_X_Max = 0, Range_Cut_X_Min = 0, Range_Cut_Y_Max = 0, Range_Cut_Y_Min = 0;

    // LED screen; the size ranges and steps are replaced by those of the current splicing type.
    uint16_t Range_LED_W_Max = 0;
    uint16_t Range_LED_W_Min = 0;
    uint16_t Range_LED_H_Max = 0;
    uint16_t Range_LED_H_Min = 0;
    uint16_t Range_ResolutionFull = 0;  // largest pixel clock of the LED output, MHz
    int32_t Range_LED_Area_Max = 0;     // pixels
    uint16_t Range_LED_W_Increment = 0;
    uint16_t Range_LED_H_Increment = 0;
    uint16_t Range_LED_HTotal = 0;
    uint16_t Range_LED_VTotal = 0;
    uint16_t Range_LED_Freq = 0;
    uint16_t Range_LED_Freq_Max = 0;
    uint16_t Range_LED_Freq_Min = 0;
    uint16_t Range_LED_OutCount = 0;
    uint16_t Range_Splic_Mode = 0;  // bit 0 cross, 1 vertical, 2 horizontal, 3 copy
    uint16_t Default_DeviceMode = 0;

    // Limits of the current splicing type (splicing limits of the console).
    uint16_t Splic_WinCount = 0;
    int32_t Splic_LED_Area_Max = 0;
    uint16_t Splic_LED_OutCount = 0;
    uint16_t Splic_LED_W_Max = 0;
    uint16_t Splic_LED_W_Min = 0;
    uint16_t Splic_LED_H_Max = 0;
    uint16_t Splic_LED_H_Min = 0;
    uint16_t Splic_Out_W_Max = 0;
    uint16_t Splic_Out_W_Min = 0;
    uint16_t Splic_Out_H_Max = 0;
    uint16_t Splic_Out_H_Min = 0;
    uint16_t Splic_Out_W_Increment = 0;
    uint16_t Splic_Out_H_Increment = 0;
    uint16_t Splic_Out_ResoFull = 0;
    pugi::xml_node Splic_Node;  // the catalog's "QIV_Splic" of the current type, or null

    // Rotations a window offers: bit 0 none, 1 horizontal mirror, 2 vertical mirror, 3 both.
    uint16_t Range_Win1_Rotation = 0;
    uint16_t Range_Win2_Rotation = 0;
    uint16_t Range_Win3_Rotation = 0;
    uint16_t Range_Win4_Rotation = 0;

    // Picture controls.
    uint16_t Range_Bright_Max = 0, Range_Bright_Min = 0;
    uint16_t Range_Sharpness_Max = 0, Range_Sharpness_Min = 0;
    uint16_t Range_Contrast_Max = 0, Range_Contrast_Min = 0;
    uint16_t Range_Saturation_Max = 0, Range_Saturation_Min = 0;
    uint16_t Range_DyContrast_Max = 0, Range_DyContrast_Min = 0;
    uint16_t Range_ColorTemp_R_Max = 0, Range_ColorTemp_R_Min = 0;
    uint16_t Range_ColorTemp_G_Max = 0, Range_ColorTemp_G_Min = 0;
    uint16_t Range_ColorTemp_B_Max = 0, Range_ColorTemp_B_Min = 0;
    int16_t Range_VGA_X_Max = 0, Range_VGA_X_Min = 0, Range_VGA_Y_Max = 0, Range_VGA_Y_Min = 0;
    uint16_t Range_Audio_Volume_Max = 0, Range_Audio_Volume_Min = 0;
    uint16_t Range_Audio_Volume_H_Max = 0, Range_Audio_Volume_H_Min = 0;
    uint16_t Range_Audio_Volume_L_Max = 0, Range_Audio_Volume_L_Min = 0;
    uint16_t Range_TestPattern = 0;  // highest test pattern number

    std::vector<tag_QIVRangeEDID> Range_EDID;

    uint16_t Schedule_Cycle = 0;
    uint16_t Schedule_Mode = 0;

    // Boot logo (models with a logo only).
    uint32_t LOGO_GrayType = 0;  // 1 monochrome, else colour
    uint32_t LOGO_Image_W = 0;
    uint32_t LOGO_Image_H = 0;
    double LOGO_Multiple = 0.0;  // display scale of the logo preview
    uint32_t LOGO_Firmware_Signal = 0;
    uint32_t LOGO_Firmware_Addr = 0;
    uint16_t LOGO_Firmware_Sector = 0;

    // User-mode storage (generation 0 only).
    uint32_t Mode_Firmware_Signal = 0;
    uint32_t Mode_Firmware_Addr = 0;
    uint32_t Mode_Firmware_Length = 0;

    // Sources: masks over the positions of Source_Array.
    uint16_t Source_List = 0;  // source-table kind
    uint16_t Range_Win1_Source = 0, Range_Win2_Source = 0, Range_Win3_Source = 0, Range_Win4_Source = 0;
    uint16_t Range_Hotspare1_Source = 0, Range_Hotspare2_Source = 0;
    uint16_t Range_Hotspare3_Source = 0, Range_Hotspare4_Source = 0;
    uint16_t Range_QuickCut_Source = 0;
    std::vector<uint16_t> Source_Array;       // source codes
    std::vector<uint16_t> Source_ImageArray;  // connector kind per source
    std::vector<std::string> Source_NameArray;
    uint16_t Source_ArrayCount = 0;
    uint16_t Range_EDID_Source = 0;  // bit i: source i has EDID settings
    uint16_t Range_Cut_Source = 0;   // bit i: source i can be cropped

    // Never filled: the console fills its resolution lists and keeps its splicing maxima itself.
    std::vector<uint16_t> Reso_Array, Reso_In_DVI_Array, Reso_In_HDMI_Array;
    uint32_t Splic_Field_W_Max = 0, Splic_Field_H_Max = 0;
    uint32_t Splic_Vertical_W_Max = 0, Splic_Vertical_H_Max = 0;
    uint32_t Splic_Horizontal_W_Max = 0, Splic_Horizontal_H_Max = 0;
    uint32_t Splic_Copy_W_Max = 0, Splic_Copy_H_Max = 0;
    uint32_t Splic_Field_Area_Max = 0, Splic_Vertical_Area_Max = 0;
    uint32_t Splic_Horizontal_Area_Max = 0, Splic_Copy_Area_Max = 0;

    // Controller types of the built-in sending cards.
    std::vector<uint16_t> TXC_Type_Array;

    bool operator==(const tag_QIVRange&) const = default;
};

}  // namespace kav::vp
