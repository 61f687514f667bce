#pragma once
// TVideoSample: the capture of one video input. It selects the device by name, lists and selects its
// capture sizes, input and TV standard, and runs a streaming thread that hands every sample to the
// receiver. A device that stops delivering ends the stream with one log line and the end handler.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "player/controllers/capture/capture_audio.h"
#include "player/controllers/capture/capture_backend.h"

namespace kav::controllers {

enum class TPLAYSTATE { PS_Stopped, PS_Paused, PS_Running };

// Results of the capture operations.
enum class CaptureHr : int32_t {
    Ok = 0,
    Refused = 1,  // not in the required state, or an index out of range; also "no such device"
    Fail = -1,    // the device could not be opened or read
};

// How long the stream waits for a sample before it takes the device as gone.
inline constexpr std::chrono::milliseconds kCaptureSilence{3000};

class TVideoSample {
  public:
    // Called on the streaming thread with each sample.
    using TVideoSampleCallBack = std::function<void(const uint8_t* pb, int32_t Size)>;

    TVideoSample(std::shared_ptr<const CaptureBackend> backend, kav::win::Clock& clock,
                 std::function<void(std::string_view)> log);
    // Stops the stream and joins its thread.
    ~TVideoSample();
    TVideoSample(const TVideoSample&) = delete;
    TVideoSample& operator=(const TVideoSample&) = delete;

    // Selects the device, lists its sizes and starts the stream. `DeviceSelected` gets the device's name.
    CaptureHr StartVideo(const std::string& CaptureDeviceName, bool Visible, bool interaudio,
                         std::string& DeviceSelected);
    // Opens the selected device again with the chosen size, input and standard and starts the stream.
    CaptureHr RestartVideo();
    CaptureHr PauseVideo();
    CaptureHr ResumeVideo();
    CaptureHr StopVideo();
    TPLAYSTATE GetPlayState() const { return state_.load(); }

    void SetCallBack(TVideoSampleCallBack CB);
    // Called once, on the streaming thread, when the device stops delivering.
    void SetOnEnded(std::function<void()> onEnded);

    // The current stream's frame size and code.
    CaptureHr GetStreamInfo(int32_t& Width, int32_t& Height, uint32_t& FourCC) const;

    CaptureHr SetVideoSizeByListIndex(int32_t ListIndex);
    // "640*480  (YUY2)" per size in list order; empty while stopped.
    void GetListOfVideoSizes(std::vector<std::string>& VidSize) const;
    // -1 keeps the input.
    CaptureHr SetVideoInput(int32_t ListIndex);
    // An empty or unknown standard name changes nothing.
    CaptureHr SetPalInput(const std::string& ListIndex);
    void GetListOfStandard(std::vector<std::string>& Standnard) const;

    const std::vector<TFormatInfo>& FormatArr() const { return FormatArr_; }
    bool DeviceEnded() const { return ended_.load(); }
    // The device's sound, while it plays (only with the sound asked for at the start).
    const CaptureAudio* Audio() const { return audio_.get(); }
    int64_t SamplesDelivered() const { return delivered_.load(); }

  private:
    void StopStream();
    void Stream(std::stop_token stop);

    const std::shared_ptr<const CaptureBackend> backend_;
    kav::win::Clock& clock_;
    const std::function<void(std::string_view)> log_;

    // Caller's thread (the owner serialises its calls): the device, its sizes and the request.
    bool hasDevice_ = false;
    CaptureDeviceEntry device_;
    std::vector<TFormatInfo> FormatArr_;
    CaptureOpenRequest request_;
    bool finteraudio_ = false;

    // Guarded by sourceLock_: the open stream and its receivers (the streaming thread reads them).
    mutable std::mutex sourceLock_;
    std::unique_ptr<CaptureSource> source_;
    TVideoSampleCallBack CallBack_;
    std::function<void()> onEnded_;

    // Any thread.
    std::atomic<TPLAYSTATE> state_{TPLAYSTATE::PS_Stopped};
    std::atomic<bool> ended_{false};
    std::atomic<int64_t> delivered_{0};

    // Caller's thread: the device's sound, played while the stream runs.
    std::unique_ptr<CaptureAudio> audio_;

    // Last: the streaming thread ends before anything it uses goes.
    std::jthread thread_;
};

}  // namespace kav::controllers
