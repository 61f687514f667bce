#pragma once
// A receiving card of a screen, its doors (groups of consecutive outputs) and its channel mapping.
#include <array>
#include <cstdint>
#include <memory>

#include "config/model/common/records.h"
#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"

namespace kav::cfg {

class TRxc_Door : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TRxc_Door"; }

    std::uint8_t SOutput_Ord = 0;   // first output
    std::uint8_t EOutput_Ord = 11;  // last output
    std::uint16_t DoorWidth = 384;  // pixels the door carries
};

// Mapping of a card's 32 data channels; identity by default.
class TRxc_ChMux : public TPersistent {
  public:
    TRxc_ChMux();
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TRxc_ChMux"; }

    bool Normal = true;
    bool Odd_Even = false;
    bool ReverseOrd = false;
    // Ch0_Mux .. Ch31_Mux.
    std::array<std::uint8_t, 32> Ch_Mux{};
    std::uint8_t& ChMux(int channel) { return Ch_Mux.at(static_cast<std::size_t>(channel)); }
    std::uint8_t ChMux(int channel) const { return Ch_Mux.at(static_cast<std::size_t>(channel)); }
};

class TRxc : public TPersistent {
  public:
    TRxc();
    ~TRxc() override;
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TRxc"; }

    bool Empty = false;  // the grid cell holds no card
    bool Seted = false;  // sending card and port assigned
    std::uint32_t TxcOrd = 0;
    std::uint32_t TxcPortOrd = 0;
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 128;
    std::uint32_t Height = 96;
    std::uint32_t SetOrd = 0;
    std::uint32_t RealOrd = 0;
    std::uint16_t CopyScreenOrd = 0;  // 0 for the screen itself, n for copy screen n
    std::uint8_t ChEx_Controller = 0;
    std::uint8_t OutputCount = 12;
    std::uint8_t DataGroupCount = 2;
    bool Rxc_ChMuxGUI = true;
    bool GroupReverseOrd = false;
    std::uint32_t DoorNum = 0;  // 0 none, else 2 to 8
    TTeam_DATA_OFFSET Team_Data_Offset{};
    TDATA_OFFSET Data_Offset{};
    bool Data_Offset_Ch = false;
    bool Data_Offset_None = true;

    TRxc_ChMux& Rxc_ChMux() { return *FRxc_ChMux; }
    const TRxc_ChMux& Rxc_ChMux() const { return *FRxc_ChMux; }

    int AddRxc_Door(std::unique_ptr<TRxc_Door> door) { return FDoors.Add(std::move(door)); }
    void DeleteRxc_Door(int Index) { FDoors.Delete(Index); }
    void ClearRxc_Door() { FDoors.Clear(); }
    TRxc_Door& GetRxc_Door(int Index) const { return FDoors.Get(Index); }
    std::int32_t Rxc_DoorCount() const { return FDoors.Count(); }

  private:
    std::unique_ptr<TRxc_ChMux> FRxc_ChMux;
    OwnedList<TRxc_Door> FDoors;
};

}  // namespace kav::cfg
