#pragma once
// Finding and ending processes by name.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/process_list.h"

namespace kav::foundation {

// Tools of other LED-screen vendors that interfere with the controllers; ended at start-up. The
// setting that holds the list starts with these names.
inline const std::vector<std::string> kDefaultConflictingProcesses = {
    "NovaSoftwareDog.exe", "MarsServerProvider.exe", "BrightAdjustTool.exe"};

// The process look-ups of the platform, by name.
using kav::win::FindProcessIdByName;
using kav::win::KillProcessByName;
using kav::win::OwnProcessesNamed;

// For each name in order: when a process of that name runs and has a visible window, ends it.
// `hasVisibleWindow` answers for a process id (the X server's answer by default).
void EndConflictingProcesses(const std::vector<std::string>& names,
                             const std::function<bool(pid_t)>& hasVisibleWindow = {},
                             const std::filesystem::path& procRoot = "/proc");

}  // namespace kav::foundation
