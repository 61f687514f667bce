/*
 * Holds the client end of the watchdog pipe on a local socket. Incoming bytes pass through a frame
 * reader and reach the message handler one message at a time; outgoing messages are framed and
 * written at once. A lost peer or a broken frame drops the socket and then calls the disconnect
 * handler, whereas closing from this side stays silent. Handlers may disconnect from inside a
 * callback, which is why the code checks the socket again after calling out.
 */
#include "common/watchdog/monitor_pipe_client.h"

#include <QLocalSocket>
#include <QObject>

#include "common/localsocket/peer_user.h"
#include "common/localsocket/user_runtime_folder.h"
#include "common/watchdog/monitor_frame.h"

namespace kav::common {

struct MonitorPipeClient::Impl {
    std::string pipeName;
    MessageHandler onMessage;
    DisconnectHandler onDisconnect;
    std::unique_ptr<QLocalSocket> socket;
    MonitorFrameReader reader;

    void DropSocket() {
        if (!socket) return;
        socket->disconnect();  // no more signals: our own close is not reported as the peer's
        socket->abort();
        // release() empties the pointer at once, so IsConnected() is false from here on, while the
        // object lives until the event loop deletes it.
        socket.release()->deleteLater();  // may be inside one of its own signals
    }

    void OnReadyRead() {
        if (!socket) return;
        const QByteArray data = socket->readAll();
        const bool ok = reader.Feed(
            std::span(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())));
        // The messages are moved out of the reader first, so a handler that reconnects, and so
        // replaces the reader, does not disturb this loop.
        for (const auto& message : reader.TakeMessages()) {
            if (onMessage) onMessage(message);
            if (!socket) return;  // a handler disconnected
        }
        // Complete messages that came before the bad frame have been delivered by now.
        if (!ok) OnBroken();
    }

    void OnBroken() {
        // Dropped before the handler runs, so the handler can call Connect() again right away.
        DropSocket();
        if (onDisconnect) onDisconnect();
    }
};

MonitorPipeClient::MonitorPipeClient() : impl_(std::make_unique<Impl>()) {}

MonitorPipeClient::~MonitorPipeClient() {
    if (impl_->socket) {
        // The signal lambdas hold a raw pointer to Impl, so they are cut off before abort() can
        // fire them during destruction.
        impl_->socket->disconnect();
        impl_->socket->abort();
    }
}

void MonitorPipeClient::SetPipeName(std::string name) {
    impl_->pipeName = std::move(name);
}

const std::string& MonitorPipeClient::PipeName() const {
    return impl_->pipeName;
}

void MonitorPipeClient::SetMessageHandler(MessageHandler handler) {
    impl_->onMessage = std::move(handler);
}

void MonitorPipeClient::SetDisconnectHandler(DisconnectHandler handler) {
    impl_->onDisconnect = std::move(handler);
}

bool MonitorPipeClient::Connect(std::chrono::milliseconds timeout) {
    if (IsConnected()) return true;
    impl_->DropSocket();
    if (impl_->pipeName.empty()) return false;
    // A fresh reader, so that half a frame or a failed state from the last connection does not
    // carry over.
    impl_->reader = MonitorFrameReader{};
    const std::string path = LocalSocketPath(impl_->pipeName);
    if (path.empty()) return false;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(path));
    if (!socket->waitForConnected(static_cast<int>(timeout.count()))) return false;
    // Only a watchdog of our own user may receive the player's texts and drive its answers.
    if (!PeerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        return false;
    }
    Impl* impl = impl_.get();
    QObject::connect(socket.get(), &QLocalSocket::readyRead, [impl] { impl->OnReadyRead(); });
    QObject::connect(socket.get(), &QLocalSocket::disconnected, [impl] { impl->OnBroken(); });
    impl_->socket = std::move(socket);
    // Bytes that arrived before the signals were connected.
    if (impl_->socket->bytesAvailable() > 0) impl_->OnReadyRead();
    // Asked again because a handler run by the line above may have disconnected.
    return IsConnected();
}

void MonitorPipeClient::Disconnect() {
    impl_->DropSocket();
}

bool MonitorPipeClient::IsConnected() const {
    return impl_->socket && impl_->socket->state() == QLocalSocket::ConnectedState;
}

bool MonitorPipeClient::Write(std::span<const uint8_t> utf16le) {
    // The size is checked here because FrameMonitorMessage throws on a longer message, while this
    // method reports false.
    if (!IsConnected() || utf16le.size() > kMaxMonitorMessageBytes) return false;
    const auto frame = FrameMonitorMessage(utf16le);
    const auto size = static_cast<qint64>(frame.size());
    QLocalSocket* socket = impl_->socket.get();
    if (socket->write(reinterpret_cast<const char*>(frame.data()), size) != size) return false;
    socket->flush();  // a broken pipe shows here and drops the socket (deleted later, so still valid)
    return IsConnected();
}

bool MonitorPipeClient::WriteText(std::string_view utf8) {
    return Write(EncodeMonitorText(utf8));
}

}  // namespace kav::common
