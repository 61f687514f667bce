#pragma once
// The console's main write path: one group of settings of one video processor from the edited
// parameter record. Each task checks the device, reads the device's values of the group, writes
// nothing when they equal the record, else waits until the device is ready, writes, waits until it
// has applied the change, reads the parameter block back and reports it (data report 12).
#include <cstdint>
#include <string>

#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// All four windows at once (the window task's selector).
inline constexpr std::uint16_t kQIVAllWindows = 0xFFFF;

// LED screen size, splicing mode and output rectangles.
bool RunQIVLedScreenTask(QIVTaskEnv& env, const std::string& messageStr, bool applyAll,
                         const cfg::TQIV_para& para);
// Size and position of image window `selector` (1..4) or of all four (kQIVAllWindows).
bool RunQIVWindowParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                           bool applyAll, const cfg::TQIV_para& para);
// Crop rectangle of input source `selector` (0 DP1 .. 6 VGA).
bool RunQIVCropParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                         bool applyAll, const cfg::TQIV_para& para);
// EDID resolution and rate of input `selector` (0 DP1 .. 5 DVI2).
bool RunQIVEdidParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                         bool applyAll, const cfg::TQIV_para& para);

// The four tasks for a worker request (TQIVParasRequest: the record, the apply-to-all flag and the
// selector in qiv_SpecialSign).
bool RunQIVLedScreenRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVWindowParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVCropParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVEdidParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);

}  // namespace kav::vp
