/*
 * Answers questions about processes by passing them to the kav::win process and window functions;
 * id 0 stands for "not found" throughout.
 */
#include "common/watchdog/process_lookup.h"

#include <unistd.h>

#include "platform/win/process_list.h"
#include "platform/win/process_window.h"

namespace kav::common {

pid_t FindProcessIdByExe(std::string_view path, const std::filesystem::path& procRoot) {
    return kav::win::FindProcessIdByName(path, procRoot);
}

uint64_t FindProcessWindow(pid_t pid) {
    return kav::win::FindProcessMainWindow(pid);
}

bool IsProcessRunning(std::string_view path, const std::filesystem::path& procRoot) {
    return FindProcessIdByExe(path, procRoot) != 0;
}

bool KillProcessByExeName(std::string_view path, const std::filesystem::path& procRoot) {
    bool result = false;
    // Goes through all matches whatever each one returns; if the first of two fails and the second
    // succeeds, the result is true.
    for (const pid_t pid : kav::win::OwnProcessesNamed(path, getpid(), procRoot))
        result = kav::win::TerminateProcess(pid);
    return result;
}

}  // namespace kav::common
