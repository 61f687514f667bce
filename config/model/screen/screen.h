#pragma once
// A configured LED screen: module and scan description, driver-chip identity, RGB order, display
// parameters, receiving and multi-function cards, one area record per sending card, the cabling of
// its card grid, copy screens and the defaults given to new cards.
#include <cstdint>
#include <memory>
#include <string>

#include "config/model/common/enums.h"
#include "config/model/screen/mfc.h"
#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/txc_info.h"

namespace kav::cfg {

class TScreen : public TPersistent {
  public:
    // Defaults, a new GUID, one multi-function card, and the minimum OE width recommended for the
    // scan of the current scan library (SharedData().ScanLibrary) at position Conf_Num.
    TScreen();
    ~TScreen() override;

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TScreen"; }

    std::string Guid;  // 32 upper-case hexadecimal digits
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint8_t ModuleType = 0;  // 0 full colour, 2 single or double colour
    std::uint8_t Scan_Mode = 1;
    std::uint32_t Scan = 16;
    std::uint32_t Conf_Num = 0;  // position of the screen's scan in its class of the scan library
    std::uint32_t Decode = 0;
    std::uint32_t RouteSeq = 1;  // a RouteSeq_Mode ordinal
    std::uint32_t Chip_ID = 0;
    std::uint32_t Chip_ID_Sub = 0;
    std::uint32_t Chip_ID_Ord = 0;
    std::uint8_t DA = 1;
    std::uint8_t OE = 0;
    std::uint8_t Red_MUX = 0;
    std::uint8_t Green_MUX = 1;
    std::uint8_t Blue_MUX = 2;
    Rxc_Connect Connect = Standard_Connect;
    bool ConnectStanded_Ad = false;
    Rxc_Sort Sort = Custom;
    std::uint32_t ColCount = 0;
    std::uint32_t RowCount = 0;
    std::uint8_t def_ChEx_Controller = 0;
    std::uint8_t def_OutputCount = 16;
    std::uint8_t def_DataGroupCount = 2;
    std::uint32_t def_DoorNum = 0;
    bool def_Rxc_ChMuxGUI = true;
    bool def_GroupReverseOrd = false;
    bool CopyScreenEnable = false;
    std::uint16_t CopyScreenCount = 0;

    TRxc_DPARA& DPara() { return *FDPara; }
    const TRxc_DPARA& DPara() const { return *FDPara; }
    TRxc_ChMux& def_Rxc_ChMux() { return *Fdef_Rxc_ChMux; }
    const TRxc_ChMux& def_Rxc_ChMux() const { return *Fdef_Rxc_ChMux; }

    // Largest card load along and across the data route; the door-split load along the route may
    // raise the shift clock of the display parameters to 6 (see the shift-clock guard).
    std::uint32_t GetMaxWidth();
    std::uint32_t GetMaxHeight();
    // The card with the greatest load along the route is split into doors.
    bool GetSliptState() const;
    std::uint32_t RealRxcCount() const;
    std::int32_t ScreenRxcCount() const;

    int AddRxc(std::unique_ptr<TRxc> rxc) { return FRxcs.Add(std::move(rxc)); }
    void DeleteRxc(int Index) { FRxcs.Delete(Index); }
    void ClearRxc() { FRxcs.Clear(); }
    TRxc& GetRxc(int Index) const { return FRxcs.Get(Index); }
    std::int32_t RxcCount() const { return FRxcs.Count(); }

    int AddMfc(std::unique_ptr<TMfc> mfc) { return FMfcs.Add(std::move(mfc)); }
    void DeleteMfc(int Index) { FMfcs.Delete(Index); }
    void ClearMfc() { FMfcs.Clear(); }
    TMfc& GetMfc(int Index) const { return FMfcs.Get(Index); }
    std::int32_t MfcCount() const { return FMfcs.Count(); }

    int AddTxcInfo(std::unique_ptr<TTxcInfo> info) { return FTxcInfos.Add(std::move(info)); }
    void DeleteTxcInfo(int Index) { FTxcInfos.Delete(Index); }
    void ClearTxcInfo() { FTxcInfos.Clear(); }
    TTxcInfo& GetTxcInfo(int Index) const { return FTxcInfos.Get(Index); }
    std::int32_t TxcInfoCount() const { return FTxcInfos.Count(); }

    int Adddef_Rxc_Door(std::unique_ptr<TRxc_Door> door) { return FDefDoors.Add(std::move(door)); }
    void Deletedef_Rxc_Door(int Index) { FDefDoors.Delete(Index); }
    void Cleardef_Rxc_Door() { FDefDoors.Clear(); }
    TRxc_Door& Getdef_Rxc_Door(int Index) const { return FDefDoors.Get(Index); }
    std::int32_t def_Rxc_DoorCount() const { return FDefDoors.Count(); }

  private:
    void GiveRegisterModel();
    void RecommendOEMin();
    // The largest load of the screen's cards in one dimension (`size`): split by the card's doors when
    // the cascade runs `alongRoute`, plain across it. 128 without a card, 0 for a route of no known
    // direction. A load of 224 or more along the route lifts a slower shift clock to 6.
    std::uint32_t MaxCardLoad(bool alongRoute, std::uint32_t TRxc::*size);

    std::unique_ptr<TRxc_DPARA> FDPara;
    std::unique_ptr<TRxc_ChMux> Fdef_Rxc_ChMux;
    OwnedList<TRxc_Door> FDefDoors;
    OwnedList<TRxc> FRxcs;
    OwnedList<TTxcInfo> FTxcInfos;
    OwnedList<TMfc> FMfcs;
};

}  // namespace kav::cfg
