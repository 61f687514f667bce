/*
 * Construction starts the thread and returns once the port is known, so Base is usable at once.
 * The sockets belong to the server thread alone; the reply table and the request list are shared
 * with the test thread under one mutex. Connections are served one after another, and a reply has
 * to be set before the client asks for it.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests, running on its own thread with blocking sockets:
// each request gets the reply set for its path (404 for any other path) and is recorded. A stream is
// sent without its length, as a live source is: it ends when the server closes the connection.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kav::model::testing {

class LoopbackHttpServer {
  public:
    LoopbackHttpServer() {
        std::promise<quint16> ready;
        auto port = ready.get_future();
        thread_ = std::jthread([this, &ready](std::stop_token stop) { Serve(stop, ready); });
        // Blocks until Serve has published its port, so port_ is set before a test can read it.
        port_ = port.get();
    }
    // Only asks for the stop; the join happens when thread_ is destroyed. An idle server notices
    // within about 20 ms, a busy one first finishes its current exchange.
    ~LoopbackHttpServer() { thread_.request_stop(); }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void SetReply(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        // The key is the request target as sent, query included: "/a?b=1" and "/a" are different
        // entries. Setting a path again replaces its reply.
        replies_[path] = {status, std::move(body)};
    }
    void SetStream(const std::string& path, std::string contentType, std::string body) {
        std::lock_guard lock(mutex_);
        // The false leaves out Content-Length, so the client can recognise the end only by the
        // close.
        replies_[path] = {200, std::move(body), std::move(contentType), false};
    }
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // The default values are the answer to an unknown path: 404 with an empty body.
    struct Reply {
        int status = 404;
        std::string body;
        std::string contentType = "application/json";
        bool withLength = true;
    };

    void Serve(std::stop_token stop, std::promise<quint16>& ready) {
        // Created here rather than as a member, because Qt sockets must be used on the thread they
        // belong to.
        QTcpServer server;
        // Port 0 lets the system pick a free one, so servers running at the same time do not
        // collide.
        server.listen(QHostAddress::LocalHost, 0);
        ready.set_value(server.serverPort());
        while (!stop.stop_requested()) {
            if (!server.waitForNewConnection(20)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray request;
            // Reads up to the blank line that ends the headers, so a request body is not awaited.
            // A client silent for 2 seconds ends the loop as well.
            while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000))
                request += socket->readAll();
            const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
            const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
            Reply reply;
            {
                // Held only to record the path and copy the reply, so slow sending never blocks
                // the test thread. As recording comes before the answer, a client that has its
                // reply will find its request in Requests.
                std::lock_guard lock(mutex_);
                requests_.push_back(path);
                if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
            }
            std::string head = "HTTP/1.0 " + std::to_string(reply.status) +
                               " Status\r\nContent-Type: " + reply.contentType + "\r\n";
            if (reply.withLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            head += "\r\n";
            socket->write(QByteArray::fromStdString(head + reply.body));
            socket->flush();
            socket->waitForBytesWritten(2000);
            socket->disconnectFromHost();
            // There is no event loop here, so the explicit waits do the sending and closing. Qt
            // warns when waiting on a socket that is already unconnected, hence the check.
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
        }
    }

    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    // Declared last so that it is destroyed, and thereby joined, before the mutex and containers
    // its thread uses.
    std::jthread thread_;
};

}  // namespace kav::model::testing
