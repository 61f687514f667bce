#pragma once
// The connected video processors: link kind, serial port, chosen adapters, and per device its
// parameters as read, the console's working copy and its schedule.
#include <cstdint>
#include <memory>

#include "config/model/common/enums.h"
#include "config/model/qiv/qiv_para.h"
#include "config/model/qiv/qiv_task.h"
#include "config/model/screen/owned_list.h"

namespace kav::cfg {

class Tqiv {
  public:
    // One default parameter record, one default file record and one empty task list.
    Tqiv();
    Tqiv(const Tqiv&) = delete;
    Tqiv& operator=(const Tqiv&) = delete;

    QIV_Comm_Mode QIV_Comm_mode = Serial_connect;
    std::uint16_t Equipment = 0;
    bool SerialOpen = false;
    std::uint32_t SerialPort = 0;
    std::uint8_t Nic_Ord = 0;
    std::uint8_t Wifi_Ord = 0;

    int AddQIV_para(std::unique_ptr<TQIV_para> p) { return FParas.Add(std::move(p)); }
    int AddQIV_filepara(std::unique_ptr<TQIV_para> p) { return FFileParas.Add(std::move(p)); }
    int AddQIV_TaskList(std::unique_ptr<TQIV_TaskList> l) { return FTaskLists.Add(std::move(l)); }
    void DeleteQIV_paras(int Index) { FParas.Delete(Index); }
    void DeleteQIV_fileparas(int Index) { FFileParas.Delete(Index); }
    void DeleteQIV_TaskLists(int Index) { FTaskLists.Delete(Index); }
    void QIV_parasClear() { FParas.Clear(); }
    void QIV_fileparasClear() { FFileParas.Clear(); }
    void QIV_TaskListsClear() { FTaskLists.Clear(); }
    TQIV_para& GetQIV_para(int Index) const { return FParas.Get(Index); }
    TQIV_para& GetQIV_filepara(int Index) const { return FFileParas.Get(Index); }
    TQIV_TaskList& GetQIV_TaskList(int Index) const { return FTaskLists.Get(Index); }
    std::int32_t GetQIV_paraCount() const { return FParas.Count(); }
    std::int32_t GetQIV_fileparaCount() const { return FFileParas.Count(); }
    std::int32_t GetQIV_TaskListCount() const { return FTaskLists.Count(); }

  private:
    OwnedList<TQIV_para> FParas;
    OwnedList<TQIV_para> FFileParas;
    OwnedList<TQIV_TaskList> FTaskLists;
};

}  // namespace kav::cfg
