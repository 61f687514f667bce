#include "player/app/single_instance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <system_error>

namespace kav::app {
namespace {

// What a later start sends to the registered instance.
constexpr char kRaiseRequest[] = "raise\n";
// Local connects complete in the kernel; the limits only guard against a wedged peer.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr qint64 kMaxRequestLength = 64;

std::filesystem::path DefaultRuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return std::filesystem::path(folder.toStdString());
}

std::filesystem::path CanonicalOrSame(const std::filesystem::path& folder) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : canonical;
}

}  // namespace

std::string InstanceKey(const std::filesystem::path& programFolder) {
    const QByteArray folder = QByteArray::fromStdString(CanonicalOrSame(programFolder).string());
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return std::string(kInstanceGuid) + "-" + hash.toStdString();
}

struct SingleInstance::Impl {
    std::filesystem::path lockPath;
    std::string serverPath;
    std::function<void()> onRaiseRequest;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    bool registered = false;

    void Listen() {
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
    if (runtimeFolder.empty()) runtimeFolder = DefaultRuntimeFolder();
    const std::string key = InstanceKey(programFolder);
    impl_->lockPath = runtimeFolder / (key + ".lock");
    impl_->serverPath = (runtimeFolder / (key + ".sock")).string();
    impl_->onRaiseRequest = std::move(onRaiseRequest);
}

SingleInstance::~SingleInstance() {
    if (impl_->server) impl_->server->close();
}

bool SingleInstance::CheckRunningInstance() {
    if (impl_->registered) return false;
    std::error_code ec;
    std::filesystem::create_directories(impl_->lockPath.parent_path(), ec);
    impl_->lock = std::make_unique<QLockFile>(QString::fromStdString(impl_->lockPath.string()));
    // A lock never goes stale by age; one whose process has ended is taken over.
    impl_->lock->setStaleLockTime(0);
    if (impl_->lock->tryLock(0)) {
        impl_->registered = true;
        impl_->Listen();
        return false;
    }
    const QLockFile::LockError error = impl_->lock->error();
    impl_->lock.reset();
    if (error != QLockFile::LockFailedError) return false;  // the folder cannot be used: go on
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
