#pragma once
// Display parameters of one screen: how its receiving cards drive the LED driver chips. Two complete
// sets, one for normal receiving-card firmware and one (suffix _HR) for high-refresh firmware, the
// RS-table and row-order lists of each, and the driver chip's register model.
#include <cstdint>
#include <memory>
#include <string>

#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"

namespace kav::cfg {

// One 16-bit entry of an RS table.
class TRxc_RSTableItem : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TRxc_RSTableItem"; }

    std::uint16_t RSTableItem = 0;
};

// One entry of a row order.
class TWordItem : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TWordItem"; }

    std::uint16_t WordItem = 0;
};

// The high-refresh gray table a new object starts with: eight rows of twelve [a-b] pairs.
const std::string& DefaultCustomGrayTable();

class TRxc_DPARA : public TPersistent {
  public:
    TRxc_DPARA();
    ~TRxc_DPARA() override;

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TRxc_DPARA"; }

    // Frees the register model, if any.
    void Free_PWM();
    // Freq_H in the high nibble, Freq_L in the low nibble.
    std::uint8_t GetFreqValue() const;
    // Freq_L := low nibble, Freq_H := high nibble; Freq is left alone.
    void SplitFreq(std::uint8_t FreqValue);

    // High-refresh set.
    TRxc_DisplayMode_HR Display_Mode_HR = Display_RefreshRate_HR;
    std::uint8_t Gray_Scale_HR = 12;
    std::uint8_t H_Forward_HR = 6;
    std::uint8_t H_En_HR = 6;
    std::uint8_t H_Back_HR = 6;
    std::uint8_t Freq_L_HR = 3;
    std::uint8_t Freq_H_HR = 3;
    std::uint8_t Freq_HR = 6;
    std::uint8_t Clk_Phase_HR = 0;
    std::uint8_t OE_Forward_HR = 9;
    std::uint16_t OE_Min_HR = 7;
    std::uint8_t OE_Back_HR = 0;
    bool RSTable_Enabled_HR = true;
    bool Pwm_Register_HR = false;
    // The driver chip's register model; owned. Whoever replaces it frees the old one.
    std::unique_ptr<TPersistent> Pwm_HR;
    std::uint8_t NoSignal_HR = 0;  // 0 "Last frame", 1 "Black screen"
    std::uint32_t User_Freq_Factor_HR = 2;
    std::uint32_t Scan_Rate_HR = 4;
    std::uint32_t Scan_Num_HR = 0;
    std::uint32_t Scene_Time_HR = 0;
    std::string Custom_GrayTable_HR;
    TRxc_BrightMode_HR BrightMode_HR = BrightMode_Normal;

    // Normal set and the parts both share.
    TRxc_DisplayMode Display_Mode = Display_Recommended;
    std::uint8_t Gray_Scale = 12;
    std::uint8_t H_Forward = 8;
    std::uint8_t H_En = 23;
    std::uint8_t H_Back = 9;
    std::uint8_t Freq_L = 3;
    std::uint8_t Freq_H = 3;
    std::uint8_t Freq = 6;
    std::uint8_t Clk_Phase = 0;
    std::uint8_t OE_Forward = 9;
    std::uint16_t OE_Min = 7;
    std::uint8_t OE_Back = 0;
    std::uint16_t OE_Min_Min = 1;
    std::uint16_t OE_Min_Max = 1000;
    bool OE_Min_Auto = true;
    TRxc_OEMin_Mode OE_Min_Mode = OEMin_Recommended;
    std::uint8_t NoSignal = 0;
    std::uint8_t DataGroup = 0;
    TGamma_Type Gamma_Type = GammaType_Normal;
    TGamma_Ad_Type Gamma_Ad_Type = GammaAd_Custom;
    TGamma_Mode Gamma_Mode = Gamma_Reduction;
    TGamma_Quality Gamma_Quality = Quality_Soft;
    std::uint8_t GAMMA_R = 28;
    std::uint8_t GAMMA_G = 28;
    std::uint8_t GAMMA_B = 28;
    TGAM_TABLE Custom_GAMR{};
    TGAM_TABLE Custom_GAMG{};
    TGAM_TABLE Custom_GAMB{};
    std::string GAMMA_Custom_File;
    std::uint8_t WhiteBlance_R = 100;
    std::uint8_t WhiteBlance_G = 100;
    std::uint8_t WhiteBlance_B = 100;
    std::uint16_t Blanking = 20;
    std::uint8_t WrapTime = 0;
    bool EnableAfterglow = true;
    std::uint8_t AfterglowPolarity = 1;
    std::uint16_t AfterglowStart = 0;
    std::uint16_t AfterglowEnd = 10;
    std::uint8_t Silan = 0;  // 1 for Silan driver chips

    // RS table and row order, normal.
    int AddRSTableItem(std::unique_ptr<TRxc_RSTableItem> item) { return FRSTable.Add(std::move(item)); }
    void DeleteRSTableItem(int Index) { FRSTable.Delete(Index); }
    void ClearRSTableItem() { FRSTable.Clear(); }
    TRxc_RSTableItem& GetRSTableItem(int Index) const { return FRSTable.Get(Index); }
    std::int32_t RSTableItemCount() const { return FRSTable.Count(); }

    int AddRowOrderItem(std::unique_ptr<TWordItem> item) { return FRowOrder.Add(std::move(item)); }
    void DeleteRowOrderItem(int Index) { FRowOrder.Delete(Index); }
    void ClearRowOrderItem() { FRowOrder.Clear(); }
    TWordItem& GetRowOrderItem(int Index) const { return FRowOrder.Get(Index); }
    std::int32_t RowOrderItemCount() const { return FRowOrder.Count(); }

    // RS table and row order, high refresh.
    int AddRSTableItem_HR(std::unique_ptr<TRxc_RSTableItem> item) { return FRSTable_HR.Add(std::move(item)); }
    void DeleteRSTableItem_HR(int Index) { FRSTable_HR.Delete(Index); }
    void ClearRSTableItem_HR() { FRSTable_HR.Clear(); }
    TRxc_RSTableItem& GetRSTableItem_HR(int Index) const { return FRSTable_HR.Get(Index); }
    std::int32_t RSTableItem_HRCount() const { return FRSTable_HR.Count(); }

    int AddRowOrderItem_HR(std::unique_ptr<TWordItem> item) { return FRowOrder_HR.Add(std::move(item)); }
    void DeleteRowOrderItem_HR(int Index) { FRowOrder_HR.Delete(Index); }
    void ClearRowOrderItem_HR() { FRowOrder_HR.Clear(); }
    TWordItem& GetRowOrderItem_HR(int Index) const { return FRowOrder_HR.Get(Index); }
    std::int32_t RowOrderItem_HRCount() const { return FRowOrder_HR.Count(); }

  private:
    OwnedList<TRxc_RSTableItem> FRSTable;
    OwnedList<TWordItem> FRowOrder;
    OwnedList<TRxc_RSTableItem> FRSTable_HR;
    OwnedList<TWordItem> FRowOrder_HR;
};

}  // namespace kav::cfg
