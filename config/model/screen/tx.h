/*
 * Holds a whole screen configuration as plain public fields plus four private lists. TTx owns the
 * cards, screens, on/off times and brightness points: items enter as unique_ptr, are reached by
 * index, and leave through the Delete and Clear methods. Nothing here checks values or ties
 * related fields together, so callers keep them consistent. Copying between objects goes through
 * Assign, which each class overrides.
 */
#pragma once
// The root of a screen configuration (TTx): how the PC reaches the controllers, the sending cards
// (TTxc), the screens, the brightness settings and the two schedules.
#include <cstdint>
#include <memory>
#include <string>

#include "config/model/common/enums.h"
#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"
#include "config/model/screen/screen.h"

namespace kav::cfg {

// One sending card.
class TTxc : public TPersistent {
  public:
    // Defaults, with DVI_Clk the pixel clock of a 1920 x 1080 input at 60 frames.
    TTxc();
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTxc"; }

    std::uint16_t Addr = 0xF000;
    std::uint16_t Control_Type = 0x0A00;
    bool Resolution_Custom = false;
    std::uint16_t Resolution_X = 0;
    std::uint16_t Resolution_Y = 0;
    std::uint16_t Resolution_W = 1920;
    std::uint16_t Resolution_H = 1080;
    std::uint16_t LCD_W = 1920;
    std::uint16_t LCD_H = 1080;
    std::uint16_t DVI_Frame = 60;
    // The zero is replaced in the constructor body, so a new card starts with a calculated clock.
    double DVI_Clk = 0.0;
    bool Custom_Port = true;
    std::uint16_t Pix_inc = 466;
    // Four ports with the same layout of fields, written out one by one; a change to one set
    // usually belongs in the other three and in Assign. By default each port has the same 1920 x
    // 320 area at 0, 0, so the ports overlap until they are placed.
    std::uint16_t Port1_X = 0, Port1_Y = 0, Port1_W = 1920, Port1_H = 320, Port1_R = 0, Port1_B = 0,
                  Port1_RxcCount = 0;
    std::uint16_t Port2_X = 0, Port2_Y = 0, Port2_W = 1920, Port2_H = 320, Port2_R = 0, Port2_B = 0,
                  Port2_RxcCount = 0;
    std::uint16_t Port3_X = 0, Port3_Y = 0, Port3_W = 1920, Port3_H = 320, Port3_R = 0, Port3_B = 0,
                  Port3_RxcCount = 0;
    std::uint16_t Port4_X = 0, Port4_Y = 0, Port4_W = 1920, Port4_H = 320, Port4_R = 0, Port4_B = 0,
                  Port4_RxcCount = 0;
    std::uint16_t Port_Frame = 60;
    std::uint8_t Version_Sub = 1;  // low four bits select the maximum pixel clock
    std::uint16_t Port_MinWidth = 256;
    std::uint16_t Port_MinHeight = 64;
    bool Support_3D = false;
    bool Enable_3D = false;
    std::uint8_t Signal_3D = 0;
    std::uint16_t DelayTime_3D = 0;
};

// One daily on/off time.
class TTimerSwitch : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTimerSwitch"; }

    // The defaults switch on at 08:00 and off at 20:00. The fields accept any byte, so hours above
    // 23 or minutes above 59 are not caught here.
    std::uint8_t ON_Hour = 8;
    std::uint8_t ON_Minute = 0;
    std::uint8_t OFF_Hour = 20;
    std::uint8_t OFF_Minute = 0;
};

// One timed brightness point.
class TTimerBright : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTimerBright"; }

    std::uint8_t Hour = 8;
    std::uint8_t Minute = 0;
    // 255 is the largest value the field can hold.
    std::uint8_t BrightLevel = 255;
};

// The 16 light-sensor thresholds a new configuration starts with.
inline constexpr const char* kDefaultBrightLevels =
    "10,24,60,148,280,437,550,693,873,1100,1793,3336,6207,11551,21495,40000";

class TTx : public TPersistent {
  public:
    // Defaults, one default sending card, no screens, no schedules.
    TTx();
    ~TTx() override;
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTx"; }

    bool TxcArea_Custom = false;
    // The type is written with its namespace because the member has the same name and hides the
    // enum inside the class.
    kav::cfg::Tx_Mode Tx_Mode = Sync_Mode;
    std::uint8_t RxcModeIndex = 0;
    bool SerialOpen = false;
    std::uint32_t SerialPort = 0;
    std::uint8_t Nic_Ord = 0;
    std::uint8_t FPS_Half_Flag = 0;
    std::uint8_t Rxc_HighRefresh = 1;  // 1 high refresh, 0 normal
    std::uint8_t MCU_Data_Type = 0;
    std::int32_t BrightSetMode = 0;
    TBrightness_Mode AdjustBrightMode = Brightness_Manual;
    std::uint8_t BrightLevel = 255;
    // Kept as comma-separated text; this class neither parses it nor checks how many thresholds it
    // has.
    std::string BrightLevels = kDefaultBrightLevels;

    // Takes ownership, so the caller's pointer is empty afterwards. The other Add methods work the
    // same way.
    int AddTxc(std::unique_ptr<TTxc> txc) { return FTxcs.Add(std::move(txc)); }
    // Later cards move down one index, so delete from the end when removing several. Do not keep a
    // reference to a deleted card.
    void DeleteTxc(int Index) { FTxcs.Delete(Index); }
    void TxcClear() { FTxcs.Clear(); }
    // Gives a changeable reference even from a const TTx, so a const configuration does not
    // protect its items. Check TxcCount first: the list can be emptied.
    TTxc& GetTxc(int Index) const { return FTxcs.Get(Index); }
    std::int32_t TxcCount() const { return FTxcs.Count(); }

    int AddScreen(std::unique_ptr<TScreen> screen) { return FScreens.Add(std::move(screen)); }
    void DeleteScreen(int Index) { FScreens.Delete(Index); }
    void ScreenClear() { FScreens.Clear(); }
    // A screen reference stays good across TTx::Assign as long as the source has a screen at that
    // index, because screens are updated in place.
    TScreen& GetScreen(int Index) const { return FScreens.Get(Index); }
    std::int32_t ScreenCount() const { return FScreens.Count(); }

    int AddTimerSwitch(std::unique_ptr<TTimerSwitch> item) { return FTimerSwitches.Add(std::move(item)); }
    void DeleteTimerSwitch(int Index) { FTimerSwitches.Delete(Index); }
    void TimerSwitchClear() { FTimerSwitches.Clear(); }
    TTimerSwitch& GetTimerSwitch(int Index) const { return FTimerSwitches.Get(Index); }
    std::int32_t TimerSwitchCount() const { return FTimerSwitches.Count(); }

    int AddTimerBright(std::unique_ptr<TTimerBright> item) { return FTimerBrights.Add(std::move(item)); }
    void DeleteTimerBright(int Index) { FTimerBrights.Delete(Index); }
    void TimerBrightClear() { FTimerBrights.Clear(); }
    TTimerBright& GetTimerBright(int Index) const { return FTimerBrights.Get(Index); }
    std::int32_t TimerBrightCount() const { return FTimerBrights.Count(); }

  private:
    // The one list that is not empty after construction.
    OwnedList<TTxc> FTxcs;
    OwnedList<TScreen> FScreens;
    OwnedList<TTimerSwitch> FTimerSwitches;
    OwnedList<TTimerBright> FTimerBrights;
};

}  // namespace kav::cfg
