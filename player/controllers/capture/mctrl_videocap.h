#pragma once
// TMCtrlVideocap: the controller of "videocard" areas (kind "4"). It shows the live picture of a
// capture input inside the area, or, when the element's input is not among this PC's capture devices,
// the placeholder with the area's name. The capture thread starts the capture frame image and counts
// the running time until the area's play is over; the watcher frees a capture that ended by itself. A
// device that stops delivering ends its capture and the placeholder takes the area over, with the
// placeholder's timing, so that the program still moves on.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "player/controllers/capture/capture_backend.h"
#include "player/controllers/capture/video_image.h"
#include "player/controllers/contract/area_frame_layers.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/worker_thread.h"

namespace kav::model {
class TElement;
class TMCaptureVideo;
}  // namespace kav::model

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindVideoCapture = "4";

// The start data of the capture thread.
struct svideoCapInfo {
    std::string name;   // the video input's name
    std::string aname;  // the audio input's name
    int32_t vsource_input = -1;
    int32_t vsize_input = 0;
    std::string vstandard_input;
    int32_t x = 0, y = 0, cx = 0, cy = 0;  // the inner rectangle on the play window
    float calpha = 1.0f;
    bool aspect_ratio = true;
    bool inter_audio = false;
    int32_t bgcolor = 0;
    int32_t rotate = 0;
};

// The capture thread of one area.
struct threadvideocardshow {
    // Set before the thread starts; read only afterwards.
    int32_t f_index = 0;
    int32_t fparentid = 0;
    std::string fcaption;
    int32_t F_PlayMode = 2;
    int32_t f_times = 0;
    int32_t f_timeunit = 1;
    svideoCapInfo gcapInfo;

    // Written by the capture thread, read by the controller and the watcher.
    std::atomic<int32_t> FPlayTimeCount{0};  // 50 ms passes counted while the capture runs
    std::atomic<bool> f_over{false};         // the thread has left its loop
    std::atomic<bool> floadfinish{false};    // the capture has been started
    // Written by the controller (pause, device loss).
    std::atomic<bool> fpause{false};

    TWorkerThread worker;
};

// Whether an element's capture input is one of the listed devices: its index within the list and its
// name equal to that entry's (exactly).
bool CaptureInputPresent(int32_t inputIndex, const std::string& inputName);

class TMCtrlVideocap final : public TAreaTextureController {
  public:
    // `backend` lists and opens the capture devices; the environment must outlive the controller.
    TMCtrlVideocap(const ControllerEnvironment& env, std::shared_ptr<const CaptureBackend> backend);
    ~TMCtrlVideocap() override;
    TMCtrlVideocap(const TMCtrlVideocap&) = delete;
    TMCtrlVideocap& operator=(const TMCtrlVideocap&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    // Ends the watcher, the capture thread or the placeholder, frees the capture image and the layers.
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;
    void ondevicelost() override;
    void ondevicereset() override;
    kav::win::WindowHandle WinHandle() const override { return 0; }

    // For the renderer's diagnostics and tests.
    bool FHasVideoCapture() const { return FHasVideoCapture_; }
    bool FHasnull() const { return FHasnull_; }
    // The placeholder shows: the input was missing, or its capture ended by itself.
    bool ShowsPlaceholder() const { return FHasnull_ || captureEnded_.load(); }
    bool CaptureRunning() const;
    int32_t PlayTimeCount() const;
    bool PlaceholderRunning() const { return placeholderRunning_.load(); }
    // The placeholder's 200 ms ticks when it first reported the play-over (0 before).
    int32_t PlaceholderReportTick() const { return placeholderReportTick_.load(); }

  private:
    void play_videocap();
    void playareanull();
    void CaptureLoop(std::stop_token stop, threadvideocardshow& thread);
    void WatchLoop(std::stop_token stop);
    void InitializeVideoTexture();
    void showbmptexture(const kav::layers::TexturePtr& texture, bool video);

    const std::shared_ptr<const CaptureBackend> backend_;

    // Main thread, taken at Open; read-only afterwards.
    std::shared_ptr<kav::model::TElement> element_;
    kav::model::TMCaptureVideo* tshowcap = nullptr;
    bool FHasVideoCapture_ = false;
    bool FHasnull_ = false;
    svideoCapInfo fcapInfo;

    // Any thread.
    std::atomic<bool> FOneElementBusy{false};
    std::atomic<bool> captureEnded_{false};  // the device stopped delivering: the placeholder takes over
    std::atomic<bool> placeholderRunning_{false};
    std::atomic<threadnullshow*> placeholderThread_{nullptr};  // set before the placeholder starts
    std::atomic<int32_t> placeholderReportTick_{0};

    // Guarded by runLock_: the worker threads and the capture image (play, pause, stop, the watcher
    // and the capture thread's hand-over of the image). Taken before drawLock_, never inside it.
    mutable std::mutex runLock_;
    std::unique_ptr<threadvideocardshow> fshowcapthread;
    std::shared_ptr<TVideoImage> FVideoCaptrue;
    std::unique_ptr<threadnullshow> fnullshowthread;

    // Guarded by the draw lock (drawLock_): what the draw uses.
    std::shared_ptr<TVideoImage> drawImage_;  // the image the draw reads (a second reference)
    TAreaFrameLayers layers_;
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr pause_texture;
    bool g_videoornull = false;
    bool createvideo = false;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    kav::layers::TQuadVertices m_Vdef{};
    kav::layers::VertexBufferPtr g_bmpvideobuffer;

    // Last: the watcher ends before anything it uses goes.
    std::unique_ptr<TWorkerThread> checkareathread;
};

class ControllerFactory;
// Registers TMCtrlVideocap under kind "4" ("videocard" areas) with this machine's V4L2 devices.
void RegisterVideocapController(ControllerFactory& factory);
// The same with another device backend (tests, a recorded clip standing in for a device).
void RegisterVideocapControllerWith(ControllerFactory& factory,
                                    std::shared_ptr<const CaptureBackend> backend);

}  // namespace kav::controllers
