#pragma once
// Moving a video processor's timed tasks between the PC and the device: the schedule write sends a
// task list, the schedule read hands the device's schedule to the report window (data report 17).
// Both run only for models whose catalog entry allows schedules.
#include <cstdint>
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/link/worker/worker_request.h"
#include "config/model/qiv/qiv_task.h"

namespace kav::vp {

// What a model's catalog entry says about schedules.
struct QIVScheduleSupport {
    bool found = false;           // the model is in the catalog
    bool enableSchedule = false;  // "Enable_Schedule"
    std::uint16_t cycles = 0;     // "Schedule_Cycle": bit 0 single ... bit 3 per month
    std::uint16_t modes = 0;      // "Schedule_Mode": bit 0 mode switch, 1 output control, 2 source

    bool Supported() const { return found && enableSchedule && cycles != 0 && modes != 0; }
};
QIVScheduleSupport ReadQIVScheduleSupport(pugi::xml_node classList, std::uint16_t type);

using QIVScheduleSupportFn = std::function<QIVScheduleSupport(std::uint16_t type)>;

// Sends `list` to its device (Address_No, expected model QIV_Type) with command 0x88.
bool RunQIVWriteScheduleTask(QIVTaskEnv& env, const QIVScheduleSupportFn& support,
                             const std::string& messageStr, bool applyAll, const cfg::TQIV_TaskList& list);
// Reads the schedule of device n (expected model `type`) with command 0x89.
bool RunQIVReadScheduleTask(QIVTaskEnv& env, const QIVScheduleSupportFn& support,
                            const std::string& messageStr, bool applyAll, std::uint8_t device,
                            std::uint16_t type);

// The tasks for worker requests: the write takes a TQIVTaskListRequest (the
// request's own std::shared_ptr<cfg::TQIV_TaskList>, or a cfg::TQIV_TaskList* the caller keeps alive), the
// read a TQIVItemRequest. The schedule support comes from the shared state's catalog.
bool RunQIVWriteScheduleLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                             const link::TWorkerRequest& request);
bool RunQIVReadScheduleLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                            const link::TWorkerRequest& request);

}  // namespace kav::vp
