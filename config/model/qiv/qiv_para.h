/*
 * Declares the parameter record that Tqiv keeps in two lists, one for parameters and one for file
 * parameters. The fields are public and start with usable values, so a new record can be added to
 * a list without further setup. Copying through Assign and comparing both depend on the field list
 * in the source file.
 */
#pragma once
// Parameters of one video processor, as read from the device and as edited by the console.
#include <cstdint>
#include <string>

#include "config/model/screen/persistent.h"

namespace kav::cfg {

class TQIV_para : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TQIV_para"; }

    std::uint16_t QIV_Type = 0;
    // Together with QIV_Type this is copied into a task list when the schedule code creates one
    // for the device; later changes here do not reach that list.
    std::uint8_t Address_No = 1;
    // SetDefaultQIVOutputs takes the output sizes from LED_W and LED_H, so call it again after
    // changing them if the outputs should follow.
    std::uint16_t LED_W = 3840, LED_H = 2160, LED_Freq = 60;
    std::uint16_t DeviceMode = 1;
    bool ResoOut_Mode = false;  // false: output takes the LED screen size
    std::uint16_t ResoOut_Ord = 1;
    std::uint16_t ResoOut_L = 1024, ResoOut_V = 768, ResoOut_Freq = 60;
    std::uint16_t ResoIn_DVI_Ord = 1, ResoIn_HDMI_Ord = 1;
    std::uint16_t Brightness = 50, Sharpness = 5, Contrast = 50, Saturation = 50;
    std::uint16_t Dycontrast = 1;
    std::uint16_t ColorTemp_Type = 1;  // 0 custom, 1 warm, 2 nature, 3 cool
    std::uint16_t ColorTemp_R = 128, ColorTemp_G = 128, ColorTemp_B = 128;
    bool Out_Switch = true;
    bool Audio_Status = true;
    std::uint16_t Audio_Volume = 15, Audio_Volume_H = 10, Audio_Volume_L = 10;
    std::uint16_t Usermode = 8;
    // The start type 256 means closed for IsQIVWindowOpen in every generation: it is not 1, and it
    // has bit 8 set but not bit 11. The windows start 100 pixels apart, at 0, 100, 200 and 300,
    // each with its own source.
    std::uint16_t Win1_Type = 256, Win1_Source = 0, Win1_W = 3840, Win1_H = 2160, Win1_X = 0, Win1_Y = 0;
    std::uint16_t Win2_Type = 256, Win2_Source = 1, Win2_W = 3840, Win2_H = 2160, Win2_X = 100, Win2_Y = 100;
    std::uint16_t Win3_Type = 256, Win3_Source = 2, Win3_W = 3840, Win3_H = 2160, Win3_X = 200, Win3_Y = 200;
    std::uint16_t Win4_Type = 256, Win4_Source = 3, Win4_W = 3840, Win4_H = 2160, Win4_X = 300, Win4_Y = 300;
    std::uint16_t Cut_Switch = 0;
    std::uint16_t Select_Window = 0;
    std::uint16_t Cut_X = 0, Cut_Y = 0, Cut_W = 640, Cut_H = 480;
    std::uint16_t Graphic_Switch = 0, Graphic_BackColor = 0;
    std::uint16_t Win1_HotSpare = 0, Win2_HotSpare = 0, Win3_HotSpare = 0, Win4_HotSpare = 0;
    std::uint16_t Static_Frame = 0;
    bool FastCut_Switch = false;
    std::uint16_t FastCut_Source = 6;
    // Signed, unlike the other positions, so these offsets can be negative.
    std::int16_t VGA_X = 0, VGA_Y = 0;
    std::uint16_t Language = 0;
    std::uint16_t Win1_Source_W = 0, Win1_Source_H = 0, Win1_Source_Freq = 0;
    std::uint16_t Win2_Source_W = 0, Win2_Source_H = 0, Win2_Source_Freq = 0;
    std::uint16_t Win3_Source_W = 0, Win3_Source_H = 0, Win3_Source_Freq = 0;
    std::uint16_t Win4_Source_W = 0, Win4_Source_H = 0, Win4_Source_Freq = 0;
    std::uint16_t DP1_EDID_W = 1920, DP1_EDID_H = 1080, DP1_EDID_Freq = 60;
    std::uint16_t DP2_EDID_W = 1920, DP2_EDID_H = 1080, DP2_EDID_Freq = 60;
    std::uint16_t DVI1_EDID_W = 1920, DVI1_EDID_H = 1080, DVI1_EDID_Freq = 60;
    std::uint16_t DVI2_EDID_W = 1920, DVI2_EDID_H = 1080, DVI2_EDID_Freq = 60;
    std::uint16_t HDMI1_EDID_W = 1920, HDMI1_EDID_H = 1080, HDMI1_EDID_Freq = 60;
    std::uint16_t HDMI2_EDID_W = 1920, HDMI2_EDID_H = 1080, HDMI2_EDID_Freq = 60;
    // The crop groups run DP, HDMI, DVI, VGA, the order of the numbers in tag_QIVCropPara::Source.
    // The EDID groups above put DVI before HDMI, so one index cannot serve both.
    std::uint16_t DP1_Cut_X = 0, DP1_Cut_Y = 0, DP1_Cut_W = 640, DP1_Cut_H = 480;
    std::uint16_t DP2_Cut_X = 0, DP2_Cut_Y = 0, DP2_Cut_W = 640, DP2_Cut_H = 480;
    std::uint16_t HDMI1_Cut_X = 0, HDMI1_Cut_Y = 0, HDMI1_Cut_W = 640, HDMI1_Cut_H = 480;
    std::uint16_t HDMI2_Cut_X = 0, HDMI2_Cut_Y = 0, HDMI2_Cut_W = 640, HDMI2_Cut_H = 480;
    std::uint16_t DVI1_Cut_X = 0, DVI1_Cut_Y = 0, DVI1_Cut_W = 640, DVI1_Cut_H = 480;
    std::uint16_t DVI2_Cut_X = 0, DVI2_Cut_Y = 0, DVI2_Cut_W = 640, DVI2_Cut_H = 480;
    std::uint16_t VGA_Cut_X = 0, VGA_Cut_Y = 0, VGA_Cut_W = 640, VGA_Cut_H = 480;
    std::uint16_t Splic_Status = 0;  // 0 equal, 1 tiled, 2 free
    // These start sizes do not match the 3840 x 2160 LED screen above; they agree only once
    // SetDefaultQIVOutputs has run.
    std::uint16_t Out1_W = 2048, Out1_H = 1080, Out1_X = 0, Out1_Y = 0;
    std::uint16_t Out2_W = 2048, Out2_H = 1080, Out2_X = 0, Out2_Y = 0;
    std::uint16_t Out3_W = 2048, Out3_H = 1080, Out3_X = 0, Out3_Y = 0;
    std::uint16_t Out4_W = 2048, Out4_H = 1080, Out4_X = 0, Out4_Y = 0;
    std::uint8_t LOGO_Type = 0;
    // As a std::string this keeps the record from being copied or compared as raw bytes.
    std::string LOGO_File;
    std::uint16_t Switch_Effect = 0;
    std::uint16_t PreMonitor_Reso = 0;
    std::uint16_t MCURAM_ReadWrite = 0;
    std::uint16_t USBDisk = 0;
    std::uint16_t Testpattern = 0;

    // Compares settings field by field, including the address, so equal settings on two devices
    // with different addresses are not equal.
    bool operator==(const TQIV_para& other) const;
};

}  // namespace kav::cfg
