#include "player/controllers/sensor/mctrl_sensor.h"

#include <QImage>
#include <stdexcept>

#include "player/controllers/clock/time_show_cycle.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/sensor/sensor_cycle.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {

constexpr auto kStopStep = 10ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

}  // namespace

TMCtrlSensor::TMCtrlSensor(const ControllerEnvironment& env, int32_t gStaticTime)
    : TAreaTextureController(env), gStaticTime_(gStaticTime) {}

TMCtrlSensor::~TMCtrlSensor() {
    // The thread uses the controller's members: it ends first.
    if (fshowthread_) fshowthread_->worker.Terminate();
    fshowthread_.reset();
}

std::string_view TMCtrlSensor::KindCode() const {
    return kKindSensor;
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlSensor::Open(const ControllerOpenArgs& args) {
    if (!args.aContainer) return;
    TakeOpenFields(args);

    std::lock_guard guard(FObjectLock);
    OpenAreaSurface();
    InitializeoriginalTexture();

    if (FContainer->ElementType() == "sensor") {
        FHasPic_ = true;
        // An area without elements shows its border and accounts its play time like any other.
        if (!FContainer->ElementList.empty()) element_ = FContainer->ElementList.front().element;
        tshowSensor = dynamic_cast<kav::model::TMSensorTH*>(element_.get());
        CreateBackground();
    }

    const int32_t B = fBorderwidth_;
    if (B > 0 && g_pd3dDevice) {
        // Drawn inside the area texture, so the final quad carries it.
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        D3D_Frame->Create({g_pd3dDevice, 0, 0, width_, height_, 255, fBorderColor_, B});
        D3D_Frame->Initialize();
    }
    FOpened = true;
}

void TMCtrlSensor::CreateBackground() {
    const kav::model::ElementBackground* background = tshowSensor ? &tshowSensor->FBackground : nullptr;
    fshow_bkpic_ = background && background->FBkground;
    if (!fshow_bkpic_ || !g_pd3dDevice) return;
    const int32_t B = fBorderwidth_;
    D3D_bmpBackground = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
    D3D_bmpBackground->Create(
        {g_pd3dDevice, B, B, width_ - B, height_ - B, 0, static_cast<float>(background->FBkAlpha)});
    D3D_bmpBackground->set_FramePeriod(env_.framePeriod);
    D3D_bmpBackground->Initialize();
    D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(*background));
    try {
        D3D_bmpBackground->Convertbackgroundfile();
    } catch (const std::exception& e) {
        // The layer keeps its plain picture.
        env_.Log(std::string("sensor background: ") + e.what());
    }
}

