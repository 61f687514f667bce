#include "player/app/force_close.h"

#include <unistd.h>

#include "platform/win/ini_file.h"
#include "platform/win/process_list.h"

namespace kav::app {

int EndOtherProcessesNamed(std::string_view path, pid_t self, const std::function<bool(pid_t)>& terminate,
                           const std::filesystem::path& procRoot) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view wanted = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const uid_t me = getuid();
    int asked = 0;
    for (const auto& process : win::ListProcesses(procRoot)) {
        if (process.pid == self || process.uid != me) continue;  // never another user's processes
        if (!win::EqualsNoCase(process.name, wanted)) continue;
        terminate(process.pid);
        ++asked;
    }
    return asked;
}

void ForceCloseRunningPrograms() {
    EndOtherProcessesNamed(kProgramFileName, getpid(), [](pid_t pid) { return win::TerminateProcess(pid); });
}

}  // namespace kav::app
