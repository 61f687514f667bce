#pragma once
// The controller operations the communication worker runs, one table line per request kind.
#include "config/link/search/controller_lookup.h"
#include "config/link/worker/communicate_thread.h"

namespace kav::link {

// Registers every operation of the table with the worker; they read the controller catalog through
// `catalog`.
void RegisterLinkOperations(TCommunicateThread& worker, const TControllerLookup& catalog);

}  // namespace kav::link
