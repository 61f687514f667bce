#pragma once
// TVideoImage: the capture frame image of one live-capture area. It starts the capture of a device,
// applies the element's size, input and TV standard, keeps the newest raw samples in three slots, and
// keeps a texture of the area's inner size that always holds the newest frame, letterboxed with bars
// of the background colour when the frame's aspect ratio is kept.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/clock.h"
#include "player/controllers/capture/capture_backend.h"
#include "player/controllers/capture/frame_decoder.h"
#include "player/controllers/capture/video_sample.h"
#include "player/controllers/contract/ui_idle_tick.h"
#include "player/layers/core/layer_types.h"

namespace kav::controllers {

// Where a frame of frameWidth x frameHeight lies in a box of boxWidth x boxHeight when its aspect
// ratio is kept: full width, or full height when that is too tall; centred.
struct IdealRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};
IdealRect ComputeIdealRect(int32_t boxWidth, int32_t boxHeight, int32_t frameWidth, int32_t frameHeight);

// The offscreen surface a capture code gets (only codes the image can decode get one).
bool HasSurfaceFormat(uint32_t fourcc);

class TVideoImage {
  public:
    // `uiIdle` (may be null) tells when the user-interface thread was last idle: while that is more
    // than a second back, arriving frames are dropped and counted in FramesSkipped.
    TVideoImage(std::shared_ptr<const CaptureBackend> backend, kav::win::Clock& clock,
                std::function<void(std::string_view)> log, std::shared_ptr<const UiIdleTick> uiIdle = {});
    // Stops the capture.
    ~TVideoImage();
    TVideoImage(const TVideoImage&) = delete;
    TVideoImage& operator=(const TVideoImage&) = delete;

    // Set before VideoStart (caller's thread).
    int32_t showleft = 0, showtop = 0, showright = 0, showbottom = 0;  // the area's inner rectangle
    bool showaspect = true;
    int32_t showResolution = 0;
    int32_t showvideosource = -1;
    std::string showpalstandard;
    int32_t showbackcolor = 0;  // 0x00BBGGRR of the bars
    int32_t Rotate = 0;         // kept only

    // Starts the capture: 0 started, 1 failed (the image then stays not running). `aDeviceName` (the
    // audio input) is not used.
    int32_t VideoStart(const std::string& DeviceName, const std::string& aDeviceName, bool interaudio,
                       kav::layers::DevicePtr pd3d);
    void VideoPause();
    void VideoResume();
    void VideoStop();
    // The texture of the newest frame; null before the start and while the device is lost.
    kav::layers::TexturePtr getcurtexture() const;

    void ondevicelost();
    void ondevicereset();

    // Called once on the streaming thread when the device stops delivering.
    void SetOnDeviceEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

    bool VideoRunning() const { return fVideoRunning.load(); }
    bool IsPaused() const;
    int32_t VideoWidth() const { return fWidth; }
    int32_t VideoHeight() const { return fHeight; }
    uint32_t FourCC() const { return fFourCC; }
    double FramesPerSecond() const { return fFPS.load(); }
    int32_t FramesSkipped() const { return fSkipCnt.load(); }
    int32_t FrameCount() const { return fFrameCnt.load(); }
    // Frames that reached the texture.
    int32_t FramesShown() const { return shown_.load(); }
    IdealRect nrIdeal() const { return nrIdeal_; }

  private:
    void createtexture();
    void OnCaptureSample(const uint8_t* pb, int32_t Size);

    const std::shared_ptr<const CaptureBackend> backend_;
    kav::win::Clock& clock_;
    const std::function<void(std::string_view)> log_;
    const std::shared_ptr<const UiIdleTick> uiIdle_;
    std::function<void()> onEnded_;

    // Set by VideoStart (caller's thread) before the stream delivers; read-only afterwards.
    std::unique_ptr<TVideoSample> VideoSample;
    int32_t fWidth = 0, fHeight = 0;
    uint32_t fFourCC = 0;
    IdealRect nrIdeal_;
    kav::layers::DevicePtr g_pd3d;

    // Streaming thread only: the raw sample slots, the newest one's index, the decoder, the FPS mark.
    std::array<std::vector<uint8_t>, 3> fImagePtr;
    int32_t fImagePtrIndex = 0;
    FrameDecoder decoder_;
    uint32_t f30FrameTick = 0;

    // Guarded by FObjectLock: the texture and the surface (the stream writes them, the render thread
    // hands the texture out and releases both on device loss).
    mutable std::mutex FObjectLock;
    kav::layers::TexturePtr fvideotexture;
    std::shared_ptr<kav::d3d::Surface> m_pDirect3DSurfaceRender;

    // Any thread.
    std::atomic<bool> fVideoRunning{false};
    std::atomic<bool> endReported_{false};  // the end handler has run for this start
    std::atomic<int32_t> fFrameCnt{0};
    std::atomic<int32_t> fSkipCnt{0};
    std::atomic<int32_t> shown_{0};
    std::atomic<double> fFPS{0};
};

}  // namespace kav::controllers
