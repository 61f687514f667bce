/*
 * Derives a lock file path from the program folder when constructed, then tries once, without
 * waiting, to take that lock in Acquire. Spellings of one folder that resolve to the same path
 * give the same hash and so share a lock, while another folder gets its own.
 */
#include "capture-sender/core/instance_lock.h"

#include <QCryptographicHash>
#include <QStandardPaths>

namespace kav::fencel {

InstanceLock::InstanceLock(const std::filesystem::path& programFolder, std::filesystem::path runtimeFolder) {
    if (runtimeFolder.empty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        runtimeFolder = folder.toStdString();
    }
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist; if it still fails, the
    // folder is hashed as given.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(programFolder, ec);
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString((ec ? programFolder : canonical).string()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    path_ = runtimeFolder / (std::string(kInstanceName) + "-" + hash.toStdString() + ".lock");
}

bool InstanceLock::Acquire() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_.string()));
    lock_->setStaleLockTime(0);  // only a lock whose process is gone is stale
    return lock_->tryLock(0);
}

}  // namespace kav::fencel
