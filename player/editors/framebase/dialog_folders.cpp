/*
 * Looks up a named folder under the program folder and falls back to an empty string.
 */
#include "player/editors/framebase/dialog_folders.h"

#include <filesystem>

#include "platform/win/program_folder.h"

namespace kav::editors::framebase {

QString DialogStartFolder(std::string_view name) {
    try {
        const std::filesystem::path folder = kav::win::ProgramFolder() / name;
        // With an error code, a failed check counts as no folder instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return QString::fromStdString(folder.string());
    } catch (const kav::win::ProgramFolderRefused&) {
        // The dialog then starts where it would.
    }
    return {};
}

}  // namespace kav::editors::framebase
