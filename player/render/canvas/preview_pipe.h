#pragma once
// The preview pipe of one screen: a local socket named "MyZuteqqyPipe" followed by the renderer's
// window handle in decimal, which only the same user can open. Window handles are numbered per
// process, so the socket lives in a folder of this process inside the user's private socket folder
// (common/localsocket); editors in the process connect to PreviewPipePath. Page editors write the
// rendered page of the element being edited as one PNG per message; each whole PNG is handed to the
// receiver in the user thread. A message that is not a PNG or is larger than the limit closes its
// connection; connections of other users and those past kPreviewPipeConnections are refused, so the
// pipe never holds more than that many times the limit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QByteArray>

class QLocalServer;

namespace kav::render::canvas {

inline constexpr size_t kPreviewPipeLimit = 64u * 1024u * 1024u;
inline constexpr int kPreviewPipeConnections = 4;

std::string PreviewPipeName(uintptr_t renderhandle);
// Where the pipe of that name listens; empty when this user has no private socket folder.
std::string PreviewPipePath(const std::string& name);
// Removes this process's folder of pipes with the sockets in it, for a process that ends without
// closing its pipes (the player ends without running its destructors).
void RemovePreviewPipeFolder();

class PreviewPipe {
  public:
    // Starts listening (createpipe); the receiver runs in the thread that made the pipe.
    PreviewPipe(std::string name, std::function<void(const QByteArray&)> receiver,
                size_t limit = kPreviewPipeLimit);
    // Closes the server and every connection (freepipe).
    ~PreviewPipe();
    PreviewPipe(const PreviewPipe&) = delete;
    PreviewPipe& operator=(const PreviewPipe&) = delete;

    bool Listening() const;
    // The socket path clients connect to.
    std::string FullServerName() const;
    const std::string& Name() const { return name_; }
    // Connections open now.
    int Connections() const;

  private:
    void Accept();

    // --- Owner thread (the user thread): the server and its connections.
    std::string name_;
    std::function<void(const QByteArray&)> receiver_;
    size_t limit_;
    int connections_ = 0;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace kav::render::canvas
