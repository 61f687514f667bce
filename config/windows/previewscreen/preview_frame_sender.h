#pragma once
// Sends the connection diagram of the preview window through the gigabit network card: the window's
// picture, offered on the UI thread whenever it changes, is sent again and again as row packets by an
// owned thread, so that the LED screen shows what the window shows.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace kav::cfgwin {

// Where the sender's pictures go.
class TPreviewRowOutput {
  public:
    virtual ~TPreviewRowOutput() = default;
    // Sends one R G B picture of width x height; false when the adapter took only part of it.
    virtual bool Send(int width, int height, std::span<const std::uint8_t> rgb) = 0;
};

// Opens the named adapter; null when it cannot be opened (then nothing is sent).
using TPreviewOutputOpener = std::function<std::unique_ptr<TPreviewRowOutput>(const std::string& adapterId)>;

// The raw adapter through the packet-capture library.
TPreviewOutputOpener SystemPreviewOutput();

class TPreviewFrameSender {
  public:
    // Opens the adapter on the sending thread; the picture is sent every `interval` milliseconds.
    TPreviewFrameSender(std::string adapterId, TPreviewOutputOpener opener, int intervalMs = 40);
    // Stops and joins the thread.
    ~TPreviewFrameSender();
    TPreviewFrameSender(const TPreviewFrameSender&) = delete;
    TPreviewFrameSender& operator=(const TPreviewFrameSender&) = delete;

    // The picture to send from now on (R G B, width x height); called on the UI thread.
    void Offer(int width, int height, std::vector<std::uint8_t> rgb);
    // Pictures sent so far (for tests and tools).
    std::uint64_t SentCount() const;

  private:
    void Run(std::stop_token stop);

    const std::string adapterId_;
    const TPreviewOutputOpener opener_;
    const int intervalMs_;
    mutable std::mutex mutex_;  // guards the fields below
    std::condition_variable_any changed_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
    bool fresh_ = false;  // a picture offered since the last send
    std::uint64_t sent_ = 0;
    std::jthread thread_;  // last: started once the fields above exist
};

}  // namespace kav::cfgwin
