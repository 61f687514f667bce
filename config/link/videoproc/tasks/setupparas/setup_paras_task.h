#pragma once
// Writing the console's edited parameter record to one video processor and reporting the block read
// back. Generations 1 to 3 send every writable parameter in one list write; generation 0 writes
// item by item the groups the special sign selects, only what differs from the device.
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// Groups of settings of generation 0, by bit of the special sign.
enum QIVSetupSign : std::uint16_t {
    kQIVSetupOutputResolution = 1 << 0,
    kQIVSetupDviEdid = 1 << 1,
    kQIVSetupHdmiEdid = 1 << 2,
    kQIVSetupLedScreen = 1 << 3,
    kQIVSetupImage1Window = 1 << 4,
    kQIVSetupSwitchEffect = 1 << 5,
    kQIVSetupImage1Source = 1 << 6,
    kQIVSetupPicture = 1 << 7,
    kQIVSetupCrop = 1 << 8,
    kQIVSetupImage2Window = 1 << 9,
    kQIVSetupGraphic = 1 << 10,
    kQIVSetupImage2Source = 1 << 11,
    kQIVSetupAudio = 1 << 12,
    kQIVSetupLanguage = 1 << 13,
    kQIVSetupOutputState = 1 << 14,
};

// `para` is the console's record: selecting image 1's source (generation 0) clears its Cut_Switch.
bool RunQIVSetupParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t sign, bool applyAll,
                          cfg::TQIV_para& para);

// The task for a worker request (TQIVParasRequest: the record, the apply-to-all flag and the sign).
bool RunQIVSetupParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);

// The triple list of the whole-list write of generations 1 to 3, from the record, by the profile.
QIVBytes BuildQIVSetupList(const tag_QIVRange& profile, const cfg::TQIV_para& para);
// The step total of generation 0 for a sign.
std::uint32_t QIVSetupProto0Total(std::uint16_t sign, std::uint32_t polls);

}  // namespace kav::vp
