#pragma once
// The schedule of a video processor: one task, and the task list of one device.
#include <cstdint>
#include <memory>

#include "config/model/common/records.h"
#include "config/model/screen/owned_list.h"
#include "config/model/screen/persistent.h"
#include "platform/win/clock.h"

namespace kav::cfg {

// Day count since 1899-12-30 of a wall-clock time, in local time.
TDateTime ToDateTime(kav::win::Clock::WallTime t);

class TQIV_OneTask : public TPersistent {
  public:
    // Task slot `number` with `state`, starting at `dateTime`; every other byte 0.
    TQIV_OneTask(std::uint8_t number, std::uint8_t state, TDateTime dateTime);
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TQIV_OneTask"; }

    std::uint8_t Task_Number = 0;       // slot 0..7
    std::uint8_t Task_State = 0;        // 0 disabled
    std::uint8_t Task_RepeatCycle = 0;  // "Single", "Per day", "Per week", "Per month"
    TDateTime Task_DateTime = 0;
    std::uint8_t Task_Week = 0;  // weekday bits
    std::uint8_t Task_RepeatByte2 = 0;
    std::uint8_t Task_RepeatByte3 = 0;
    std::uint8_t Task_Mode = 0;  // "Mode switch", "Output control", "Source switch"
    std::uint8_t Task_ModeByte1 = 0;

    bool operator==(const TQIV_OneTask& other) const;
};

class TQIV_TaskList : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TQIV_TaskList"; }

    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 1;

    int AddQIV_Task(std::unique_ptr<TQIV_OneTask> task) { return FTasks.Add(std::move(task)); }
    void ClearQIV_Tasks() { FTasks.Clear(); }
    void DeleteQIV_Tasks(int Index) { FTasks.Delete(Index); }
    TQIV_OneTask& GetQIV_Task(int Index) const { return FTasks.Get(Index); }
    std::int32_t GetQIV_TaskCount() const { return FTasks.Count(); }
    std::int32_t QIV_TaskCount() const { return FTasks.Count(); }

  private:
    OwnedList<TQIV_OneTask> FTasks;
};

}  // namespace kav::cfg
