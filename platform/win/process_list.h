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

}  // namespace kav::win
