/*
 * Accepts local-socket clients, turns their byte streams into messages and writes framed messages
 * back. Accept() puts each same-user connection in the client list and connects its Qt signals;
 * Read() feeds the bytes to that client's frame reader and hands the messages on; Broken() drops a
 * client and reports it, while CloseAll() drops without reporting. Handlers run in the middle of
 * these methods and may close the server, so code that goes on after a handler looks the client up
 * again by number.
 */
#include "common/watchdog/monitor_pipe_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <list>
#include <vector>

#include "common/localsocket/peer_user.h"
#include "common/localsocket/user_runtime_folder.h"
#include "common/watchdog/monitor_frame.h"

namespace kav::common {

struct MonitorPipeServer::Impl {
    struct Client {
        std::unique_ptr<QLocalSocket> socket;
        MonitorFrameReader reader;
        int number = 0;
    };

    // The owning thread.
    MessageHandler onMessage;
    ConnectHandler onConnect;
    DisconnectHandler onDisconnect;
    // Not set back by Close() or a new Listen(), so a number names one client only and a lookup
    // with an old one finds nothing.
    int lastNumber = 0;
    std::unique_ptr<QLocalServer> server;
    // A list, because the signal lambdas keep pointers to its elements, which must survive adding
    // and removing others.
    std::list<Client> clients;

    void Accept() {
        while (server && server->hasPendingConnections()) {
            std::unique_ptr<QLocalSocket> socket(server->nextPendingConnection());
            // The socket comes as a child of the server; without this both the server and the
            // unique_ptr would delete it.
            socket->setParent(nullptr);
            if (!PeerIsSameUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            const pid_t peer = PeerProcessId(socket->socketDescriptor());
            clients.push_back(Client{std::move(socket), {}, ++lastNumber});
            Client* client = &clients.back();
            const int number = client->number;
            QObject::connect(client->socket.get(), &QLocalSocket::readyRead,
                             [this, client] { Read(*client); });
            QObject::connect(client->socket.get(), &QLocalSocket::disconnected,
                             [this, client] { Broken(*client); });
            // Bytes that came before readyRead was connected may raise no further signal, so they
            // are read by hand below, after the handler has learned the number.
            if (onConnect) onConnect(number, peer);
            // The handler may have closed the server, which drops every client.
            if (Find(number) && client->socket->bytesAvailable() > 0) Read(*client);
        }
    }

    void Read(Client& client) {
        const QByteArray data = client.socket->readAll();
        const bool ok = client.reader.Feed(
            std::span(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())));
        // Copied because a handler that closes the server frees `client`; the number can still be
        // looked up.
        const int number = client.number;
        for (const auto& message : client.reader.TakeMessages()) {
            if (onMessage) onMessage(message);
            if (!Find(number)) return;  // a handler closed the server
        }
        if (!ok) Broken(client);
    }

    Client* Find(int number) {
        for (auto& client : clients)
            if (client.number == number) return &client;
        return nullptr;
    }

    // The peer went away or broke the framing: dropped and reported.
    void Broken(Client& client) {
        const int number = client.number;
        // Dropped before the report, so inside the handler ClientCount() no longer counts it and
        // WriteTo() with its number fails.
        Drop(client);
        if (onDisconnect) onDisconnect(number);
    }

    void Drop(Client& client) {
        for (auto it = clients.begin(); it != clients.end(); ++it) {
            if (&*it != &client) continue;
            // Cuts the signals first, or abort() would raise disconnected and come back through
            // Broken().
            it->socket->disconnect();
            it->socket->abort();
            it->socket.release()->deleteLater();  // may be inside one of its own signals
            clients.erase(it);
            return;
        }
    }

    void CloseAll() {
        while (!clients.empty())
            Drop(clients.front());
        if (server) {
            server->close();
            server.reset();
        }
    }
};

MonitorPipeServer::MonitorPipeServer() : impl_(std::make_unique<Impl>()) {}

MonitorPipeServer::~MonitorPipeServer() {
    impl_->CloseAll();
}

void MonitorPipeServer::SetMessageHandler(MessageHandler handler) {
    impl_->onMessage = std::move(handler);
}

void MonitorPipeServer::SetConnectHandler(ConnectHandler handler) {
    impl_->onConnect = std::move(handler);
}

void MonitorPipeServer::SetDisconnectHandler(DisconnectHandler handler) {
    impl_->onDisconnect = std::move(handler);
}

bool MonitorPipeServer::Listen(const std::string& name) {
    impl_->CloseAll();
    // In this user's private folder: no one else can take the name first.
    const std::string path = LocalSocketPath(name);
    if (path.empty()) return false;
    const QString qname = QString::fromStdString(path);
    QLocalServer::removeServer(qname);
    // Kept local until listen() succeeds, so after a failure there is no server and IsListening()
    // is false.
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);  // socket file mode 0600
    if (!server->listen(qname)) return false;
    Impl* impl = impl_.get();
    QObject::connect(server.get(), &QLocalServer::newConnection, [impl] { impl->Accept(); });
    impl_->server = std::move(server);
    return true;
}

void MonitorPipeServer::Close() {
    impl_->CloseAll();
}

bool MonitorPipeServer::IsListening() const {
    return impl_->server && impl_->server->isListening();
}

std::string MonitorPipeServer::FullServerName() const {
    return impl_->server ? impl_->server->fullServerName().toStdString() : std::string();
}

int MonitorPipeServer::ClientCount() const {
    impl_->Accept();
    return static_cast<int>(impl_->clients.size());
}

bool MonitorPipeServer::Write(std::span<const uint8_t> utf16le) {
    impl_->Accept();
    if (impl_->clients.empty() || utf16le.size() > kMaxMonitorMessageBytes) return false;
    // A broken pipe drops its client during the write, so the list is not walked while writing.
    std::vector<int> numbers;
    for (const auto& client : impl_->clients)
        numbers.push_back(client.number);
    // Each client is tried even after a failure, since WriteTo() stands before `&& ok`: when the
    // first of two fails, the second still gets the message and the result is false.
    bool ok = true;
    for (const int number : numbers)
        ok = WriteTo(number, utf16le) && ok;
    return ok;
}

bool MonitorPipeServer::WriteText(std::string_view utf8) {
    return Write(EncodeMonitorText(utf8));
}

bool MonitorPipeServer::WriteTo(int client, std::span<const uint8_t> utf16le) {
    impl_->Accept();
    Impl::Client* target = impl_->Find(client);
    // An oversized message is refused here because FrameMonitorMessage() would throw.
    if (!target || utf16le.size() > kMaxMonitorMessageBytes) return false;
    const auto frame = FrameMonitorMessage(utf16le);
    const auto size = static_cast<qint64>(frame.size());
    QLocalSocket* socket = target->socket.get();
    if (socket->write(reinterpret_cast<const char*>(frame.data()), size) != size) return false;
    socket->flush();  // a broken pipe shows here
    // The flush may have dropped the client, but deleteLater() keeps the socket object alive, so
    // its state can still be read.
    return socket->state() == QLocalSocket::ConnectedState;
}

bool MonitorPipeServer::WriteTextTo(int client, std::string_view utf8) {
    return WriteTo(client, EncodeMonitorText(utf8));
}

}  // namespace kav::common
