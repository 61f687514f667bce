#include "player/render/canvas/preview_pipe.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "common/localsocket/peer_user.h"
#include "common/localsocket/user_runtime_folder.h"
#include "player/render/canvas/png_stream.h"

namespace kav::render::canvas {

std::string PreviewPipeName(uintptr_t renderhandle) {
    return "MyZuteqqyPipe" + std::to_string(renderhandle);
}

std::string PreviewPipePath(const std::string& name) {
    // This user's private socket folder; without one the pipe does not listen.
    const std::filesystem::path base = common::UserRuntimeFolder();
    if (base.empty()) return {};
    return (base / ("kavrinova-" + std::to_string(::getpid())) / name).string();
}

void RemovePreviewPipeFolder() {
    const std::string any = PreviewPipePath("pipe");
    if (any.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(any).parent_path(), ignored);
}

PreviewPipe::PreviewPipe(std::string name, std::function<void(const QByteArray&)> receiver, size_t limit)
    : name_(std::move(name)),
      receiver_(std::move(receiver)),
      limit_(limit),
      server_(std::make_unique<QLocalServer>()) {
    // Only the same user may connect: the socket file gets mode 0600.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const std::string path = PreviewPipePath(name_);
    if (path.empty()) {
        spdlog::warn("preview pipe {}: this user has no private folder for it", name_);
        return;
    }
    const QString qname = QString::fromStdString(path);
    const QString dir = QFileInfo(qname).absolutePath();
    // The folder must be this user's own, even inside the private one.
    struct stat st {};
    if (::mkdir(dir.toLocal8Bit().constData(), 0700) != 0 && errno != EEXIST) {
        spdlog::warn("preview pipe {}: cannot make its folder", name_);
        return;
    }
    if (::lstat(dir.toLocal8Bit().constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        spdlog::warn("preview pipe {}: its folder belongs to someone else", name_);
        return;
    }
    ::chmod(dir.toLocal8Bit().constData(), 0700);
    // Only a socket this process left behind can be in the way.
    QLocalServer::removeServer(qname);
    if (!server_->listen(qname)) {
        spdlog::warn("preview pipe {}: cannot listen: {}", name_, server_->errorString().toStdString());
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { Accept(); });
}

PreviewPipe::~PreviewPipe() {
    const std::string path = PreviewPipePath(name_);
    server_->close();
    if (!path.empty()) QDir().rmdir(QFileInfo(QString::fromStdString(path)).absolutePath());  // when empty
}

bool PreviewPipe::Listening() const {
    return server_->isListening();
}

std::string PreviewPipe::FullServerName() const {
    return server_->fullServerName().toStdString();
}

int PreviewPipe::Connections() const {
    return connections_;
}

void PreviewPipe::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Only editors of this user, and only a few at once: each may hold up to the limit.
        if (!common::PeerIsSameUser(socket->socketDescriptor()) || connections_ >= kPreviewPipeConnections) {
            spdlog::warn("preview pipe {}: connection refused ({} open)", name_, connections_);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        QObject::connect(socket, &QObject::destroyed, server_.get(), [this] { --connections_; });
        // What the socket reads ahead is bounded too, not only what the splitter keeps.
        socket->setReadBufferSize(static_cast<qint64>(std::min<size_t>(limit_, 1u << 20)));
        // The socket is a child of the server, so it goes with it; the splitter goes with the socket.
        auto splitter = std::make_shared<PngStreamSplitter>(limit_);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, splitter] {
            const QByteArray data = socket->readAll();
            std::vector<std::vector<std::byte>> pictures;
            const PngStreamError error = splitter->Feed(
                std::as_bytes(std::span(data.constData(), static_cast<size_t>(data.size()))), pictures);
            for (const auto& png : pictures)
                if (!png.empty())
                    receiver_(QByteArray(reinterpret_cast<const char*>(png.data()),
                                         static_cast<qsizetype>(png.size())));
            if (error != PngStreamError::None) {
                spdlog::warn("preview pipe {}: {} message refused, connection closed", name_,
                             error == PngStreamError::TooLarge ? "oversized" : "non-PNG");
                socket->abort();
                socket->deleteLater();
            }
        });
    }
}

}  // namespace kav::render::canvas
