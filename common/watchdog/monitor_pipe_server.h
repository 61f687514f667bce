#pragma once
// The watchdog's end of the pipe: a local-socket server (socket file mode 0600) that accepts clients
// of the same user, unframes their messages (monitor_frame.h) and writes framed messages back.
// Events are delivered on the thread that owns the server.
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

    MonitorPipeServer();
    ~MonitorPipeServer();
    MonitorPipeServer(const MonitorPipeServer&) = delete;
    MonitorPipeServer& operator=(const MonitorPipeServer&) = delete;

    void SetMessageHandler(MessageHandler handler);

    // Listens under `name` (a stale socket file of that name is removed first); false on failure.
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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::common
