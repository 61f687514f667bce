/*
 * Ties request kinds to task functions and registers them with the communication worker.
 * RegisterQIVTasks works out which building blocks it was given, skips the table lines that need
 * others, and stores an operation for each remaining line. When the worker runs such an operation,
 * RunQIVTask marks the shared state as busy, builds the call from the job and hands over to the
 * task function. A new task needs a table line whose mask names the blocks it calls, because that
 * mask is the sole check against running a task on an empty block.
 */
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"
#include "config/link/videoproc/tasks/devicetasks/device_task_lines.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_request.h"
#include "config/link/videoproc/tasks/logo/logo_upload_request.h"
#include "config/link/videoproc/tasks/netconfig/net_config_tasks.h"
#include "config/link/videoproc/tasks/readparas/qiv_read_paras_task.h"
#include "config/link/videoproc/tasks/regwrite/write_com_para_line.h"
#include "config/link/videoproc/tasks/schedule/schedule_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_line.h"
#include "config/link/videoproc/tasks/usermode/user_mode_lines.h"
#include "config/link/videoproc/tasks/versions/read_version_task.h"

namespace kav::vp {
namespace {

// The blocks a task runs on.
enum TQIVBlockNeed : unsigned {
    // One bit per block, so that a line's needs combine with | and are tested in a single
    // comparison. A new block needs its own bit here and a line in GivenBlocks; without the
    // latter, tasks needing it would never register.
    NeedIdentify = 1u << 0,
    NeedModel = 1u << 1,
    NeedProfile = 1u << 2,
    NeedParameters = 1u << 3,
    NeedEdid = 1u << 4,
    NeedCrop = 1u << 5,
    NeedSchedule = 1u << 6,
};

// One request kind with its task function and the mask of blocks that must be present. A block the
// function calls but the mask omits goes unnoticed at registration.
struct TQIVTaskLine {
    cfg::TSendType kind;
    TQIVTaskRunner run;
    unsigned needs;
};

// Translates the blocks that are set into the bits of TQIVBlockNeed; an unset callable tests false
// and leaves its bit clear.
unsigned GivenBlocks(const TQIVTaskBlocks& b) {
    unsigned given = 0;
    if (b.identify) given |= NeedIdentify;
    if (b.lookUpModel) given |= NeedModel;
    if (b.currentProfile) given |= NeedProfile;
    if (b.queryParameters) given |= NeedParameters;
    if (b.queryEdid) given |= NeedEdid;
    if (b.queryCrop) given |= NeedCrop;
    if (b.readSchedule) given |= NeedSchedule;
    return given;
}

// Clears QIVRequestRunning however the task ends.
class RequestRunningFlag {
  public:
    explicit RequestRunningFlag(TQIVSharedState& state) : state_(state) { state_.QIVRequestRunning = true; }
    ~RequestRunningFlag() { state_.QIVRequestRunning = false; }
    // Not copyable, because the destructor of a copy would clear the flag while the task is still
    // running.
    RequestRunningFlag(const RequestRunningFlag&) = delete;
    RequestRunningFlag& operator=(const RequestRunningFlag&) = delete;

