#include "player/mainwindow/package/folder_swap.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/win/atomic_file.h"
#include "platform/win/guid.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBackupSuffix = ".bak";

void Step(const ImportStepHook& step, std::string_view name) {
    if (step) step(name);
}

[[noreturn]] void ThrowRename(const fs::path& from, const fs::path& to, int error) {
    throw fs::filesystem_error("cannot rename", from, to, std::error_code(error, std::generic_category()));
}

// renameat2 with `flags`; the error number, 0 when done.
int RenameWith(const fs::path& from, const fs::path& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

bool Unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

void TwoRenames(const fs::path& staged, const fs::path& target, const fs::path& backup, bool hadTarget,
                const ImportStepHook& step) {
    if (hadTarget) {
        fs::rename(target, backup);
        Step(step, "moved the old folder aside");
    }
    try {
        fs::rename(staged, target);
    } catch (...) {
        if (hadTarget) fs::rename(backup, target);
        throw;
    }
}

}  // namespace

fs::path BackupFolderOf(const fs::path& target) {
    return target.parent_path() / (target.filename().string() + std::string(kBackupSuffix));
}

void PutFolderInPlace(const fs::path& staged, const fs::path& target, const fs::path& backup,
                      const ImportStepHook& step, SwapMethod method) {
    const fs::path root = target.parent_path();
    const bool hadTarget = fs::exists(fs::symlink_status(target));
    if (hadTarget && fs::exists(fs::symlink_status(backup))) {
        fs::remove_all(backup);
        Step(step, "removed the older backup");
    }
    bool done = false;
    if (method == SwapMethod::Exchange) {
        // The new folder takes the name at once; the old one then has the staging name until it is
        // renamed to its backup name. Killed in between, the next start removes it as import debris.
        const int error = RenameWith(staged, target, hadTarget ? RENAME_EXCHANGE : RENAME_NOREPLACE);
        if (error == 0) {
            done = true;
            Step(step, hadTarget ? "exchanged the folders" : "renamed the new folder into place");
            // The new project is in place now: an old folder that cannot take its backup name goes
            // with the staging folder.
            std::error_code ignored;
            if (hadTarget) fs::rename(staged, backup, ignored);
        } else if (!Unsupported(error)) {
            ThrowRename(staged, target, error);
        }
    }
    if (!done) TwoRenames(staged, target, backup, hadTarget, step);
    win::SyncDirectory(root);
    Step(step, "put in place");
}

int RestoreLoneBackups(const fs::path& projectRoot) {
    std::vector<fs::path> backups;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(projectRoot, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kBackupSuffix)) continue;
        std::error_code kind;
        if (win::IsGuidText(name.substr(0, name.size() - kBackupSuffix.size())) && !entry.is_symlink(kind) &&
            entry.is_directory(kind))
            backups.push_back(entry.path());
    }
    int restored = 0;
    for (const fs::path& backup : backups) {
        const fs::path target = backup.parent_path() / backup.stem();
        // The name is taken only while free, so that a folder made meanwhile is never replaced.
        int error = RenameWith(backup, target, RENAME_NOREPLACE);
        if (Unsupported(error)) {
            std::error_code exists;
            error = fs::exists(fs::symlink_status(target, exists)) ? EEXIST : RenameWith(backup, target, 0);
        }
        if (error == 0) ++restored;
    }
    if (restored > 0) win::SyncDirectory(projectRoot);
    return restored;
}

}  // namespace kav::mainwindow
