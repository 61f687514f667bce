#include "envcheck/probe/grading.h"

#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

CheckState ProcessorGrade(int processorCount, double ghz) {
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
    return FormatTwoDecimals(megabytes / 1024.0) + " GB";
}

std::string ProcessorText(const std::string& name, int processorCount, double ghz,
                          std::string_view coresPattern) {
    if (!name.empty()) {
        std::string cores(coresPattern);
        const std::size_t at = cores.find("%1");
        if (at != std::string::npos) cores.replace(at, 2, std::to_string(processorCount));
        return name + " " + cores;
    }
    return std::to_string(processorCount) + " CPU @ " + FormatTwoDecimals(ghz);
}

}  // namespace kav::envcheck
