/*
 * Chooses a private folder for sockets and builds socket paths inside it. LocalSocketPath asks
 * UserRuntimeFolder, which accepts XDG_RUNTIME_DIR only as it stands and otherwise makes a folder
 * under HOME; both routes must pass IsPrivateFolder, and an empty path carries a failure up to the
 * caller. FolderKey stands apart and hashes a folder's canonical path.
 */
#include "common/localsocket/user_runtime_folder.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace kav::common {

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (folder.empty() || ::lstat(folder.c_str(), &st) != 0) return false;
    // Any group or other permission bit fails the mask: 0700 passes, 0750 does not.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

namespace {

// Makes `folder` (and its parents) for this user alone; true when it is then private.
bool MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // An error here is not looked at, because the mkdir below then fails too.
    std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // A folder of ours with a wider mode is narrowed; anyone else's is never used.
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
    return IsPrivateFolder(folder);
}

}  // namespace

std::filesystem::path UserRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (folder.is_absolute() && IsPrivateFolder(folder)) return folder;
    }
    const char* home = std::getenv("HOME");
    // A relative HOME would put the folder under whatever the working directory happens to be.
    if (!home || *home != '/') return {};
    const std::filesystem::path folder = std::filesystem::path(home) / ".cache" / "kavrinova" / "run";
    return MakePrivateFolder(folder) ? folder : std::filesystem::path();
}

std::string FolderKey(const std::filesystem::path& folder) {
    std::error_code ec;
    // Also accepts a path whose last parts do not exist yet, so a folder can have a key before it
    // is made.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
    if (ec) canonical = folder;
    const QByteArray text = QByteArray::fromStdString(canonical.string());
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16).toStdString();
}

std::string LocalSocketPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const std::filesystem::path folder = UserRuntimeFolder();
    if (folder.empty() || name.empty()) return {};
    std::string path = (folder / name).string();
    // The path needs room for its closing zero, hence >=: an array of 108 bytes takes at most 107
    // characters.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {};
    return path;
}

}  // namespace kav::common