void TMCtrlSensor::InitializeoriginalTexture() {
    g_original_Texture.reset();
    if (g_pd3dDevice && InnerWidth() > 0 && InnerHeight() > 0) {
        QImage image(InnerWidth(), InnerHeight(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        g_original_Texture = kav::layers::TextureFromPicture(*g_pd3dDevice, kav::layers::EncodePng(image));
    }
    setbmpbuffer_position();
}

void TMCtrlSensor::setbmpbuffer_position() {
    // The area's opacity is given once, by the final quad: the picture goes into the area texture
    // opaque, so a half-transparent area is not drawn at a quarter.
    const int32_t B = fBorderwidth_;
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, stop

void TMCtrlSensor::play() {
    if (!FOpened) return;
    if (FPaused) {
        {
            std::lock_guard guard(FObjectLock);
            if (fshowthread_) fshowthread_->set_pause(false);
        }
        if (D3D_bmpBackground) D3D_bmpBackground->set_Pause(false);
        FPaused = false;
    }
    // Starts the sensor thread unless it runs (also after a pause that came before the first play).
    play_temphumi();
    SetPlayingFlags();
}

void TMCtrlSensor::play_temphumi() {
    if (FStoped || StopFlag()) return;
    {
        // One sensor thread per area: a second play while running starts no second thread.
        std::lock_guard guard(FObjectLock);
        if (fshowthread_) return;
    }
    FOneElementBusy_ = false;
    try {
        auto thread = std::make_unique<threadsensorshow>();
        thread->f_index = identity_.Formid;
        thread->fparentid = static_cast<int32_t>(FParenthandle_);
        thread->fcaption = identity_.fcaption;
        thread->F_PlayMode = FPlaymode_;
        thread->f_times = PlaceholderRunTimes(PlayTiming());
        thread->f_timeunit = TimeShowSecondsPerRun(FPlaymode_, gStaticTime_);
        threadsensorshow& running = *thread;
        {
            std::lock_guard guard(FObjectLock);
            fshowthread_ = std::move(thread);
        }
        running.worker.Start([this, &running](std::stop_token stop) { Execute(stop, running); });
    } catch (...) {
        // The area shows what it has; the draw needs no thread to go on.
    }
    FOneElementBusy_ = true;
}

void TMCtrlSensor::pause() {
    {
        std::lock_guard guard(FObjectLock);
        pause_texture = g_humitp_Texture ? g_humitp_Texture : g_original_Texture;
        FPaused = true;
        if (fshowthread_) fshowthread_->set_pause(true);
    }
    if (D3D_bmpBackground) D3D_bmpBackground->set_Pause(true);
}

void TMCtrlSensor::Stop_new() {
    SetStoppingFlags();
    try {
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        threadsensorshow* running = nullptr;
        {
            std::lock_guard guard(FObjectLock);
            running = fshowthread_.get();
        }
        // The thread takes the lock to publish a picture: it is ended without holding it.
        if (running) running->worker.TerminateAndWait(env_);
        std::unique_ptr<threadsensorshow> ended;
        {
            std::lock_guard guard(FObjectLock);
            ended = std::move(fshowthread_);
        }
        ended.reset();

        std::lock_guard guard(FObjectLock);
        if (D3D_Frame) {
            D3D_Frame->Destory();
            D3D_Frame.reset();
        }
        if (D3D_bmpBackground) {
            D3D_bmpBackground->stop();
            D3D_bmpBackground->Destory();
            D3D_bmpBackground.reset();
        }
        g_bmpbuffer.reset();
        g_original_Texture.reset();
        g_humitp_Texture.reset();
        pause_texture.reset();
        area_.Release();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// The sensor thread

void TMCtrlSensor::Execute(std::stop_token stop, threadsensorshow& thread) {
    kav::win::Clock& clock = env_.Clock();
    // Tested at the top of every cycle.
    while (!env_.StopFlagSet(thread.f_index) && !stop.stop_requested()) {
        thread.floadfinish = false;
        const auto t0 = clock.Steady();
        // Pictures go on while paused: only the play time stands still.
        BuildPicture(thread);
        thread.floadfinish = true;
        thread.buildMs += std::chrono::duration_cast<std::chrono::milliseconds>(clock.Steady() - t0).count();

        if (SensorPlayOverDue(thread.F_PlayMode, FPlayOver.load(), thread.FPlayTimeCount.load(),
                              std::chrono::milliseconds(thread.buildMs.load()), thread.f_timeunit,
                              thread.f_times)) {
            thread.FPlayTimeCount = 0;
            thread.buildMs = 0;
            FPlayOver = true;
        }
        ++thread.cycles;

        if (!clock.SleepFor(kSensorCyclePeriod, stop)) break;
        if (!thread.pause()) ++thread.FPlayTimeCount;
    }
    thread.bmpstream.clear();
}

bool TMCtrlSensor::BuildPicture(threadsensorshow& thread) {
    if (!tshowSensor) return false;
    try {
        tshowSensor->getpngbitmap(true);
        thread.bmpstream = tshowSensor->Pngstream();
        thread.thread_Texture.reset();
        if (!g_pd3dDevice || thread.bmpstream.isEmpty()) return false;
        // Made at the inner size whatever the picture's own size.
        thread.thread_Texture =
            kav::layers::TextureFromPicture(*g_pd3dDevice, thread.bmpstream, InnerWidth(), InnerHeight());
        if (!thread.thread_Texture) return false;
        std::lock_guard guard(FObjectLock);
        g_humitp_Texture = thread.thread_Texture;
        return true;
    } catch (...) {
        // The previous picture stays.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlSensor::setcopyinfo(const CopyEntry& entry) {
    std::lock_guard guard(FObjectLock);
    area_.setcopyinfo(entry.p_left, entry.p_top, entry.p_width, entry.p_height, entry.p_style, entry.p_iscopy,
                      entry.pcopybk, entry.pcopybkcolor);
}

void TMCtrlSensor::refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
    if (!FOpened) return;
    std::lock_guard guard(FObjectLock);
    area_.refreshfinalposition(p_left, p_top, p_width, p_height);
}

int32_t TMCtrlSensor::draw2DSence(bool changed) {
    if (!FOpened || FStoped || StopFlag() || !g_pd3dDevice) return 0;
    std::lock_guard guard(FObjectLock);
    if (!fshowthread_) return 0;
    if (area_.BeginArea()) {
        try {
            area_.ClearArea(kTransparentWhite);
            DrawArea(changed);
        } catch (...) {
            // The copy and the final quad still show what the area texture holds.
        }
    }
    area_.FinishArea();
    return 0;
}

void TMCtrlSensor::DrawArea(bool changed) {
    if (!FHasPic_) {
        showbmptexture(g_original_Texture);
    } else {
        if (FOneElementBusy_) {
            if (fshow_bkpic_ && D3D_bmpBackground) {
                if (changed)
                    D3D_bmpBackground->shazzam_effect();
                else
                    D3D_bmpBackground->shazzam_effect_static();
            }
            if (fshowthread_->loadfinish() && g_humitp_Texture) g_original_Texture = g_humitp_Texture;
        }
        // One picture: while paused the kept one alone, so that the newer readings the thread goes on
        // drawing do not show through its transparent parts.
        showbmptexture(FPaused ? pause_texture : g_original_Texture);
    }
    if (fBorderwidth_ > 0 && D3D_Frame) D3D_Frame->Render();
}

void TMCtrlSensor::showbmptexture(const TexturePtr& texture) {
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlSensor::ondevicelost() {
    std::lock_guard guard(FObjectLock);
    area_.ondevicelost();
    g_bmpbuffer.reset();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicelost();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    // No counted time until the reset.
    if (fshowthread_) fshowthread_->set_pause(true);
}

void TMCtrlSensor::ondevicereset() {
    std::lock_guard guard(FObjectLock);
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    area_.ondevicereset();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicereset();
    if (D3D_Frame) D3D_Frame->ondevicereset();
    if (fshowthread_ && !FPaused) fshowthread_->set_pause(false);
}

void RegisterSensorController(ControllerFactory& factory) {
    factory.Register(kKindSensor, [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
        return std::make_unique<TMCtrlSensor>(env, env.gStaticTime);
    });
}

}  // namespace kav::controllers
