/*
 * Sends page pictures to a screen's renderer over a local socket that exists only after a
 * successful Connect, so a null socket_ also means not connected.
 */
#include "player/editors/textpreview/preview_pipe.h"

#include <QLocalSocket>

#include "player/render/canvas/preview_pipe.h"

namespace kav::editors::textpreview {

PreviewPipeClient::PreviewPipeClient() = default;
PreviewPipeClient::~PreviewPipeClient() = default;

bool PreviewPipeClient::Connect(kav::win::WindowHandle rendererWindow, int waitMs) {
    namespace canvas = kav::render::canvas;
    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(
        QString::fromStdString(canvas::PreviewPipePath(canvas::PreviewPipeName(rendererWindow))));
    if (socket_->waitForConnected(waitMs)) return true;
    socket_.reset();
    return false;
}

bool PreviewPipeClient::Connected() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool PreviewPipeClient::Write(const QByteArray& png) {
    if (!Connected()) return false;
    if (socket_->write(png) != png.size()) return false;
    // The wait also returns false when nothing is left to send, so an empty buffer counts as
    // success.
    return socket_->waitForBytesWritten(1000) || socket_->bytesToWrite() == 0;
}

}  // namespace kav::editors::textpreview
