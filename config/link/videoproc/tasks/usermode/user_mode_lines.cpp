/*
 * Connects the worker's request lines to the user-mode tasks. Each entry passes a callback to
 * RunQIVWriteTaskLine, which supplies the task environment, and the callback runs the matching
 * request function. Reading also gets a function that finds the flash layout of a model in the
 * shared catalog.
 */
#include "config/link/videoproc/tasks/usermode/user_mode_lines.h"

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"
#include "config/link/videoproc/tasks/usermode/user_mode_tasks.h"

namespace kav::vp {

namespace {

constexpr std::int64_t kDefaultModeSignal = 0x98000;
constexpr std::int64_t kDefaultModeAddr = 0x98001;
constexpr std::int64_t kDefaultModeLength = 244;

// Negative catalog values become 0 instead of wrapping to a huge address or length: -1 gives 0,
// not 0xFFFFFFFF.
std::uint32_t Unsigned(std::int64_t v) {
    return v < 0 ? 0 : static_cast<std::uint32_t>(v);
}

// The layout of the model's catalog entry; a missing attribute joins the entry with its default.
QIVModeLayout CatalogModeLayout(const TQIVSharedState& state, std::uint16_t type) {
    const TQIVModelMatch match = FindQIVModelNode(state.QIVCatalogClassList, type);
    // An unknown model gives a layout of zeros, not the defaults above, which stand in only for
    // attributes missing from an entry that was found.
    if (!match) return {};
    QIVModeLayout layout;
    layout.signal = Unsigned(QIVAttrInt(match.model, "Mode_Firmware_Signal", kDefaultModeSignal));
    QIVAttrInt(match.model, "Mode_Firmware_Addr", kDefaultModeAddr);
    layout.length = Unsigned(QIVAttrInt(match.model, "Mode_Firmware_Length", kDefaultModeLength));
    return layout;
}

}  // namespace

bool RunQIVReadModeUserLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                            const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks, [&](QIVTaskEnv& env) {
        // The lookup is passed as a function because the type is known only after the device has
        // been identified inside the task. It holds a reference to call, so it must not be kept
        // beyond this request.
        const QIVModeLayoutFn layout = [&call](std::uint16_t type) {
            return CatalogModeLayout(call.state, type);
        };
        return RunQIVReadModeUserRequest(env, layout, request);
    });
}

bool RunQIVSaveModeLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVSaveModeRequest(env, request); });
}

bool RunQIVClearModeLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVClearModeRequest(env, request); });
}

bool RunQIVSetupModeLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVSetupModeRequest(env, request); });
}

}  // namespace kav::vp
