#include "common/watchdog/process_lookup.h"

#include <unistd.h>

#include "platform/win/ini_file.h"
#include "platform/win/process_list.h"
#include "player/foundation/displays/processes.h"
#include "player/foundation/displays/x11_desktop.h"

namespace kav::common {
namespace {

std::string_view FileNamePart(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

pid_t FindProcessIdByExe(std::string_view path, const std::filesystem::path& procRoot) {
    return kav::foundation::FindProcessIdByName(path, procRoot);
}

uint64_t FindProcessWindow(pid_t pid) {
    return kav::foundation::FindProcessMainWindow(pid);
}

bool IsProcessRunning(std::string_view path, const std::filesystem::path& procRoot) {
    return FindProcessIdByExe(path, procRoot) != 0;
}

bool KillProcessByExeName(std::string_view path, const std::filesystem::path& procRoot) {
    const std::string_view wanted = FileNamePart(path);
    if (wanted.empty()) return false;
    const uid_t me = getuid();
    const pid_t self = getpid();
    bool result = false;
    for (const auto& p : kav::win::ListProcesses(procRoot)) {
        if (p.uid != me || p.pid == self) continue;  // never another user's processes, never ourselves
        if (!kav::win::EqualsNoCase(p.name, wanted)) continue;
        result = kav::win::TerminateProcess(p.pid);
    }
    return result;
}

}  // namespace kav::common