  private:
    TQIVSharedState& state_;
};

// clang-format off
constexpr TQIVTaskLine kQIVTasks[] = {
    {cfg::SendType_QIV_Connecting, &RunQIVConnectTask,   NeedIdentify | NeedModel | NeedParameters | NeedSchedule},
    {cfg::SendType_QIV_ReadVersion, &RunQIVReadVersionLine, NeedIdentify},
    {cfg::SendType_QIV_ReadParas,  &RunQIVReadParasTask, NeedIdentify | NeedProfile | NeedParameters | NeedEdid | NeedCrop | NeedSchedule},
    {cfg::SendType_QIV_UpdateFirmware, &RunQIVUpdateFirmwareTask, NeedIdentify | NeedProfile},
    {cfg::SendType_QIV_LOGO,       &RunQIVLogoTask,      NeedIdentify},
    {cfg::SendType_QIV_IPConfig,   &RunQIVIPConfigTask,  0},
    {cfg::SendType_QIV_Netsearch,  &RunQIVNetSearchTask, 0},
    {cfg::SendType_WiFi_Update,    &RunQIVWifiUpdateTask, 0},
    {cfg::SendType_QIV_SetupParas,   &RunQIVSetupParasLine,   NeedIdentify},
    {cfg::SendType_QIV_WriteComPara, &RunQIVWriteComParaLine, NeedIdentify | NeedModel},
    {cfg::SendType_VPH_LEDscreen,    &RunQIVLedScreenLine,    NeedIdentify},
    {cfg::SendType_VPH_Windowparas,  &RunQIVWindowParasLine,  NeedIdentify},
    {cfg::SendType_VPH_Cropparas,    &RunQIVCropParasLine,    NeedIdentify},
    {cfg::SendType_VPH_EDIDparas,    &RunQIVEdidParasLine,    NeedIdentify},
    {cfg::SendType_QIV_VGADDC,       &RunQIVVgaLine,          NeedIdentify},
    {cfg::SendType_VPH_Testpattern,  &RunQIVTestPatternLine,  NeedIdentify},
    {cfg::SendType_QIV_Timing,       &RunQIVTimingLine,       NeedIdentify},
    {cfg::SendType_QIV_ReadModeUser, &RunQIVReadModeUserLine, NeedIdentify | NeedModel},
    {cfg::SendType_VPM_SaveMode,     &RunQIVSaveModeLine,     NeedIdentify},
    {cfg::SendType_VPM_Clearmode,    &RunQIVClearModeLine,    NeedIdentify},
    {cfg::SendType_VPM_Setupmode,    &RunQIVSetupModeLine,    NeedIdentify},
    {cfg::SendType_QIV_WriteSchedule, &RunQIVWriteScheduleLine, NeedIdentify},
    {cfg::SendType_QIV_ReadSchedule,  &RunQIVReadScheduleLine,  NeedIdentify},
};
// clang-format on

}  // namespace

bool RunQIVTask(TQIVTaskRunner run, link::TWorkerJob& job, TQIVSharedState& state,
                const TQIVTaskBlocks& blocks) {
    // A named local, so it lives until run has returned or thrown; an unnamed temporary would
    // clear the flag again before the task started.
    const RequestRunningFlag running(state);
    TQIVCall call{job.guard, job.link, job.packet, job.status, state, job.wnd()};
    call.status.bMessageExist = false;
    return run(call, blocks, job.request);
}

int RegisterQIVTasks(link::TCommunicateThread& worker, TQIVSharedState& state, TQIVTaskBlocks blocks) {
    // Must come before the move below, which may leave the callables in blocks empty.
    const unsigned given = GivenBlocks(blocks);
    // Shared by the registered operations; used on the worker thread only.
    auto shared = std::make_shared<const TQIVTaskBlocks>(std::move(blocks));
    int registered = 0;
    for (const TQIVTaskLine& line : kQIVTasks) {
        // Without queryCrop the given mask is 127 - 32 = 95. The parameter reading task needs 125,
        // and 125 & 95 is 93, so it is skipped. Lines with a mask of 0 pass whatever was given.
        if ((line.needs & given) != line.needs) {
            spdlog::warn("video processor: request kind {} has no task, a building block is missing",
                         static_cast<int>(line.kind));
            continue;
        }
        // Each operation holds its own share of the blocks, which keeps them alive after this
        // function returns. The state is captured by reference.
        worker.RegisterOperation(line.kind, [run = line.run, &state, shared](link::TWorkerJob& job) {
            return RunQIVTask(run, job, state, *shared);
        });
        ++registered;
    }
    return registered;
}

}  // namespace kav::vp
