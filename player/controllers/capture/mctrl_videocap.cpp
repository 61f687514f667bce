/*
 * Plays a capture area: a video input's live picture inside a border, or a placeholder when the
 * input is absent, cannot be started or goes away. Open picks between the two and starts the
 * watcher, and play starts the matching thread. CaptureLoop creates the image, counts play time
 * and sets f_over when it ends; WatchLoop notices that, takes thread and image down and may start
 * the placeholder. draw2DSence shows whatever is current. runLock_ covers the threads and
 * FVideoCaptrue, drawLock_ the drawing objects; code that needs both at once takes runLock_ first.
 */
#include "player/controllers/capture/mctrl_videocap.h"

#include <chrono>

#include "player/controllers/contract/area_surface.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kCaptureAreaType};
// Tied to kPassesPerSecond: 1000 / 50 = 20. Changing one without the other changes how long a
// capture plays.
constexpr auto kCapturePeriod = 50ms;
constexpr auto kWatchPeriod = 20ms;
constexpr auto kStopStep = 10ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
// Counted capture passes per second.
constexpr int32_t kPassesPerSecond = 20;
}  // namespace

// Index and name must both match, so another card that has moved to the saved index counts as
// absent.
bool CaptureInputPresent(int32_t inputIndex, const std::string& inputName) {
    const std::vector<kav::model::TCaptureDevice> list = kav::model::CaptureDevices().video;
    if (inputIndex < 0 || inputIndex >= static_cast<int32_t>(list.size())) return false;
    return list[static_cast<size_t>(inputIndex)].szName == inputName;
}

TMCtrlVideocap::TMCtrlVideocap(const ControllerEnvironment& env,
                               std::shared_ptr<const CaptureBackend> backend)
    : TAreaTextureController(env), backend_(std::move(backend)) {}

TMCtrlVideocap::~TMCtrlVideocap() {
    // The threads use the controller's members: they end first.
    if (checkareathread) checkareathread->Terminate();
    // The watcher goes before the other two threads, because one of its passes could still move
    // fshowcapthread out or start a placeholder.
    checkareathread.reset();
    std::lock_guard guard(runLock_);
    if (fshowcapthread) fshowcapthread->worker.Terminate();
    fshowcapthread.reset();
    if (fnullshowthread) fnullshowthread->Worker().Terminate();
    fnullshowthread.reset();
}

