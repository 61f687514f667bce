/*
 * Chooses the folder that holds the program's data, makes it and, for the kinds that are found,
 * checks who may change it. ProgramFolder gathers the environment into ProgramFolderInputs,
 * ResolveProgramFolder picks a path from them without touching the disk, and IsFoundProgramFolder
 * decides whether the check applies. A found folder must be made before FoundFolderProblem looks
 * at it, since a missing step counts as a problem. Nothing is remembered between calls, so
 * WorkFolder repeats the whole resolution each time.
 */
#include "platform/win/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kav::win {
namespace {

// A variable set to the empty string counts as not set, so the resolution moves on to its next
// choice.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The home folder of the account `uid` in the user database.
std::optional<std::string> AccountHome(uid_t uid) {
    // getpwuid_r puts the entry's strings into this buffer, so the home is copied out before the
    // buffer goes. An unknown account returns success with `found` null, and a relative home is
    // rejected too.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::string(found->pw_dir);
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string Refusal(const std::filesystem::path& folder, const std::string& why) {
    return "The program folder " + Quoted(folder) + " is not used: " + why +
           ". Set KAVRINOVA_HOME to a folder of your own.";
}

// Group and others both count: 0755 passes, while 0775 fails on its group bit.
bool OthersMayWrite(const struct stat& st) {
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Why one folder on the way to the program folder, or the program folder itself (`last`), may be
// changed by someone other than `userId` and root.
std::optional<std::string> StepProblem(const std::filesystem::path& program,
                                       const std::filesystem::path& step, const struct stat& st, bool isLink,
                                       bool last, uid_t userId) {
    // The program folder itself meets the strictest rule: a folder, owned by `userId`, with no
    // write bit for group or others. If it is a link, only the link's owner is tested here, and
    // its target meets this rule when FoundFolderProblem walks the resolved path.
    if (last && !isLink) {
        if (!S_ISDIR(st.st_mode)) return Refusal(program, "it is not a folder");
        if (st.st_uid != userId) return Refusal(program, "it belongs to another user");
        if (OthersMayWrite(st)) return Refusal(program, "other users may change it");
        return std::nullopt;
    }
    // Steps on the way may also belong to root, as "/" and "/home" usually do. A mode of 1777
    // passes below because the sticky bit stops users from renaming or deleting each other's
    // entries; 0777 does not.
    if (st.st_uid != userId && st.st_uid != 0)
        return Refusal(program, "the folder " + Quoted(step) + " on its way belongs to another user");
    // A link's own mode means nothing; a folder others may write must keep their entries apart.
    if (!isLink && OthersMayWrite(st) && (st.st_mode & S_ISVTX) == 0)
        return Refusal(program, "other users may change the folder " + Quoted(step) + " on its way");
    return std::nullopt;
}

// Each folder from the root to `path`, as written (links are looked at themselves).
std::optional<std::string> ChainProblem(const std::filesystem::path& program,
                                        const std::filesystem::path& path, uid_t userId) {
    // The path grows by one element a round: "/home/u" is examined as "/", "/home" and "/home/u".
    // `path` must not be empty, because `last` is the element before its end.
    std::filesystem::path step;
    const auto last = std::prev(path.end());
    for (auto it = path.begin(); it != path.end(); ++it) {
        step /= *it;
        if (it->empty()) continue;
        struct stat st {};
        // lstat looks at a link itself rather than its target. A missing step fails here and is
        // reported with the system's reason.
        if (::lstat(step.c_str(), &st) != 0)
            return Refusal(program, Quoted(step) + " cannot be looked at (" + std::strerror(errno) + ")");
        const bool isLink = S_ISLNK(st.st_mode);
        if (auto problem = StepProblem(program, step, st, isLink, it == last, userId)) return problem;
    }
    return std::nullopt;
}

// Makes the missing folders of `folder` for the user alone.
void MakeOwnFolders(const std::filesystem::path& folder) {
    // Each level is made separately so that every new folder gets 0700; existing ones keep their
    // mode. Another failure stops the work silently, and the check that ProgramFolder runs next
    // reports the missing step.
    std::filesystem::path step;
    for (const auto& part : folder) {
        step /= part;
        if (part.empty() || part == "/") continue;
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::filesystem::path ResolveProgramFolder(const ProgramFolderInputs& inputs) {
    if (inputs.kavrinovaHome) return std::filesystem::path(*inputs.kavrinovaHome);
    if (!inputs.executableDir.empty() && inputs.executableDirWritable) return inputs.executableDir;
    if (inputs.xdgDataHome) return std::filesystem::path(*inputs.xdgDataHome) / "kavrinova";
    // HOME wins over the account's home; the account's is used only when HOME is absent.
    if (const auto& home = inputs.home ? inputs.home : inputs.accountHome)
        return std::filesystem::path(*home) / ".local" / "share" / "kavrinova";
    // The user id in the name keeps accounts apart in the shared folder: user 1000 gets a name
    // ending in "-1000".
    return inputs.temporaryFolder / ("kavrinova-" + std::to_string(inputs.userId));
}

// Mirrors the first two choices of ResolveProgramFolder. The two must change together, or a found
// folder would go unchecked.
bool IsFoundProgramFolder(const ProgramFolderInputs& inputs) {
    return !inputs.kavrinovaHome && !(!inputs.executableDir.empty() && inputs.executableDirWritable);
}

std::optional<std::string> FoundFolderProblem(const std::filesystem::path& folder, uid_t userId) {
    std::filesystem::path absolute = std::filesystem::absolute(folder).lexically_normal();
    // "/a/b/" ends in an empty element, which ChainProblem skips. Without this cut that element
    // would be the last one, and "/a/b" would be held only to the looser rule for steps on the
    // way.
    if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
    if (auto problem = ChainProblem(folder, absolute, userId)) return problem;
    // Where links lead, the folders there count as well.
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(absolute, ec);
    if (ec) return Refusal(folder, "it cannot be looked at (" + ec.message() + ")");
    // Without links both paths are equal and the first walk was enough. Otherwise the real folders
    // are walked too, with the link's target now as the last step.
    if (resolved != absolute) return ChainProblem(folder, resolved, userId);
    return std::nullopt;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    // On failure the path is empty, which makes the resolution pass over the executable's folder.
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
    inputs.userId = ::geteuid();
    if (!inputs.home) {
        // An account's home that does not exist (as "/nonexistent" of service accounts) is none.
        inputs.accountHome = AccountHome(inputs.userId);
        std::error_code missing;
        // Dropping it here sends the resolution on to the temporary folder.
        if (inputs.accountHome && !std::filesystem::is_directory(*inputs.accountHome, missing))
            inputs.accountHome.reset();
    }
    std::error_code ignored;
    inputs.temporaryFolder = std::filesystem::temp_directory_path(ignored);
    if (inputs.temporaryFolder.empty()) inputs.temporaryFolder = "/tmp";
    auto folder = ResolveProgramFolder(inputs);
    if (IsFoundProgramFolder(inputs)) {
        MakeOwnFolders(std::filesystem::absolute(folder, ignored));
        if (auto problem = FoundFolderProblem(folder, inputs.userId)) throw ProgramFolderRefused(*problem);
        return folder;
    }
    // A chosen folder is made with the default permissions and is not checked; a failure to make
    // it is not reported here.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Runs the full resolution, so a missing folder is made here too. Exceptions other than a refusal
// pass through to the caller.
std::optional<std::string> ProgramFolderRefusal() {
    try {
        ProgramFolder();
    } catch (const ProgramFolderRefused& refused) {
        return std::string(refused.what());
    }
    return std::nullopt;
}

std::filesystem::path WorkFolder(std::string_view name) {
    // `name` has to be relative: joining an absolute path would replace the program folder instead
    // of extending it.
    auto folder = ProgramFolder() / std::filesystem::path(name);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// A refused program folder throws at the first name, before any work folder is made.
void EnsureWorkFolders(std::span<const std::string_view> names) {
    for (auto name : names)
        WorkFolder(name);
}

}  // namespace kav::win
