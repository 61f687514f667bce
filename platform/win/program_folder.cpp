#include "platform/win/program_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace kav::win {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::filesystem::path ResolveProgramFolder(const ProgramFolderInputs& inputs) {
    if (inputs.kavrinovaHome) return std::filesystem::path(*inputs.kavrinovaHome);
    if (!inputs.executableDir.empty() && inputs.executableDirWritable) return inputs.executableDir;
    if (inputs.xdgDataHome) return std::filesystem::path(*inputs.xdgDataHome) / "kavrinova";
    std::filesystem::path home = inputs.home ? std::filesystem::path(*inputs.home) : "/tmp";
    return home / ".local" / "share" / "kavrinova";
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path ProgramFolder() {
    ProgramFolderInputs inputs;
    inputs.kavrinovaHome = Env("KAVRINOVA_HOME");
    inputs.executableDir = ExecutablePath().parent_path();
    inputs.executableDirWritable =
        !inputs.executableDir.empty() && access(inputs.executableDir.c_str(), W_OK) == 0;
    inputs.xdgDataHome = Env("XDG_DATA_HOME");
    inputs.home = Env("HOME");
    auto folder = ResolveProgramFolder(inputs);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path WorkFolder(std::string_view name) {
    auto folder = ProgramFolder() / std::filesystem::path(name);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void EnsureWorkFolders(std::span<const std::string_view> names) {
    for (auto name : names)
        WorkFolder(name);
}

}  // namespace kav::win
