#pragma once
// The user-mode tasks of the worker thread: reading what a mode holds (every generation), and saving,
// clearing and loading a mode of a generation-0 device, whose modes live in flash sectors the PC reads
// and erases itself. On generations 1 to 3 saving, clearing and loading are register writes of the
// user-mode parameter, which these tasks hand to the register write task.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/link/worker/worker_request.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// Where a model keeps its generation-0 modes ("Mode_Firmware_Signal", "Mode_Firmware_Length" of its
// catalog entry); both 0 when the model is not in the catalog.
struct QIVModeLayout {
    std::uint32_t signal = 0;
    std::uint32_t length = 0;
};
using QIVModeLayoutFn = std::function<QIVModeLayout(std::uint16_t type)>;

// Device n, its expected model and the mode (generation 0 counts from 1, the others from 0).
struct QIVUserModeRequest {
    std::uint8_t device = 1;
    std::uint16_t type = 0;
    std::uint8_t mode = 0;
    bool applyAll = false;
};

bool RunQIVReadModeUserTask(QIVTaskEnv& env, const QIVModeLayoutFn& layout, const std::string& messageStr,
                            const QIVUserModeRequest& request);
// The device and the expected model are the record's Address_No and QIV_Type.
bool RunQIVSaveModeTask(QIVTaskEnv& env, const std::string& messageStr, std::uint8_t mode,
                        const cfg::TQIV_para& para);
bool RunQIVClearModeTask(QIVTaskEnv& env, const std::string& messageStr, const QIVUserModeRequest& request);
bool RunQIVSetupModeTask(QIVTaskEnv& env, const std::string& messageStr, const QIVUserModeRequest& request);

// The tasks for a worker request: reading, clearing and loading take a TQIVItemRequest (device, type,
// the mode in qiv_addr), saving a TQIVParasRequest (the record, the mode in qiv_SpecialSign). A
// request without its data fails with nothing sent.
bool RunQIVReadModeUserRequest(QIVTaskEnv& env, const QIVModeLayoutFn& layout,
                               const link::TWorkerRequest& request);
bool RunQIVSaveModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVClearModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVSetupModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);

}  // namespace kav::vp