std::string_view TMCtrlVideocap::KindCode() const {
    return kKindVideoCapture;
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlVideocap::Open(const ControllerOpenArgs& args) {
    // Without a container FOpened stays false, and play and draw2DSence then return at once.
    if (!args.aContainer) return;
    TakeOpenFields(args);
    OpenAreaSurface();
    const int32_t B = fBorderwidth_;
    const int32_t innerW = InnerWidth(), innerH = InnerHeight();

    if (PlaysType(kPlays, FContainer->ElementType()) && !FContainer->ElementList.empty()) {
        element_ = FContainer->ElementList.front().element;
        tshowcap = dynamic_cast<kav::model::TMCaptureVideo*>(element_.get());
    }
    // tshowcap is null when the container is empty or holds another element type.
    // FHasVideoCapture_ is false then, which keeps play away from play_videocap, where tshowcap is
    // used without a check.
    FHasVideoCapture_ =
        tshowcap && CaptureInputPresent(tshowcap->FVideoInputindex, tshowcap->FVideoInputname);
    FHasnull_ = !FHasVideoCapture_;

    std::lock_guard guard(drawLock_);
    if (g_pd3dDevice && innerW > 0 && innerH > 0) {
        g_original_Texture = kav::layers::TransparentTexture(*g_pd3dDevice, innerW, innerH);
        // The quads of the content lie inside the border; the area's opacity is given once, by the
        // final quad.
        g_bmp_vertices =
            kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
        // Exchanging u while v stays flips the picture along its u axis. This affects the
        // still-picture quad; for the live picture the rotation value travels in fcapInfo to the
        // image.
        if (frotate_ == 3) {
            std::swap(g_bmp_vertices[0].u, g_bmp_vertices[1].u);
            std::swap(g_bmp_vertices[2].u, g_bmp_vertices[3].u);
        }
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    }
    if (g_pd3dDevice) {
        layers_.CreateBorder(g_pd3dDevice, width_, height_, B, fBorderColor_);
        // Made on both paths: a capture whose device goes away hands the area to the placeholder.
        layers_.CreatePlaceholder(g_pd3dDevice, width_, height_, B, FAlpha_, FContainer->PName());
    }
    FOpened = true;
    // Started last, since the watcher runs alongside from here on. Its passes do nothing until
    // play has set fshowcapthread and FOneElementBusy.
    checkareathread = std::make_unique<TWorkerThread>();
    checkareathread->Start([this](std::stop_token stop) { WatchLoop(stop); });
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, stop

void TMCtrlVideocap::play() {
    if (!FOpened) return;
    // Serves as both start and resume. Repeating it while playing starts no second thread, because
    // playareanull and play_videocap return when theirs exists.
    if (!FPaused) {
        if (FHasnull_) {
            playareanull();
        } else {
            play_videocap();
        }
        SetPlayingFlags();
        return;
    }
    {
        std::lock_guard guard(runLock_);
        if (fnullshowthread) fnullshowthread->set_pause(false);
        if (fshowcapthread) fshowcapthread->fpause = false;
        if (FVideoCaptrue) FVideoCaptrue->VideoResume();
    }
    FPaused = false;
    FPlaying = true;
}

// Reached from play and from the watcher's thread, hence the lock and the check for an existing
// thread. It takes runLock_ itself, so WatchLoop calls it after letting go of that lock.
void TMCtrlVideocap::playareanull() {
    if (FStoped) return;
    std::lock_guard guard(runLock_);
    if (fnullshowthread) return;
    FOneElementBusy = false;
    PlaceholderTiming timing = PlayTiming();
    timing.areaNullTime = env_.areaNullTime;
    // Set before the thread starts, so that the thread's closing callback, which clears it, cannot
    // be overwritten. Stop_new waits for it to become false.
    placeholderRunning_ = true;
    fnullshowthread = std::make_unique<threadnullshow>(
        env_, timing,
        [this] {
            // The callback may come more than once; placeholderReportTick_ keeps the tick of the
            // first report as long as that tick is not 0.
            FPlayOver = true;
            if (placeholderReportTick_ == 0) placeholderReportTick_ = placeholderThread_.load()->ticks();
        },
        [this] { placeholderRunning_ = false; });
    // Stored before Start because the callback above reads the tick through this pointer.
    placeholderThread_ = fnullshowthread.get();
    fnullshowthread->Start();
    FOneElementBusy = true;
}

void TMCtrlVideocap::play_videocap() {
    if (FStoped || StopFlag()) return;
    std::lock_guard guard(runLock_);
    if (fshowcapthread) return;
    FOneElementBusy = false;
    const int32_t B = fBorderwidth_;
    fcapInfo.x = Left_ + B;
    fcapInfo.y = top_ + B;
    // cx and cy hold the right and bottom edges, not a size. With Left_ 100, width_ 640 and a
    // border of 2, x is 102 and cx is 102 + 640 - 4 = 738; CaptureLoop hands them on as showright
    // and showbottom.
    fcapInfo.cx = fcapInfo.x + width_ - 2 * B;
    fcapInfo.cy = fcapInfo.y + height_ - 2 * B;
    fcapInfo.calpha = AreaAlphaUnit(FAlpha_);
    fcapInfo.name = tshowcap->FVideoInputname;
    fcapInfo.aname = tshowcap->FAudioInputname;
    fcapInfo.inter_audio = tshowcap->FInternalAudio;
    fcapInfo.aspect_ratio = tshowcap->FVideoAspect;
    fcapInfo.vsource_input = tshowcap->FTVInput;
    fcapInfo.vsize_input = tshowcap->FVideoPixel;
    fcapInfo.vstandard_input = tshowcap->FTVFormats;
    fcapInfo.bgcolor = 0;
    fcapInfo.rotate = frotate_;
    try {
        auto thread = std::make_unique<threadvideocardshow>();
        thread->f_index = identity_.Formid;
        thread->fparentid = static_cast<int32_t>(FParenthandle_);
        thread->fcaption = identity_.fcaption;
        thread->F_PlayMode = FPlaymode_;
        thread->f_times = PlaceholderRunTimes(PlayTiming());
        thread->f_timeunit = FPlaymode_ != 0 ? env_.gStaticCapTime : 1;
        thread->gcapInfo = fcapInfo;
        // The reference stays good when the pointer is moved, since the object itself stays in
        // place. Stop_new and WatchLoop wait for the worker to end before they free the object
        // that CaptureLoop is using.
        threadvideocardshow& running = *thread;
        fshowcapthread = std::move(thread);
        running.worker.Start([this, &running](std::stop_token stop) { CaptureLoop(stop, running); });
    } catch (...) {
        // The area shows its blank picture.
    }
    FOneElementBusy = true;
}

void TMCtrlVideocap::pause() {
    {
        std::lock_guard guard(runLock_);
        if (fnullshowthread) fnullshowthread->set_pause(true);
        if (fshowcapthread) fshowcapthread->fpause = true;
        if (FVideoCaptrue) {
            // Fetched before VideoPause, so that the last live picture is what the area shows
            // while paused. g_videoornull makes draw2DSence put it on the video quad rather than
            // on the still-picture quad.
            TexturePtr live = FVideoCaptrue->getcurtexture();
            {
                std::lock_guard draw(drawLock_);
                if (live) {
                    g_videoornull = true;
                    pause_texture = live;
                }
            }
            FVideoCaptrue->VideoPause();
        }
    }
    FPlaying = false;
    FPaused = true;
}

void TMCtrlVideocap::Stop_new() {
    SetStoppingFlags();
    try {
        // The watcher ends first; otherwise it could see the capture end and start a placeholder
        // in the middle of the stop.
        if (checkareathread) checkareathread->TerminateAndWait(env_);
        std::unique_ptr<threadvideocardshow> capture;
        std::shared_ptr<TVideoImage> image;
        threadnullshow* placeholder = nullptr;
        {
            std::lock_guard guard(runLock_);
            capture = std::move(fshowcapthread);
            image = std::move(FVideoCaptrue);
            // A plain pointer is enough: fnullshowthread is left in place here and is freed in the
            // destructor.
            placeholder = fnullshowthread.get();
        }
        // Waited for without runLock_, because the passes of CaptureLoop take that lock and could
        // otherwise not finish.
        if (capture) capture->worker.TerminateAndWait(env_);
        capture.reset();
        if (placeholder) {
            // The placeholder is asked to leave through its queue and given time to report back
            // before its worker is terminated.
            if (placeholderRunning_) placeholder->Queue().Post(kMsgLeavePlaceholder);
            WaitUntil(env_, kStopStep, [this] { return !placeholderRunning_.load(); });
            placeholder->Worker().TerminateAndWait(env_);
        }
        {
            // Taking drawLock_ lets a frame in progress finish before its textures and buffers go.
            std::lock_guard draw(drawLock_);
            drawImage_.reset();
            pause_texture.reset();
            layers_.Destroy();
            g_bmpbuffer.reset();
            g_bmpvideobuffer.reset();
            g_original_Texture.reset();
            area_.Release();
        }
        // The image is stopped after the drawing side has dropped its reference, and outside both
        // locks.
        if (image) image->VideoStop();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// The capture thread and the watcher

void TMCtrlVideocap::CaptureLoop(std::stop_token stop, threadvideocardshow& thread) {
    kav::win::Clock& clock = env_.Clock();
    bool first = true;
    try {
        RunPasses(stop, clock, kCapturePeriod, [&] {
            if (thread.f_over) return true;
            if (first) {
                first = false;
                // The image is made and started in the first pass on the capture thread, so play
                // returns without waiting for the device to open.
                auto image = std::make_shared<TVideoImage>(backend_, clock, env_.logInfo, env_.uiIdle);
                const svideoCapInfo& info = thread.gcapInfo;
                image->showleft = info.x;
                image->showtop = info.y;
                image->showright = info.cx;
                image->showbottom = info.cy;
                image->showaspect = info.aspect_ratio;
                image->showResolution = info.vsize_input;
                image->showvideosource = info.vsource_input;
                image->showpalstandard = info.vstandard_input;
                image->showbackcolor = info.bgcolor;
                image->Rotate = info.rotate;
                // The callback just sets a flag. A later pass ends the loop and the watcher does
                // the teardown, so the image is not destroyed from inside its own callback.
                image->SetOnDeviceEnded([this] { captureEnded_ = true; });
                {
                    std::lock_guard guard(runLock_);
                    if (stop.stop_requested()) return false;
                    FVideoCaptrue = image;
                }
                {
                    std::lock_guard draw(drawLock_);
                    drawImage_ = image;
                }
                // A capture that cannot start is handled as one whose device went away: the placeholder
                // takes the area over, so that its time still ends the program.
                if (image->VideoStart(info.name, info.aname, info.inter_audio, g_pd3dDevice) != 0) {
                    env_.Log("capture " + info.name + " cannot be started; the area shows its placeholder");
                    // This pass still returns true; the next one sees the flag and ends the loop.
                    captureEnded_ = true;
                }
                thread.floadfinish = true;
                return true;
            }
            if (env_.StopFlagSet(thread.f_index)) return false;
            // The capture ended by itself: the watcher hands the area to the placeholder.
            if (captureEnded_) return false;
            std::shared_ptr<TVideoImage> image;
            {
                std::lock_guard guard(runLock_);
                image = FVideoCaptrue;
            }
            if (image && image->VideoRunning()) {
                // Counts passes in which the image runs and the capture is not paused. With
                // gStaticCapTime at 10 the limit is 200 passes, about 10 seconds; the pass after
                // that sets FPlayOver. The capture itself goes on, so the picture stays until the
                // area is stopped.
                if (thread.FPlayTimeCount < env_.gStaticCapTime * kPassesPerSecond) {
                    if (!thread.fpause) ++thread.FPlayTimeCount;
                } else if (!FPlayOver) {
                    FPlayOver = true;
                }
            }
            return true;
        });
    } catch (...) {
        // Ends the capture; the watcher frees it.
    }
    // Reached on each way out of the passes, exceptions included, because the watcher frees the
    // capture on this flag alone.
    thread.f_over = true;
}

void TMCtrlVideocap::WatchLoop(std::stop_token stop) {
    RunPasses(stop, env_.Clock(), kWatchPeriod, [&] {
        if (StopFlag()) return false;
        std::unique_ptr<threadvideocardshow> ended;
        std::shared_ptr<TVideoImage> image;
        {
            std::lock_guard guard(runLock_);
            // Nothing to take down yet, so look again in the next pass.
            if (!FOneElementBusy || !fshowcapthread || !fshowcapthread->f_over) return true;
            if (FStoped) return false;
            // From here until drawImage_ is reset, an area that is not paused draws its blank
            // picture instead of an image that is being taken down.
            FOneElementBusy = false;
            // Thread and image leave the members in one locked step, so other methods find both or
            // neither of the pair being retired.
            ended = std::move(fshowcapthread);
            image = std::move(FVideoCaptrue);
        }
        // Outside runLock_ for the same reason as in Stop_new. The wait is short, since f_over is
        // the last thing CaptureLoop sets.
        ended->worker.TerminateAndWait(env_);
        ended.reset();
        {
            std::lock_guard draw(drawLock_);
            drawImage_.reset();
            pause_texture.reset();
            // A later live picture has to build its quad again through InitializeVideoTexture.
            createvideo = false;
        }
        if (image) image->VideoStop();
        image.reset();
        // A capture that could not start or whose device ended is followed by the placeholder; one
        // ended by the stop flag is not.
        if (captureEnded_ && !FStoped) playareanull();
        return true;
    });
    env_.Log(std::to_string(identity_.Formid) + "_videocap thread look destroy");
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlVideocap::InitializeVideoTexture() {
    const int32_t B = fBorderwidth_;
    m_Vdef = kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    if (g_pd3dDevice) g_bmpvideobuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, m_Vdef);
}

// With video set, a missing texture is replaced by the blank g_original_Texture, which covers the
// time before the first picture arrives. Without it, a missing texture draws nothing.
void TMCtrlVideocap::showbmptexture(const TexturePtr& texture, bool video) {
    if (!g_pd3dDevice) return;
    if (video) {
        const TexturePtr& shown = texture ? texture : g_original_Texture;
        if (g_bmpvideobuffer && shown) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpvideobuffer, shown);
    } else if (g_bmpbuffer && texture) {
        kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
    }
}

int32_t TMCtrlVideocap::draw2DSence(bool /*changed*/) {
    if (!FOpened || FStoped || StopFlag() || !g_pd3dDevice) return 0;
    std::lock_guard guard(drawLock_);
    const bool placeholder = ShowsPlaceholder();
    // Nothing to show yet, or the capture was just taken down: the area is not even begun.
    if (!placeholder && !drawImage_ && !FOneElementBusy) return 0;
    if (area_.BeginArea()) {
        try {
            area_.ClearArea(kTransparentWhite);
            const TVideoImage* image = drawImage_.get();
            // The order of the cases matters: the placeholder wins over a pause, and a pause over
            // the state of the image, so a paused area keeps its held picture although the video
            // is no longer running.
            if (placeholder) {
                if (layers_.D3D_BmpStatic) layers_.D3D_BmpStatic->Transition_Render();
            } else if (FPaused) {
                showbmptexture(pause_texture, g_videoornull);
            } else if (!FOneElementBusy || !image || !image->VideoRunning()) {
                showbmptexture(g_original_Texture, false);
            } else if (createvideo) {
                showbmptexture(image->getcurtexture(), true);
            } else {
                // The first frame with a running image builds the video quad and still shows the
                // blank picture; live pictures follow from the next frame.
                InitializeVideoTexture();
                showbmptexture(g_original_Texture, false);
                createvideo = true;
            }
            layers_.RenderBorder();
        } catch (...) {
            // The frame lacks the area's content.
        }
    }
    // Reached also when the content threw, so an area that was begun does not stay unfinished.
    area_.FinishArea();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlVideocap::ondevicelost() {
    std::shared_ptr<TVideoImage> image;
    {
        std::lock_guard run(runLock_);
        if (fnullshowthread) fnullshowthread->set_pause(true);
        if (fshowcapthread) fshowcapthread->fpause = true;
        // The shared pointer is copied under the lock and used after it, which keeps the image
        // alive even if the watcher drops its own reference meanwhile.
        image = FVideoCaptrue;
    }
    {
        std::lock_guard guard(drawLock_);
        area_.ondevicelost();
        // Just the buffers go; the vertices in g_bmp_vertices and m_Vdef are kept, and
        // ondevicereset rebuilds the buffers from them.
        g_bmpbuffer.reset();
        g_bmpvideobuffer.reset();
        pause_texture.reset();
        g_videoornull = false;
        layers_.ondevicelost();
    }
    if (image) {
        image->ondevicelost();
        image->VideoPause();
    }
}

void TMCtrlVideocap::ondevicereset() {
    {
        std::lock_guard guard(drawLock_);
        if (g_pd3dDevice) {
            g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
            // createvideo tells whether m_Vdef was ever filled. If not, the first live frame makes
            // the buffer itself.
            if (createvideo) g_bmpvideobuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, m_Vdef);
        }
        area_.ondevicereset();
        layers_.ondevicereset();
    }
    std::shared_ptr<TVideoImage> image;
    {
        std::lock_guard run(runLock_);
        if (fnullshowthread && !FPaused) fnullshowthread->set_pause(false);
        if (fshowcapthread) fshowcapthread->fpause = false;
        image = FVideoCaptrue;
    }
    if (image) {
        image->ondevicereset();
        image->VideoResume();
    }
}

bool TMCtrlVideocap::CaptureRunning() const {
    std::lock_guard guard(runLock_);
    return FVideoCaptrue && FVideoCaptrue->VideoRunning();
}

// Gives 0 before play and again after the watcher or Stop_new has taken the thread away, so the
// count does not outlive its capture.
int32_t TMCtrlVideocap::PlayTimeCount() const {
    std::lock_guard guard(runLock_);
    return fshowcapthread ? fshowcapthread->FPlayTimeCount.load() : 0;
}

void RegisterVideocapControllerWith(ControllerFactory& factory,
                                    std::shared_ptr<const CaptureBackend> backend) {
    // The factory's function holds its own reference to the backend, and the controllers it makes
    // share that one object.
    factory.Register(kKindVideoCapture, kPlays,
                     [backend](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlVideocap>(env, backend);
                     });
}

void RegisterVideocapController(ControllerFactory& factory) {
    RegisterVideocapControllerWith(factory, V4l2CaptureBackend());
}

}  // namespace kav::controllers
