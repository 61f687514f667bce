/*
 * Ends processes by name, but only when one of them shows a window. The window test can be
 * replaced by the caller, as can the directory the process look-up reads.
 */
#include "player/foundation/displays/processes.h"

#include "platform/win/process_list.h"
#include "player/foundation/displays/x11_desktop.h"

namespace kav::foundation {

void EndConflictingProcesses(const std::vector<std::string>& names,
                             const std::function<bool(pid_t)>& hasVisibleWindow,
                             const std::filesystem::path& procRoot) {
    auto visible =
        hasVisibleWindow ? hasVisibleWindow : [](pid_t pid) { return FindProcessMainWindow(pid) != 0; };
    for (const auto& name : names) {
        for (const auto& p : win::FindProcessesByName(name, procRoot)) {
            if (visible(p.pid)) {
                // The kill goes by name, not by process id, so one visible process settles the
                // matter and the remaining ids need no check.
                KillProcessByName(name, procRoot);
                break;
            }
        }
    }
}

}  // namespace kav::foundation
