#pragma once
// The player's end of the watchdog pipe: a local-socket client named by the pipe name (a name without
// '/' lives in the system's temporary folder, as Qt resolves it). Messages are framed as
// monitor_frame.h describes. A connection is kept only when the server runs under the same user.
// Events are delivered on the thread that owns the client (the thread's Qt event loop).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kav::common {

class MonitorPipeClient {
  public:
    // One received message: its UTF-16LE bytes.
    using MessageHandler = std::function<void(std::span<const uint8_t> message)>;
    // The server closed the pipe or the connection broke (not raised by Disconnect()).
    using DisconnectHandler = std::function<void()>;

    MonitorPipeClient();
    ~MonitorPipeClient();
    MonitorPipeClient(const MonitorPipeClient&) = delete;
    MonitorPipeClient& operator=(const MonitorPipeClient&) = delete;

    // The watchdog's socket: a path, or a name in this user's private socket folder.
    void SetPipeName(std::string name);
    const std::string& PipeName() const;

    void SetMessageHandler(MessageHandler handler);
    void SetDisconnectHandler(DisconnectHandler handler);

    // Connects to the pipe, waiting at most `timeout`; true when connected (also when it already was).
    bool Connect(std::chrono::milliseconds timeout);
    void Disconnect();
    bool IsConnected() const;

    // Writes one message; false when not connected or the bytes could not be handed to the pipe.
    bool Write(std::span<const uint8_t> utf16le);
    bool WriteText(std::string_view utf8);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::common
