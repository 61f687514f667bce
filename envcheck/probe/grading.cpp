/*
 * Turns processor and memory readings into a row's state and text, using nothing but the
 * arguments.
 */
#include "envcheck/probe/grading.h"

#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

CheckState ProcessorGrade(int processorCount, double ghz) {
    // Speed and count must both fall short, so one processor at 0.8 GHz gets a warning below, not
    // a failure.
    if (ghz < 1.0 && processorCount < 1) return CheckState::Failed;
    if ((ghz < 1.5 && processorCount < 2) || (ghz < 2.0 && processorCount < 1)) return CheckState::Warning;
    return CheckState::Passed;
}

CheckState MemoryGrade(int megabytes) {
    if (megabytes < 1019) return CheckState::Failed;
    if (megabytes < 2043) return CheckState::Warning;
    return CheckState::Passed;
}

std::string MemoryText(int megabytes) {
    // Dividing by 1024.0 keeps the fraction that integer division would drop.
    return FormatTwoDecimals(megabytes / 1024.0) + " GB";
}

std::string ProcessorText(const std::string& name, int processorCount, double ghz) {
    if (!name.empty()) return name + " " + std::to_string(processorCount) + "核";
    return std::to_string(processorCount) + " CPU @ " + FormatTwoDecimals(ghz);
}

}  // namespace kav::envcheck
