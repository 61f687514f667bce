#pragma once
// The program folder: where everything that lives "beside the program" is kept (settings, logs,
// work folders, the password key). Resolution order: KAVRINOVA_HOME when set, else the executable's
// folder when it is writable, else $XDG_DATA_HOME/kavrinova, else ~/.local/share/kavrinova (the home
// of $HOME, or of the user's account when HOME is not set), else "kavrinova-<user id>" in the shared
// temporary folder.
//
// The folders of the last three kinds are found rather than chosen, so they are used only when they
// are safe: the folder must be the user's own and no one else may change it, nor any folder above it
// (each of those belongs to the user or to root, and others may write it only when it keeps their
// files apart, as /tmp does). Missing folders are made for the user alone. Otherwise another user
// who made the folder first would read and change the operator's settings, projects and key.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kav::win {

struct ProgramFolderInputs {
    std::optional<std::string> kavrinovaHome;  // KAVRINOVA_HOME
    std::filesystem::path executableDir;
    bool executableDirWritable = false;
    std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
    std::optional<std::string> home;         // HOME
    std::optional<std::string> accountHome;  // the home folder of the user's account
    std::filesystem::path temporaryFolder = "/tmp";
    uid_t userId = 0;
};

// Pure resolution of the program folder from its inputs.
std::filesystem::path ResolveProgramFolder(const ProgramFolderInputs& inputs);
// True when the resolution takes a folder that was found rather than chosen (the checked kinds).
bool IsFoundProgramFolder(const ProgramFolderInputs& inputs);

// Why `folder` may not be the program folder of user `userId`, in words that name it; nothing when it
// may. The folder and those above it are looked at as they are now (nothing is made).
std::optional<std::string> FoundFolderProblem(const std::filesystem::path& folder, uid_t userId);

// Thrown by ProgramFolder() when the folder found is not safe to use; what() names the folder.
struct ProgramFolderRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The running executable's full path (from /proc/self/exe).
std::filesystem::path ExecutablePath();

// The program folder of this process, resolved from the environment at each call so that tests can
// point it elsewhere. Created when missing. Throws ProgramFolderRefused for an unsafe found folder.
std::filesystem::path ProgramFolder();

// What a program says and ends with before it uses its program folder: nothing when ProgramFolder()
// can be used, else the refusal's text.
std::optional<std::string> ProgramFolderRefusal();

// <program folder>/<name>, created when missing.
std::filesystem::path WorkFolder(std::string_view name);

// Creates each named folder under the program folder.
void EnsureWorkFolders(std::span<const std::string_view> names);

}  // namespace kav::win
