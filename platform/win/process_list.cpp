#include "platform/win/process_list.h"

#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace kav::win {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ProcessName(const std::filesystem::path& dir) {
    std::string cmdline = ReadAll(dir / "cmdline");
    std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    if (!argv0.empty()) {
        auto slash =
            argv0.find_last_of("/\\");  // Windows programs under a compatibility layer show backslashes
        return slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
    }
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
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessInfo info;
        info.pid = static_cast<pid_t>(std::stol(name));
        info.name = ProcessName(entry.path());
        std::error_code linkError;
        info.exePath = std::filesystem::read_symlink(entry.path() / "exe", linkError);
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) info.uid = st.st_uid;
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
    return pid > 0 && ::kill(pid, SIGTERM) == 0;
}

}  // namespace kav::win
