#pragma once
// The program package (".pkgqy"): one file that carries a project to another player. It is a tar
// archive of plain members without folders ("backup.qy", the project with bare file names, every
// media file it names and every side file of its project folder), followed by the 18-byte trailer
// "KavrinovaPlayer-bk" that marks the file as a package.
//
// Import is written for packages from anywhere: a member must be a regular file with a bare name
// (no folder, no absolute path, no "..", no link), at most kMaxPackageMembers members, each at most
// kMaxMemberBytes and all together at most kMaxPackageBytes and never more than the package file
// itself (a tar archive does not compress; sparse members are refused), with the free disk space
// checked before each member is written; the project id must be GUID text. The
// members are unpacked into a staging folder and put on disk; only when everything was read is the
// project folder "Project/<id>" swapped for it (the old folder kept as "Project/<id>.bak"), so that
// an import killed at any point leaves the old or the new project whole at the next start. A
// refused, failed or cancelled import leaves the program folder as it was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "player/mainwindow/package/folder_swap.h"
#include "player/model/core/json_text.h"

namespace kav::mainwindow {

inline constexpr std::string_view kPackageTrailer = "KavrinovaPlayer-bk";
inline constexpr std::string_view kPackageProjectName = "backup.qy";
inline constexpr std::size_t kMaxPackageMembers = 256;
inline constexpr std::uint64_t kMaxMemberBytes = 2ull << 30;
inline constexpr std::uint64_t kMaxPackageBytes = 8ull << 30;

// Progress of a running export or import, in percent (0 .. 100).
using PackageProgress = std::function<void(int percent)>;

struct PackageResult {
    bool ok = false;
    bool cancelled = false;
    // What went wrong, for the operator; empty when ok.
    std::string message;
    // Import: the unpacked project file; export: the package written.
    std::filesystem::path file;
    // Export: referenced files that did not exist and were left out.
    std::vector<std::string> missing;
};

// Writes `document` (a project) with the files it names and the side files in `sideFolder` (may be
// missing) to `package`, replacing it atomically. Relative references are taken from `baseFolder`.
PackageResult ExportProjectPackage(const kav::model::Json& document, const std::filesystem::path& baseFolder,
                                   const std::filesystem::path& sideFolder,
                                   const std::filesystem::path& package, std::stop_token stop = {},
                                   const PackageProgress& progress = {});

// Unpacks `package` into `projectRoot`/<project id>; on success `file` is the unpacked "backup.qy"
// (its references are still bare names; modifypropath makes them absolute).
PackageResult ImportProjectPackage(const std::filesystem::path& package,
                                   const std::filesystem::path& projectRoot, std::stop_token stop = {},
                                   const PackageProgress& progress = {}, const ImportStepHook& step = {});

// The staging folder of an import is "Project/.<new GUID>.part". An import ended by a kill leaves it
// behind; the player removes such folders at start, once it holds its program folder alone.
bool IsImportStagingName(std::string_view name);
// Removes every staging folder in `projectRoot`; gives how many there were.
int RemoveImportDebris(const std::filesystem::path& projectRoot);

struct InterruptedImports {
    int restoredBackups = 0;        // old project folders put back (an import killed between renames)
    int removedStagingFolders = 0;  // unpacked folders of imports that did not finish
};
// What the player does at start for imports that a kill ended: lone backups go back in place, then
// the staging folders are removed.
InterruptedImports RecoverInterruptedImports(const std::filesystem::path& projectRoot);

// True for a member name that stays inside the folder it is unpacked into: a bare file name.
bool IsSafeMemberName(std::string_view name);

}  // namespace kav::mainwindow
