/*
 * Takes a fresh snapshot of the processes under a /proc-style folder and answers name queries by
 * filtering it. ListProcesses does the reading, with ProcessName choosing the name, and each
 * finder walks its result in listing order. Nothing is cached, so a returned id can belong to a
 * process that has ended since. The two current-user functions compare the uid of each entry with
 * getuid() before they collect or signal it.
 */
#include "platform/win/process_list.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/win/ini_file.h"

namespace kav::win {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The command line separates its arguments with NUL bytes, so "/usr/bin/foo\0-x\0" is cut to
// "/usr/bin/foo" and gives "foo". An empty command line, as kernel threads have, falls through to
// comm, whose closing newline is stripped.
std::string ProcessName(const std::filesystem::path& dir) {
    std::string cmdline = ReadAll(dir / "cmdline");
    std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    // Windows programs under a compatibility layer show backslashes.
    if (!argv0.empty()) return std::string(ProgramFileName(argv0));
    std::string comm = ReadAll(dir / "comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r'))
        comm.pop_back();
    return comm;
}

}  // namespace

std::vector<ProcessInfo> ListProcesses(const std::filesystem::path& procRoot) {
    std::vector<ProcessInfo> list;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(procRoot, ec)) {
        const std::string name = entry.path().filename().string();
        // Process folders are named by their decimal id; entries such as "self" or "meminfo" are
        // passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessInfo info;
        info.pid = static_cast<pid_t>(std::stol(name));
        info.name = ProcessName(entry.path());
        std::error_code linkError;
        // A link that cannot be read leaves exePath empty, and the process is still listed.
        info.exePath = std::filesystem::read_symlink(entry.path() / "exe", linkError);
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) info.uid = st.st_uid;
        // A process that ends during the walk can leave nothing to read; without a name it is
        // dropped, so listed names are never empty.
        if (!info.name.empty()) list.push_back(std::move(info));
    }
    return list;
}

std::vector<ProcessInfo> FindProcessesByName(std::string_view name, const std::filesystem::path& procRoot) {
    std::vector<ProcessInfo> found;
    for (auto& p : ListProcesses(procRoot)) {
        if (p.name == name) found.push_back(std::move(p));
    }
    return found;
}

bool TerminateProcess(pid_t pid) {
    // kill() takes 0 and negative ids as process groups or as all processes, so only a positive id
    // gets through.
    return pid > 0 && ::kill(pid, SIGTERM) == 0;
}

std::string_view ProgramFileName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    // The result is a view into `path` and lives no longer than its storage. "C:\app\x.exe" gives
    // "x.exe", and a path ending in a separator gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

pid_t FindProcessIdByName(std::string_view name, const std::filesystem::path& procRoot) {
    for (const auto& p : ListProcesses(procRoot)) {
        // Without the emptiness test, an empty `name` would match the first process whose path
        // could not be read.
        if ((!p.exePath.empty() && EqualsNoCase(p.exePath.string(), name)) || EqualsNoCase(p.name, name))
            return p.pid;
    }
    return 0;
}

std::vector<pid_t> OwnProcessesNamed(std::string_view path, pid_t self,
                                     const std::filesystem::path& procRoot) {
    const std::string_view wanted = ProgramFileName(path);
    std::vector<pid_t> found;
    if (wanted.empty()) return found;
    const uid_t me = getuid();
    for (const auto& p : ListProcesses(procRoot)) {
        if (p.uid != me || p.pid == self) continue;  // never another user's processes
        if (EqualsNoCase(p.name, wanted)) found.push_back(p.pid);
    }
    return found;
}

bool KillProcessByName(std::string_view fileName, const std::filesystem::path& procRoot) {
    const uid_t me = getuid();
    bool result = false;
    for (const auto& p : FindProcessesByName(ProgramFileName(fileName), procRoot)) {
        if (p.uid != me) continue;  // never touch another user's processes
        result = TerminateProcess(p.pid);
    }
    return result;
}

}  // namespace kav::win
