/*
 * Parses the built-in clock template catalog on first use and keeps it for the rest of the
 * program.
 */
#include "player/foundation/lists/timer_defaults.h"

#include <stdexcept>

#include "player/foundation/lists/builtin_resource.h"

namespace kav::foundation {
namespace {

nlohmann::ordered_json ParseTimerDefaults() {
    auto document =
        nlohmann::ordered_json::parse(RequireResourceText("timerdefault", "file"), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::runtime_error("clock template catalog is no JSON object");
    return document;
}

}  // namespace

const nlohmann::ordered_json& TimerDefaults() {
    // Initialised once even when threads race; if parsing throws, nothing is kept and the next
    // call tries again.
    static const nlohmann::ordered_json catalog = ParseTimerDefaults();
    return catalog;
}

void LoadTimerDefaults() {
    // Called only to force the parse, so that a bad resource shows up here.
    TimerDefaults();
}

}  // namespace kav::foundation
