#pragma once
// Finding, checking and ending the watchdog's and the player's processes by program path.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kav::common {

// The first process whose executable path or program name equals `path` without regard to case; 0 when
// none does.
pid_t FindProcessIdByExe(std::string_view path, const std::filesystem::path& procRoot = "/proc");
// The first viewable top-level window of the process (an X window id); 0 when there is none.
uint64_t FindProcessWindow(pid_t pid);
// True when FindProcessIdByExe finds a process.
bool IsProcessRunning(std::string_view path, const std::filesystem::path& procRoot = "/proc");
// Ends (SIGTERM) every process of the current user whose program name equals the file-name part of
// `path` without regard to case ('/' and '\' both separate folders). True when the last termination
// succeeded; false when none matched.
bool KillProcessByExeName(std::string_view path, const std::filesystem::path& procRoot = "/proc");

}  // namespace kav::common
