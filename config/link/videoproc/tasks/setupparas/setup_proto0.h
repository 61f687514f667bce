#pragma once
// The item-by-item setup of generation-0 devices.
#include <cstdint>
#include <string>

#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// Runs the steps after the device check; `steps` counts towards QIVSetupProto0Total.
bool RunQIVSetupProto0(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t sign,
                       cfg::TQIV_para& para, TQIVSteps& steps);

}  // namespace kav::vp
