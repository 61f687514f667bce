#include "player/foundation/displays/processes.h"

#include <unistd.h>

#include "platform/win/ini_file.h"
#include "platform/win/process_list.h"
#include "player/foundation/displays/x11_desktop.h"

namespace kav::foundation {
namespace {

std::string_view FileNamePart(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

pid_t FindProcessIdByName(std::string_view name, const std::filesystem::path& procRoot) {
    for (const auto& p : win::ListProcesses(procRoot)) {
        if ((!p.exePath.empty() && win::EqualsNoCase(p.exePath.string(), name)) ||
            win::EqualsNoCase(p.name, name)) {
            return p.pid;
        }
    }
    return 0;
}

std::vector<pid_t> OwnProcessesNamed(std::string_view path, pid_t self,
                                     const std::filesystem::path& procRoot) {
    const std::string_view wanted = FileNamePart(path);
    std::vector<pid_t> found;
    if (wanted.empty()) return found;
    const uid_t me = getuid();
    for (const auto& p : win::ListProcesses(procRoot)) {
        if (p.uid != me || p.pid == self) continue;  // never another user's processes
        if (win::EqualsNoCase(p.name, wanted)) found.push_back(p.pid);
    }
    return found;
}

bool KillProcessByName(std::string_view fileName, const std::filesystem::path& procRoot) {
    const std::string_view wanted = FileNamePart(fileName);
    const uid_t me = getuid();
    bool result = false;
    for (const auto& p : win::FindProcessesByName(wanted, procRoot)) {
        if (p.uid != me) continue;  // never touch another user's processes
        result = win::TerminateProcess(p.pid);
    }
    return result;
}

void EndConflictingProcesses(const std::vector<std::string>& names,
                             const std::function<bool(pid_t)>& hasVisibleWindow,
                             const std::filesystem::path& procRoot) {
    auto visible =
        hasVisibleWindow ? hasVisibleWindow : [](pid_t pid) { return FindProcessMainWindow(pid) != 0; };
    for (const auto& name : names) {
        for (const auto& p : win::FindProcessesByName(name, procRoot)) {
            if (visible(p.pid)) {
                KillProcessByName(name, procRoot);
                break;
            }
        }
    }
}

}  // namespace kav::foundation
