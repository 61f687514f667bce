#include "player/render/canvas/preview_pipe.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "player/render/canvas/png_stream.h"

namespace kav::render::canvas {

std::string PreviewPipeName(uintptr_t renderhandle) {
    return "MyZuteqqyPipe" + std::to_string(renderhandle);
}

std::string PreviewPipePath(const std::string& name) {
    // The user's runtime folder, else the temporary folder.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/kavrinova-%1").arg(::getpid());
    return (dir + '/' + QString::fromStdString(name)).toStdString();
}

PreviewPipe::PreviewPipe(std::string name, std::function<void(const QByteArray&)> receiver, size_t limit)
    : name_(std::move(name)),
      receiver_(std::move(receiver)),
      limit_(limit),
      server_(std::make_unique<QLocalServer>()) {
    // Only the same user may connect: the socket file gets mode 0600.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString qname = QString::fromStdString(PreviewPipePath(name_));
    const QString dir = QFileInfo(qname).absolutePath();
    // The folder must be this user's own: in a shared temporary folder someone else may have made it.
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
    const QString dir = QFileInfo(QString::fromStdString(PreviewPipePath(name_))).absolutePath();
    server_->close();
    QDir().rmdir(dir);  // only when no other pipe is left in it
}

bool PreviewPipe::Listening() const {
    return server_->isListening();
}

std::string PreviewPipe::FullServerName() const {
    return server_->fullServerName().toStdString();
}

void PreviewPipe::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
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
            }
        });
    }
}

}  // namespace kav::render::canvas
