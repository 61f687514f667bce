#include "common/watchdog/monitor_pipe_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <list>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/peer_user.h"

namespace kav::common {

struct MonitorPipeServer::Impl {
    struct Client {
        std::unique_ptr<QLocalSocket> socket;
        MonitorFrameReader reader;
    };

    MessageHandler onMessage;
    std::unique_ptr<QLocalServer> server;
    std::list<Client> clients;

    void Accept() {
        while (server && server->hasPendingConnections()) {
            std::unique_ptr<QLocalSocket> socket(server->nextPendingConnection());
            socket->setParent(nullptr);
            if (!PeerIsSameUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            clients.push_back(Client{std::move(socket), {}});
            Client* client = &clients.back();
            QObject::connect(client->socket.get(), &QLocalSocket::readyRead,
                             [this, client] { Read(*client); });
            QObject::connect(client->socket.get(), &QLocalSocket::disconnected,
                             [this, client] { Drop(*client); });
            if (client->socket->bytesAvailable() > 0) Read(*client);
        }
    }

    void Read(Client& client) {
        const QByteArray data = client.socket->readAll();
        const bool ok = client.reader.Feed(
            std::span(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())));
        for (const auto& message : client.reader.TakeMessages()) {
            if (onMessage) onMessage(message);
        }
        if (!ok) Drop(client);
    }

    void Drop(Client& client) {
        for (auto it = clients.begin(); it != clients.end(); ++it) {
            if (&*it != &client) continue;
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

bool MonitorPipeServer::Listen(const std::string& name) {
    impl_->CloseAll();
    const QString qname = QString::fromStdString(name);
    QLocalServer::removeServer(qname);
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
    const auto frame = FrameMonitorMessage(utf16le);
    const auto size = static_cast<qint64>(frame.size());
    bool ok = true;
    for (auto& client : impl_->clients) {
        ok = client.socket->write(reinterpret_cast<const char*>(frame.data()), size) == size && ok;
        client.socket->flush();
    }
    return ok;
}

bool MonitorPipeServer::WriteText(std::string_view utf8) {
    return Write(EncodeMonitorText(utf8));
}

}  // namespace kav::common
