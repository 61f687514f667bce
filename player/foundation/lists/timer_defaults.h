#pragma once
// The clock and timer template catalog: date and time templates and the name lists they use, from
// the built-in "timerdefault" resource.
#include <nlohmann/json.hpp>

namespace kav::foundation {

// Parses the template catalog once. Throws ResourceNotFound when the resource is missing and
// std::runtime_error when it is no JSON object.
void LoadTimerDefaults();

// The parsed catalog, read-only (loaded on first use when LoadTimerDefaults was not called).
const nlohmann::ordered_json& TimerDefaults();

}  // namespace kav::foundation
