#pragma once
// Where each sending card, and each of its four output ports, sits within one screen.
#include <cstdint>
#include <memory>

#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"

namespace kav::cfg {

class TTxcPortInfo : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTxcPortInfo"; }

    std::uint32_t RealRxcCount = 0;  // receiving cards actually on the port
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Right = 0;
    std::uint32_t Bottom = 0;
};

class TTxcInfo : public TPersistent {
  public:
    TTxcInfo();  // four port records
    ~TTxcInfo() override;
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TTxcInfo"; }

    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Right = 0;
    std::uint32_t Bottom = 0;

    // Sum of the ports' RealRxcCount.
    std::uint32_t RealRxcCount() const;

    int AddTxcPortInfo(std::unique_ptr<TTxcPortInfo> info) { return FPorts.Add(std::move(info)); }
    void DeleteTxcPortInfo(int Index) { FPorts.Delete(Index); }
    void TxcPortInfoClear() { FPorts.Clear(); }
    TTxcPortInfo& GetTxcPortInfo(int Index) const { return FPorts.Get(Index); }
    std::int32_t TxcPortInfoCount() const { return FPorts.Count(); }

  private:
    OwnedList<TTxcPortInfo> FPorts;
};

}  // namespace kav::cfg
