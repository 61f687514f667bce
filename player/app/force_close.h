#pragma once
// "Force close" of the refusal prompt: ends the running copies of the program.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace kav::app {

// The program's file name; the prompt ends processes of this name whatever this file is called.
inline constexpr std::string_view kProgramFileName = "kavrinova";

// Ends (through `terminate`) every process of the current user whose name equals the file-name part
// of `path` without regard to case, except `self`, so that every other copy is reached before the
// caller ends. Returns the number of processes asked to end.
int EndOtherProcessesNamed(std::string_view path, pid_t self, const std::function<bool(pid_t)>& terminate,
                           const std::filesystem::path& procRoot = "/proc");

// The real action: the program's processes other than this one get SIGTERM.
void ForceCloseRunningPrograms();

}  // namespace kav::app
