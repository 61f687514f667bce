/*
 * Moves a schedule between the PC and one video processor, with a function for each direction and
 * a wrapper for each that unpacks a worker request. Both directions pass the same gate first: the
 * device and model check, then the model's schedule support. Only after that is the device
 * addressed and the schedule exchanged. The support lookup is handed in as a function; the
 * wrappers bind it to the catalog of the shared state. Success is announced by a data report of
 * the same code in both directions, with a record only for the read.
 */
#include "config/link/videoproc/tasks/schedule/schedule_tasks.h"

#include <any>
#include <memory>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"

namespace kav::vp {

namespace {

// Both tasks size their step counter with this. They count no step themselves: the device check
// receives the counter, and FinishSteps closes it on each later exit.
constexpr std::uint32_t kScheduleSteps = 2;

// The checks both tasks open with; true to go on with the exchange. `result` is the task's result
// when they end it.
bool CheckScheduleDevice(QIVTaskEnv& env, const QIVScheduleSupportFn& support, const std::string& messageStr,
                         bool applyAll, std::uint8_t device, std::uint16_t type, TQIVSteps& steps,
                         bool& result) {
    TQIVCall& call = env.call;
    cfg::tag_QIVVersion version;
    // Stays false for every refusal; only the apply-all case turns it into true, so a caller can
    // return it unchanged.
    result = false;
    switch (CheckQIVDevice(env, device, type, applyAll, steps, version)) {
        case QIVCheckOutcome::kFailed:
            return false;
        case QIVCheckOutcome::kApplyAll:
            // Every device of a cascade gets a request of its own; this one only checks its device.
            FinishSteps(steps);
            result = true;
            return false;
        case QIVCheckOutcome::kProceed:
            break;
    }
    // The lookup uses the model the check left in `version`, not the expected `type`. An empty
    // function gives default facts with `found` false, so it ends in the unknown-model text
    // instead of an exception from calling it.
    const QIVScheduleSupport facts = support ? support(version.QIV_Type) : QIVScheduleSupport{};
    // Tested before Supported(), which is false for an unknown model too; the order is what keeps
    // the two texts and result codes apart.
    if (!facts.found) {
        FinishSteps(steps);
        SayQIVResult(call,
                     TrFormat("Unable to identify the %s model, please update the software!", kDeviceWord),
                     cfg::seQIVTypeErr);
        return false;
    }
    // Being enabled is not enough: Enable_Schedule 1 with cycles 15 and modes 0 is still refused
    // here.
    if (!facts.Supported()) {
        FinishSteps(steps);
        SayQIVResult(
            call, messageStr + QIVTextFailed() + TrFormat("Current model %s is not supported!", kDeviceWord),
            cfg::seqivSetupErr);
        return false;
    }
    return true;
}

// Returns a borrowed pointer, or null when the arguments are of another type or the value holds
// neither accepted pointer. any_cast matches the exact type, so a shared_ptr to a const list would
// not be recognised. `applyAll` is written only when the arguments fit.
const cfg::TQIV_TaskList* RequestTaskList(const link::TWorkerRequest& request, bool& applyAll) {
    const auto* args = request.ArgsAs<link::TQIVTaskListRequest>();
    if (args == nullptr) return nullptr;
    applyAll = args->ApplyAll;
    if (const auto* owned = std::any_cast<std::shared_ptr<cfg::TQIV_TaskList>>(&args->QIV_TaskList.value)) {
        // The request keeps the ownership, so it has to outlive the use of this pointer.
        return owned->get();
    }
    if (const auto* console = std::any_cast<cfg::TQIV_TaskList*>(&args->QIV_TaskList.value)) return *console;
    return nullptr;
}

QIVScheduleSupportFn SupportFromCatalog(const TQIVCall& call) {
    // A node is only a handle into its document, so the catalog document must stay loaded as long
    // as the returned function is used.
    const pugi::xml_node classList = call.state.QIVCatalogClassList;
    return [classList](std::uint16_t type) { return ReadQIVScheduleSupport(classList, type); };
}

}  // namespace

QIVScheduleSupport ReadQIVScheduleSupport(pugi::xml_node classList, std::uint16_t type) {
    QIVScheduleSupport facts;
    const TQIVModelMatch match = FindQIVModelNode(classList, type);
    if (!match) return facts;
    facts.found = true;
    facts.enableSchedule = QIVAttrBool(match.model, "Enable_Schedule", false);
    facts.cycles = static_cast<std::uint16_t>(QIVAttrInt(match.model, "Schedule_Cycle", 0));
    facts.modes = static_cast<std::uint16_t>(QIVAttrInt(match.model, "Schedule_Mode", 0));
    return facts;
}

// Device number and expected model come from the list itself. An empty list is not special here
// and is sent like any other.
bool RunQIVWriteScheduleTask(QIVTaskEnv& env, const QIVScheduleSupportFn& support,
                             const std::string& messageStr, bool applyAll, const cfg::TQIV_TaskList& list) {
    TQIVCall& call = env.call;
    TQIVSteps steps(call, kScheduleSteps);
    bool result = false;
    if (!CheckScheduleDevice(env, support, messageStr, applyAll, list.Address_No, list.QIV_Type, steps,
                             result))
        return result;
    call.AddressDevice(list.Address_No);
    const bool written = WriteQIVSchedule(call, QIVDeviceAddress(list.Address_No), messageStr, list,
                                          ToByte(QIVCommand::kScheduleWrite));
    // Closed before the outcome is looked at, so the count also ends when the write failed.
    FinishSteps(steps);
    if (!written) {
        SayQIVResult(call, messageStr + QIVTextFailed(), cfg::seqivSetupErr);
        return false;
    }
    call.link.SendResult = cfg::seOK;
    call.status.szMessagestr = messageStr + QIVTextOk();
    // No record: the receiver takes the report as the signal that the schedule was written.
    call.status.bReadData = true;
    call.guard.PostStatus(call.wnd, call.status, link::TReportRecord{QIVReport_Schedule, std::any()});
    // Lowered at once, so that the flag marks this one report and not later posts of the same
    // status.
    call.status.bReadData = false;
    return true;
}

bool RunQIVReadScheduleTask(QIVTaskEnv& env, const QIVScheduleSupportFn& support,
                            const std::string& messageStr, bool applyAll, std::uint8_t device,
                            std::uint16_t type) {
    TQIVCall& call = env.call;
    TQIVSteps steps(call, kScheduleSteps);
    bool result = false;
    if (!CheckScheduleDevice(env, support, messageStr, applyAll, device, type, steps, result)) return result;
    call.AddressDevice(device);
    cfg::tag_QIVSchedule schedule;
    const bool read = ReadQIVSchedule(call, QIVDeviceAddress(device), messageStr, schedule,
                                      ToByte(QIVCommand::kScheduleRead));
    FinishSteps(steps);
    if (!read) {
        SayQIVResult(call, messageStr + QIVTextFailed(), cfg::seqivSetupErr);
        return false;
    }
    // The request's model and device number are stamped on the record, so the receiver can tell
    // whose schedule it got.
    schedule.QIV_Type = type;
    schedule.Address_No = device;
    call.link.SendResult = cfg::seOK;
    call.status.szMessagestr = messageStr + QIVTextOk();
    SendQIVDataReport(call, QIVReport_Schedule, schedule);
    return true;
}

bool RunQIVWriteScheduleLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                             const link::TWorkerRequest& request) {
    bool applyAll = false;
    const cfg::TQIV_TaskList* list = RequestTaskList(request, applyAll);
    if (list == nullptr) return RefuseQIVRequestWithoutRecord(call, request.MessageStr);
    const QIVScheduleSupportFn support = SupportFromCatalog(call);
    // The lambda borrows locals by reference, so it must have run before this function returns.
    return RunQIVWriteTaskLine(call, blocks, [&](QIVTaskEnv& env) {
        return RunQIVWriteScheduleTask(env, support, request.MessageStr, applyAll, *list);
    });
}

bool RunQIVReadScheduleLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                            const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(call, request.MessageStr);
    const QIVScheduleSupportFn support = SupportFromCatalog(call);
    return RunQIVWriteTaskLine(call, blocks, [&](QIVTaskEnv& env) {
        return RunQIVReadScheduleTask(env, support, request.MessageStr, item->ApplyAll, item->qiv_AddressNo,
                                      item->qiv_type);
    });
}

}  // namespace kav::vp
