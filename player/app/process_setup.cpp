/*
 * Raises the scheduling priority, trying real-time first and the nice level second, and shortens
 * the kernel release to its first two numbers.
 */
#include "player/app/process_setup.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>

namespace kav::app {

bool RaiseProcessPriority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    // A failed priority query gives -1 and goes straight on to the nice level.
    if (param.sched_priority >= 0 && sched_setscheduler(0, SCHED_RR, &param) == 0) return true;
    // Without real-time rights the highest nice level may still be allowed (RLIMIT_NICE).
    return setpriority(PRIO_PROCESS, 0, -20) == 0;
}

std::string MajorMinorOfRelease(std::string_view release) {
    const auto firstDot = release.find('.');
    if (firstDot == std::string_view::npos) return std::string(release);
    // For "6.1.0-18-amd64" the first dot is at 1; end runs from 2 to 3, stops at the second dot
    // and gives "6.1".
    auto end = firstDot + 1;
    while (end < release.size() && release[end] >= '0' && release[end] <= '9')
        ++end;
    return std::string(release.substr(0, end));
}

std::string OsVersionText() {
    utsname name{};
    if (uname(&name) != 0) return "0.0";
    return MajorMinorOfRelease(name.release);
}

}  // namespace kav::app
