#pragma once
// What the GCLK-frequency models of modes 3, 8 and 10 share: the user picks the refresh as a multiple
// of the frame rate (User_Freq_Factor_HR), which is the number of scan sessions per frame; the model
// derives the GCLK frequency that needs, both GCLK levels from a threshold table, the line scan time,
// and the list of refresh rates the chip reaches.
#include <cstdint>
#include <string>

#include "config/model/common/records.h"
#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

// The list control of a display-parameter page that shows the reachable refresh rates.
class TRateListBox {
  public:
    virtual ~TRateListBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text) = 0;
    // -1 selects nothing.
    virtual void SetItemIndex(int index) = 0;
};

// The GCLK level for a needed frequency in MHz (taken with two decimals).
std::uint32_t GClkLevelFor(double mhz);

class TPWM_GClkModel : public TPWM_Model {
  public:
    using TPWM_Model::TPWM_Model;

    std::uint32_t Rxc_PWM_Count() const;
    std::uint32_t Wri_Reg_Time() const;
    // The chosen factor: trunc((R x User_Freq_Factor_HR) / R), the product in 32 bits.
    std::uint32_t Scan_Sessions() const;
    // The GCLK frequency one frame needs, with two decimals; 0 when the frame leaves no time.
    double GClkMHz() const;
    // The computed GCLK level; both levels are the same.
    std::uint32_t GClk_LevelL() const;
    std::uint32_t GClk_LevelH() const { return GClk_LevelL(); }
    std::uint32_t Line_ScanTime() const;
    std::uint32_t GrayScale() const;
    double Brightness() const;
    // The highest refresh rate the chip reaches.
    std::uint32_t Max_RefreshRate() const;
    // Line-time based: min(round(line / fold x f(Freq_L_HR, Freq_H_HR) / 1000 / 16), 384).
    std::uint32_t Rxc_MaxWidth() const override;

    // Fills the list with R x i for i = 1 .. Max_RefreshRate div R, extends the user refresh list with
    // the factors it lacks, and selects item nDefIndex when the list is longer than that.
    void Init_User_Freq_List(TRateListBox& combobox, std::uint32_t nDefIndex);
    // The factor at a position of the user refresh list; 1 outside it.
    std::uint32_t Get_User_Freq_Factor(std::int32_t nIndex) const;
    // The first position of a factor in the user refresh list; 0 when absent.
    std::uint32_t Get_User_Freq_Factor_Inedx(std::uint32_t User_Freq_Factor) const;

  protected:
    // GCLK cycles of one line from the mode's acceleration record (the lookup resets an unknown
    // Scan_Rate_HR).
    virtual std::uint32_t GclkCycles() const = 0;
    // Frame budget factor q of the mode.
    virtual double BudgetFactor() const = 0;

  private:
    TCardinalArray FUserFreqList;  // never cleared; not copied by Assign
};

// Bytes 6 to 13 of a GCLK-frequency block: sessions, line time div 8, the computed level twice.
void PutGClkTimingFigures(std::span<std::uint8_t> block, const TPWM_GClkModel& model);

}  // namespace kav::cfg
