#pragma once
// The preview pipe between a page editor and the renderer of the edited screen: a local socket named
// "MyZuteqqyPipe" followed by the renderer's message window handle in decimal. Each message is one
// complete PNG file, framed by its length (4 bytes, little-endian) so that the server takes exactly
// one picture per write.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/win/messages.h"

class QLocalSocket;

namespace kav::editors::textpreview {

QString PreviewPipeName(kav::win::WindowHandle rendererWindow);

// The bytes of one message: the length, then the PNG.
QByteArray FramePreviewMessage(const QByteArray& png);

// The server side's reassembly of messages from a byte stream (pieces of any size).
class PreviewMessageReader {
  public:
    // Largest message accepted; a longer length drops the connection's stream (Broken()).
    static constexpr uint32_t kMaxMessage = 64u * 1024u * 1024u;

    void Append(const QByteArray& bytes);
    // The next complete message, or nothing while it is incomplete.
    std::optional<QByteArray> Next();
    bool Broken() const { return broken_; }

  private:
    QByteArray pending_;
    bool broken_ = false;
};

// The editor's end. Not connected, writes have no effect.
class PreviewPipeClient {
  public:
    PreviewPipeClient();
    ~PreviewPipeClient();
    PreviewPipeClient(const PreviewPipeClient&) = delete;
    PreviewPipeClient& operator=(const PreviewPipeClient&) = delete;

    // Connects to the pipe of `rendererWindow`, waiting up to `waitMs`; false when no server answers.
    bool Connect(kav::win::WindowHandle rendererWindow, int waitMs = 1000);
    bool Connected() const;
    // Sends one PNG as one message; false when not connected or the write failed.
    bool Write(const QByteArray& png);

  private:
    // --- UI thread only
    std::unique_ptr<QLocalSocket> socket_;
};

}  // namespace kav::editors::textpreview
