#pragma once
// Finding and ending processes by name.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

// Tools of other LED-screen vendors that interfere with the controllers; ended at start-up. The
// setting that holds the list starts with these names.
inline const std::vector<std::string> kDefaultConflictingProcesses = {
    "NovaSoftwareDog.exe", "MarsServerProvider.exe", "BrightAdjustTool.exe"};

// The id of the first process whose executable path, or else whose executable name, equals `name`
// without regard to case; 0 when none does.
pid_t FindProcessIdByName(std::string_view name, const std::filesystem::path& procRoot = "/proc");

// The ids of the current user's processes, other than `self`, whose executable name equals the
// file-name part of `path` ('/' and '\' both separate folders) without regard to case.
std::vector<pid_t> OwnProcessesNamed(std::string_view path, pid_t self,
                                     const std::filesystem::path& procRoot = "/proc");

// Ends (SIGTERM) every process of the current user whose executable name is exactly the file-name part
// of `fileName` ('/' and '\' both separate folders). Returns the last termination's result; false when
// none matched.
bool KillProcessByName(std::string_view fileName, const std::filesystem::path& procRoot = "/proc");

// For each name in order: when a process of that name runs and has a visible window, ends it.
// `hasVisibleWindow` answers for a process id (the X server's answer by default).
void EndConflictingProcesses(const std::vector<std::string>& names,
                             const std::function<bool(pid_t)>& hasVisibleWindow = {},
                             const std::filesystem::path& procRoot = "/proc");

}  // namespace kav::foundation
