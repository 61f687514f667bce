#pragma once
// The program folder: where everything that lives "beside the program" is kept (settings, logs,
// work folders). Resolution order: KAVRINOVA_HOME when set, else the executable's folder when it is
// writable, else $XDG_DATA_HOME/kavrinova (or ~/.local/share/kavrinova).
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kav::win {

struct ProgramFolderInputs {
    std::optional<std::string> kavrinovaHome;  // KAVRINOVA_HOME
    std::filesystem::path executableDir;
    bool executableDirWritable = false;
    std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
    std::optional<std::string> home;         // HOME
};

// Pure resolution of the program folder from its inputs.
std::filesystem::path ResolveProgramFolder(const ProgramFolderInputs& inputs);

// The running executable's full path (from /proc/self/exe).
std::filesystem::path ExecutablePath();

// The program folder of this process, resolved from the environment at each call so that tests can
// point it elsewhere. Created when missing.
std::filesystem::path ProgramFolder();

// <program folder>/<name>, created when missing.
std::filesystem::path WorkFolder(std::string_view name);

// Creates each named folder under the program folder.
void EnsureWorkFolders(std::span<const std::string_view> names);

}  // namespace kav::win
