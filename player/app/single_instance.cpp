#include "player/app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <system_error>

#include "common/localsocket/user_runtime_folder.h"

namespace kav::app {
namespace {

// What a later start sends to the registered instance.
constexpr char kRaiseRequest[] = "raise\n";
// Local connects complete in the kernel; the limits only guard against a wedged peer.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr qint64 kMaxRequestLength = 64;

// True when `folder` is a folder of this user that no one else may write: a file of the user's there
// cannot be replaced, made or taken first by another user.
bool IsOwnFolder(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens the lock file for taking an advisory lock: a file of this user that only this user can open
// (flock takes a lock on any descriptor, also one opened for reading, so a file others may read
// could be locked by them). A file others may open (left so by an earlier start: another user may
// hold it open, with a lock on it, and a change of its mode would not take that from them) or a file
// of another user there is unlinked and made anew, so that such a lock stays on a file that has
// gone. -1 when no such file can be had.
int OpenLockFile(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                (st.st_mode & 077) == 0)
                return fd;
            ::close(fd);
        }
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    }
    return -1;
}

// True when `fd` is still the file named `path`: another start of this user may have put a new file
// in its place between the open and the lock, and a lock on the old one would then guard nothing.
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::string InstanceKey(const std::filesystem::path& programFolder) {
    return std::string(kInstanceGuid) + "-" + common::FolderKey(programFolder);
}

struct SingleInstance::Impl {
    // The creating thread.
    std::filesystem::path lockPath;
    std::string serverPath;  // empty when this user has no private socket folder
    std::function<void()> onRaiseRequest;
    int lockFd = -1;  // holds the lock while open; the kernel lets go of it when the process ends
    std::unique_ptr<QLocalServer> server;
    bool registered = false;

    ~Impl() {
        if (lockFd >= 0) ::close(lockFd);
    }

    void Listen() {
        if (serverPath.empty()) return;
        QLocalServer::removeServer(QString::fromStdString(serverPath));  // left by a crashed instance
        server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(QString::fromStdString(serverPath))) return;
        QFile::setPermissions(QString::fromStdString(serverPath), QFile::ReadOwner | QFile::WriteOwner);
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { Accept(); });
    }

    void Accept() {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                Read(*socket);  // a request may arrive together with the close
                socket->deleteLater();
            });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(*socket); });
            if (socket->bytesAvailable() > 0) Read(*socket);
        }
    }

    void Read(QLocalSocket& socket) {
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine(kMaxRequestLength + 1);
            if (line == kRaiseRequest && onRaiseRequest) onRaiseRequest();
        }
        // A peer that sends no request line is not waited for.
        if (socket.bytesAvailable() > kMaxRequestLength) socket.abort();
    }

    void AskToRaise() const {
        if (serverPath.empty()) return;
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(serverPath));
        if (!socket.waitForConnected(kConnectTimeoutMs)) return;
        socket.write(kRaiseRequest);
        socket.waitForBytesWritten(kWriteTimeoutMs);
        socket.disconnectFromServer();
    }
};

SingleInstance::SingleInstance(const std::filesystem::path& programFolder,
                               std::function<void()> onRaiseRequest, std::filesystem::path runtimeFolder)
    : impl_(std::make_unique<Impl>()) {
    if (runtimeFolder.empty()) runtimeFolder = common::UserRuntimeFolder();
    const std::string key = InstanceKey(programFolder);
    // A lock no one else can open: in the program folder when it is this user's alone, so that every
    // start of this user with that folder finds it whatever its runtime folder; else beside the socket.
    if (IsOwnFolder(programFolder)) {
        impl_->lockPath = programFolder / (std::string(kInstanceGuid) + ".lock");
    } else if (!runtimeFolder.empty()) {
        impl_->lockPath = runtimeFolder / (key + ".lock");
    }
    if (!runtimeFolder.empty()) impl_->serverPath = (runtimeFolder / (key + ".sock")).string();
    impl_->onRaiseRequest = std::move(onRaiseRequest);
}

SingleInstance::~SingleInstance() {
    if (impl_->server) impl_->server->close();
}

bool SingleInstance::CheckRunningInstance() {
    if (impl_->registered) return false;
    if (impl_->lockPath.empty()) return false;  // no place for a lock only this user can hold: go on
    int fd = -1;
    int error = 0;  // of the lock; 0 when this start holds it
    for (int attempt = 0; attempt < 3; ++attempt) {
        fd = OpenLockFile(impl_->lockPath);
        if (fd < 0) return false;  // the program folder cannot hold a lock: go on
        error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        // Locked a file that another start of this user has just replaced: the new one is the lock.
        if (error != 0 || StillNamed(fd, impl_->lockPath) || attempt == 2) break;
        ::close(fd);
    }
    if (error == 0) {
        impl_->lockFd = fd;
        impl_->registered = true;
        std::error_code ec;
        if (!impl_->serverPath.empty())
            std::filesystem::create_directories(std::filesystem::path(impl_->serverPath).parent_path(), ec);
        impl_->Listen();
        return false;
    }
    ::close(fd);
    if (error != EWOULDBLOCK) return false;  // no lock to be had at all: go on
    impl_->AskToRaise();
    return true;
}

bool SingleInstance::registered() const {
    return impl_->registered;
}

std::filesystem::path SingleInstance::lockFile() const {
    return impl_->lockPath;
}

std::string SingleInstance::serverName() const {
    return impl_->serverPath;
}

}  // namespace kav::app
