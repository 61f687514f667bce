/*
 * Collects the current user's processes of a given name, then hands each to a callback; the real
 * action fills that callback with SIGTERM and leaves out its own pid.
 */
#include "player/app/force_close.h"

#include <unistd.h>

#include "platform/win/process_list.h"
#include "player/foundation/displays/processes.h"

namespace kav::app {

int EndOtherProcessesNamed(std::string_view path, pid_t self, const std::function<bool(pid_t)>& terminate,
                           const std::filesystem::path& procRoot) {
    const auto pids = kav::foundation::OwnProcessesNamed(path, self, procRoot);
    for (const pid_t pid : pids)
        terminate(pid);
    // Counts the processes found; a terminate that returns false does not lower the number.
    return static_cast<int>(pids.size());
}

void ForceCloseRunningPrograms() {
    EndOtherProcessesNamed(kProgramFileName, getpid(), [](pid_t pid) { return win::TerminateProcess(pid); });
}

}  // namespace kav::app
