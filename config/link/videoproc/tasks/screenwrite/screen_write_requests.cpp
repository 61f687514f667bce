/*
 * Unpacks worker requests into the plain arguments of the write tasks. A request without a record
 * is refused here, before any task starts, so the tasks can take the record by reference.
 */
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"

namespace kav::vp {

namespace {

using Task = bool (*)(QIVTaskEnv&, const std::string&, std::uint16_t, bool, const cfg::TQIV_para&);

// Shared by the three tasks that take a selector; their common signature is what allows the
// function pointer.
bool RunWithSelector(Task task, QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const cfg::TQIV_para* para = QIVRequestPara(request);
    if (para == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // Dereferencing needs no check of its own: a record was found, so the arguments have this
    // type.
    const auto& args = *request.ArgsAs<link::TQIVParasRequest>();
    return task(env, request.MessageStr, args.qiv_SpecialSign, args.ApplyAll, *para);
}

}  // namespace

// Does not use RunWithSelector because the LED task takes no selector.
bool RunQIVLedScreenRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const cfg::TQIV_para* para = QIVRequestPara(request);
    if (para == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    return RunQIVLedScreenTask(env, request.MessageStr, request.ArgsAs<link::TQIVParasRequest>()->ApplyAll,
                               *para);
}

bool RunQIVWindowParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    return RunWithSelector(&RunQIVWindowParasTask, env, request);
}

bool RunQIVCropParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    return RunWithSelector(&RunQIVCropParasTask, env, request);
}

bool RunQIVEdidParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    return RunWithSelector(&RunQIVEdidParasTask, env, request);
}

}  // namespace kav::vp
