#pragma once
// The write tasks as lines of the worker's task table (config/link/videoproc/tasks/tasks): each runs its task
// with the table's building blocks and the connected model's profile as the shared state holds it
// when the task starts.
#include <cstdint>
#include <optional>

#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// Builds the environment (profile, the table's identify block, the catalog's generation of a model)
// and runs `run(env)`.
template <typename Run>
bool RunQIVWriteTaskLine(TQIVCall& call, const TQIVTaskBlocks& blocks, Run&& run) {
    const tag_QIVRange profile = call.state.Profile();
    QIVTaskEnv env{call, profile, blocks.identify,
                   [&blocks](std::uint16_t type) -> std::optional<std::uint16_t> {
                       if (!blocks.lookUpModel) return std::nullopt;
                       const TQIVModelFacts facts = blocks.lookUpModel(type);
                       if (!facts.found) return std::nullopt;
                       return facts.protocol;
                   }};
    return run(env);
}

bool RunQIVLedScreenLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVWindowParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVCropParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVEdidParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
