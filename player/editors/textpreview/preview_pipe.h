#pragma once
// The editor's end of the preview pipe of the edited screen (player/render/canvas/preview_pipe.h):
// each write is one complete PNG of the page being edited.
#include <QByteArray>

#include <memory>

#include "platform/win/messages.h"

class QLocalSocket;

namespace kav::editors::textpreview {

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
