/*
 * Fills a new configuration with its defaults and copies one configuration into another. Each
 * Assign gets a typed view of the source from AssignSource and then copies field by field.
 * TTx::Assign also brings its four owned lists into line with the source: cards and both schedules
 * go through AssignCopies, while screens are matched by index. A field added to one of these
 * classes must be added to its Assign too, or copies silently keep their old value.
 */
#include "config/model/screen/tx.h"

#include "config/model/edid/edid.h"

namespace kav::cfg {

TTxc::TTxc() {
    // Member initializers have already run, so Version_Sub is 1 here. The clock is worked out just
    // this once: changing the resolution or Version_Sub later does not update DVI_Clk.
    TEdid edid(1920, 1080, Version_Sub, 60);
    edid.Get_Edid();
    DVI_Clk = edid.ClkFreq;
}

// DVI_Clk is copied as stored, not recalculated from the copied resolution.
void TTxc::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTxc>(Source, *this);
    Addr = s.Addr;
    Control_Type = s.Control_Type;
    Resolution_Custom = s.Resolution_Custom;
    Resolution_X = s.Resolution_X;
    Resolution_Y = s.Resolution_Y;
    Resolution_W = s.Resolution_W;
    Resolution_H = s.Resolution_H;
    LCD_W = s.LCD_W;
    LCD_H = s.LCD_H;
    DVI_Frame = s.DVI_Frame;
    DVI_Clk = s.DVI_Clk;
    Custom_Port = s.Custom_Port;
    Pix_inc = s.Pix_inc;
    Port1_X = s.Port1_X, Port1_Y = s.Port1_Y, Port1_W = s.Port1_W, Port1_H = s.Port1_H;
    Port1_R = s.Port1_R, Port1_B = s.Port1_B, Port1_RxcCount = s.Port1_RxcCount;
    Port2_X = s.Port2_X, Port2_Y = s.Port2_Y, Port2_W = s.Port2_W, Port2_H = s.Port2_H;
    Port2_R = s.Port2_R, Port2_B = s.Port2_B, Port2_RxcCount = s.Port2_RxcCount;
    Port3_X = s.Port3_X, Port3_Y = s.Port3_Y, Port3_W = s.Port3_W, Port3_H = s.Port3_H;
    Port3_R = s.Port3_R, Port3_B = s.Port3_B, Port3_RxcCount = s.Port3_RxcCount;
    Port4_X = s.Port4_X, Port4_Y = s.Port4_Y, Port4_W = s.Port4_W, Port4_H = s.Port4_H;
    Port4_R = s.Port4_R, Port4_B = s.Port4_B, Port4_RxcCount = s.Port4_RxcCount;
    Port_Frame = s.Port_Frame;
    Version_Sub = s.Version_Sub;
    Port_MinWidth = s.Port_MinWidth;
    Port_MinHeight = s.Port_MinHeight;
    Support_3D = s.Support_3D;
    Enable_3D = s.Enable_3D;
    Signal_3D = s.Signal_3D;
    DelayTime_3D = s.DelayTime_3D;
}

void TTimerSwitch::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTimerSwitch>(Source, *this);
    ON_Hour = s.ON_Hour;
    ON_Minute = s.ON_Minute;
    OFF_Hour = s.OFF_Hour;
    OFF_Minute = s.OFF_Minute;
}

void TTimerBright::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTimerBright>(Source, *this);
    Hour = s.Hour;
    Minute = s.Minute;
    BrightLevel = s.BrightLevel;
}

TTx::TTx() {
    // Gives a new configuration one card to edit; an Assign from a source with no cards removes it
    // again.
    FTxcs.Add(std::make_unique<TTxc>());
}

TTx::~TTx() = default;

void TTx::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TTx>(Source, *this);
    // Assigning to itself stops here, before any list would be rebuilt from its own items.
    if (&s == this) return;
    TxcArea_Custom = s.TxcArea_Custom;
    Tx_Mode = s.Tx_Mode;
    RxcModeIndex = s.RxcModeIndex;
    SerialOpen = s.SerialOpen;
    SerialPort = s.SerialPort;
    Nic_Ord = s.Nic_Ord;
    FPS_Half_Flag = s.FPS_Half_Flag;

    FTxcs.AssignCopies(s.FTxcs);

    // Screens keep their identity: surplus ones go from the end, missing ones are appended, and each
    // is then assigned in place from the source screen with the same index.
    while (FScreens.Count() > s.FScreens.Count())
        FScreens.Delete(FScreens.Count() - 1);
    while (FScreens.Count() < s.FScreens.Count())
        FScreens.Add(std::make_unique<TScreen>());
    // Both counts are equal by now, so each index is valid in both lists.
    for (int i = 0; i < FScreens.Count(); ++i)
        FScreens.Get(i).Assign(s.FScreens.Get(i));

    Rxc_HighRefresh = s.Rxc_HighRefresh;
    MCU_Data_Type = s.MCU_Data_Type;
    BrightSetMode = s.BrightSetMode;
    AdjustBrightMode = s.AdjustBrightMode;
    BrightLevel = s.BrightLevel;
    BrightLevels = s.BrightLevels;

    FTimerSwitches.AssignCopies(s.FTimerSwitches);
    FTimerBrights.AssignCopies(s.FTimerBrights);
}

}  // namespace kav::cfg
