#include "player/editors/textpreview/preview_pipe.h"

#include <QLocalSocket>
#include <QtEndian>

namespace kav::editors::textpreview {

QString PreviewPipeName(kav::win::WindowHandle rendererWindow) {
    return QStringLiteral("MyZuteqqyPipe") + QString::number(rendererWindow);
}

QByteArray FramePreviewMessage(const QByteArray& png) {
    QByteArray message(4, '\0');
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(png.size()), message.data());
    message.append(png);
    return message;
}

void PreviewMessageReader::Append(const QByteArray& bytes) {
    if (!broken_) pending_.append(bytes);
}

std::optional<QByteArray> PreviewMessageReader::Next() {
    if (broken_ || pending_.size() < 4) return std::nullopt;
    const uint32_t length = qFromLittleEndian<uint32_t>(pending_.constData());
    if (length > kMaxMessage) {
        broken_ = true;
        pending_.clear();
        return std::nullopt;
    }
    if (static_cast<uint64_t>(pending_.size()) < 4u + length) return std::nullopt;
    QByteArray message = pending_.mid(4, static_cast<qsizetype>(length));
    pending_.remove(0, 4 + static_cast<qsizetype>(length));
    return message;
}

PreviewPipeClient::PreviewPipeClient() = default;
PreviewPipeClient::~PreviewPipeClient() = default;

bool PreviewPipeClient::Connect(kav::win::WindowHandle rendererWindow, int waitMs) {
    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(PreviewPipeName(rendererWindow));
    if (socket_->waitForConnected(waitMs)) return true;
    socket_.reset();
    return false;
}

bool PreviewPipeClient::Connected() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool PreviewPipeClient::Write(const QByteArray& png) {
    if (!Connected()) return false;
    const QByteArray message = FramePreviewMessage(png);
    if (socket_->write(message) != message.size()) return false;
    return socket_->waitForBytesWritten(1000) || socket_->bytesToWrite() == 0;
}

}  // namespace kav::editors::textpreview
