#pragma once
// The process list, read from /proc.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kav::win {

struct ProcessInfo {
    pid_t pid = 0;
    std::string name;  // the executable's file name (argv[0]'s last element, else the kernel's name)
    std::filesystem::path exePath;  // the executable's full path; empty when it may not be read
    uid_t uid = 0;
};

std::vector<ProcessInfo> ListProcesses(const std::filesystem::path& procRoot = "/proc");

// Processes whose name equals `name` exactly (case-sensitive), optionally only those of `uid`.
std::vector<ProcessInfo> FindProcessesByName(std::string_view name,
                                             const std::filesystem::path& procRoot = "/proc");

// Asks the process to end (SIGTERM). False when it does not exist or may not be signalled.
bool TerminateProcess(pid_t pid);

// The file-name part of a program path; '/' and '\' both separate folders.
std::string_view ProgramFileName(std::string_view path);

// The id of the first process whose executable path, or else whose executable name, equals `name`
// without regard to case; 0 when none does.
pid_t FindProcessIdByName(std::string_view name, const std::filesystem::path& procRoot = "/proc");

// The ids of the current user's processes, other than `self`, whose executable name equals the
// file-name part of `path` without regard to case.
std::vector<pid_t> OwnProcessesNamed(std::string_view path, pid_t self,
                                     const std::filesystem::path& procRoot = "/proc");

// Ends (SIGTERM) every process of the current user whose executable name is exactly the file-name part
// of `fileName`. Returns the last termination's result; false when none matched.
bool KillProcessByName(std::string_view fileName, const std::filesystem::path& procRoot = "/proc");

}  // namespace kav::win
