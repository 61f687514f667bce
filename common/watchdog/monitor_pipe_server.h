#pragma once
// The watchdog's end of the pipe: a local-socket server (socket file mode 0600) that accepts clients
// of the same user, unframes their messages (monitor_frame.h) and writes framed messages back.
// Events are delivered on the thread that owns the server. Each accepted client gets a number (1, 2,
// ... for the life of the server object) by which connects, disconnects and writes name it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kav::common {

class MonitorPipeServer {
  public:
    // One received message: its UTF-16LE bytes.
    using MessageHandler = std::function<void(std::span<const uint8_t> message)>;
    // A client was accepted: its number and the process id the kernel gives for it (0 when unknown).
    using ConnectHandler = std::function<void(int client, pid_t peerProcess)>;
    // A client closed the pipe or its connection broke (not raised by Close()).
    using DisconnectHandler = std::function<void(int client)>;

    MonitorPipeServer();
    ~MonitorPipeServer();
    MonitorPipeServer(const MonitorPipeServer&) = delete;
    MonitorPipeServer& operator=(const MonitorPipeServer&) = delete;

    void SetMessageHandler(MessageHandler handler);
    void SetConnectHandler(ConnectHandler handler);
    void SetDisconnectHandler(DisconnectHandler handler);

    // Listens under `name`, a path or a name placed in this user's private socket folder
    // (common/localsocket); a stale socket file there is removed first. False on failure.
    bool Listen(const std::string& name);
    void Close();
    bool IsListening() const;
    // The socket file the server listens on.
    std::string FullServerName() const;

    // Number of connected clients.
    int ClientCount() const;
    // Writes one message to every connected client; false when there is none or a write failed.
    bool Write(std::span<const uint8_t> utf16le);
    bool WriteText(std::string_view utf8);
    // Writes one message to the client of that number; false when it is not connected or the write
    // failed.
    bool WriteTo(int client, std::span<const uint8_t> utf16le);
    bool WriteTextTo(int client, std::string_view utf8);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::common
