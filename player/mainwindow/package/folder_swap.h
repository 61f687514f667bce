#pragma once
// Putting an unpacked project folder in place of the one it replaces, so that a process killed at any
// moment leaves the old or the new folder whole under the project's name. Where the file system can,
// the two folders trade names in one step (renameat2 with RENAME_EXCHANGE); elsewhere the old folder
// is renamed to its backup name first and the new one into place after it, and a kill between the
// two leaves a lone backup that the next start puts back (RestoreLoneBackups).
#include <filesystem>
#include <functional>
#include <string_view>

namespace kav::mainwindow {

// Called between two steps of an import with the name of the step just done, so that a test can stop
// the import there; the program passes none.
using ImportStepHook = std::function<void(std::string_view step)>;

enum class SwapMethod {
    Exchange,    // one exchange where the file system has it, else the two renames
    TwoRenames,  // always the two renames
};

// Puts folder `staged` in place as `target`. An earlier `backup` is removed; a `target` that was there
// becomes `backup`. `staged` is gone afterwards. Throws std::filesystem::filesystem_error when a
// rename fails, having put the old folder back.
void PutFolderInPlace(const std::filesystem::path& staged, const std::filesystem::path& target,
                      const std::filesystem::path& backup, const ImportStepHook& step = {},
                      SwapMethod method = SwapMethod::Exchange);

// The backup name of a project folder: "<id>.bak".
std::filesystem::path BackupFolderOf(const std::filesystem::path& target);

// Puts back every backup "<id>.bak" in `projectRoot` (id a GUID) whose folder "<id>" is missing: an
// import ended between its two renames. Gives how many came back.
int RestoreLoneBackups(const std::filesystem::path& projectRoot);

}  // namespace kav::mainwindow
