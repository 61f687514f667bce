#pragma once
// The sound of a capture device, played through the default output while its capture runs: the ALSA
// capture card that belongs to the video device (or, in tests, a recorded clip's sound), read through
// libavdevice, decoded and queued on the sound output. At most a quarter of a second waits in the
// queue, so the sound keeps up with the picture.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/win/clock.h"

namespace kav::controllers {

// Where a device's sound comes from: a libavformat input format ("alsa"; empty for a media file) and
// its address ("hw:1").
struct AudioInput {
    std::string inputFormat;
    std::string url;
};

class CaptureAudio {
  public:
    // Opens the input and the output and starts playing; null with `error` set when either fails.
    static std::unique_ptr<CaptureAudio> Start(const AudioInput& input, kav::win::Clock& clock,
                                               std::string& error);
    // Stops playing and joins the reading thread.
    ~CaptureAudio();
    CaptureAudio(const CaptureAudio&) = delete;
    CaptureAudio& operator=(const CaptureAudio&) = delete;

    void Pause(bool paused);
    // Sample frames handed to the output so far.
    int64_t FramesQueued() const { return queued_.load(); }
    // The input stopped delivering.
    bool Ended() const { return ended_.load(); }

  private:
    struct Impl;
    explicit CaptureAudio(std::unique_ptr<Impl> impl, kav::win::Clock& clock);
    void Run(std::stop_token stop);

    std::unique_ptr<Impl> impl_;
    kav::win::Clock& clock_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int64_t> queued_{0};
    std::jthread thread_;
};

}  // namespace kav::controllers
