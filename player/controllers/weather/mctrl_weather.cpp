/*
 * Plays a weather element as a repeating run of pages inside one screen area. play starts a worker
 * thread that has the page strip rendered on the main thread, loads it into the transition layer,
 * waits for the transitions to finish, raises the play-over and loads again. Meanwhile draw2DSence
 * composes the background, the layer or a stand-by texture, and the border. drawLock_ covers the
 * textures, the layer's drawing and the thread pointer, while tasksLock_ covers the calls queued
 * for the main thread. Open comes before play, and Stop_new ends the thread before it releases
 * what the thread uses.
 */
#include "player/controllers/weather/mctrl_weather.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/foundation/lists/speed_list.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_container.h"
#include "player/model/weather/weather_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {
constexpr auto kPagePeriod = 30ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kWeatherAreaType};
}  // namespace

TMCtrlWeather::TMCtrlWeather(const ControllerEnvironment& env)
    : TAreaTextureController(env, EntrySizing::EveryEntry),
      FWinHandle(std::make_unique<kav::win::MessageWindow>()) {
    // The next-element message means nothing to this kind.
    FWinHandle->Bind(kMsgNextScrollElement,
                     [](kav::win::WParam, kav::win::LParam) -> kav::win::LResult { return 0; });
    // Wakes the main thread for calls queued by RunOnMainThread; the message carries no data,
    // because the calls themselves wait in tasks_.
    FWinHandle->Bind(kMsgRunOnMainThread, [this](kav::win::WParam, kav::win::LParam) -> kav::win::LResult {
        RunMainThreadTasks();
        return 0;
    });
}

TMCtrlWeather::~TMCtrlWeather() {
    // The thread body works on this controller's members, so it is ended before they go. After
    // Stop_new the pointer is already empty.
    if (fbmplistshowthread_) fbmplistshowthread_->worker.Terminate();
    fbmplistshowthread_.reset();
}

std::string_view TMCtrlWeather::KindCode() const {
    return kKindWeather;
}

void TMCtrlWeather::LogOnce(std::atomic<bool>& logged, const std::string& line) const {
    // exchange hands back the old value, so even when two threads fail together just one of them
    // writes the line.
    if (!logged.exchange(true)) env_.Log(FPlayname + " " + line);
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlWeather::Open(const ControllerOpenArgs& args) {
    // Without a container the area still counts as opened: play sets the playing flags, but no
    // layer exists and no thread starts.
    if (!args.aContainer) {
        FOpened = true;
        return;
    }
    TakeOpenFields(args);
    FPlayname = FContainer->PName();
    const int32_t B = fBorderwidth_;
    std::lock_guard guard(drawLock_);
    OpenAreaSurface();
    if (g_pd3dDevice && InnerWidth() > 0 && InnerHeight() > 0) {
        g_null_texture = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
    }
    // The transparent texture is the first stand-by picture: draw2DSence shows it until a cycle is
    // loaded, and play_weather hands it to the layer.
    g_original_Texture = g_null_texture;
    // Coordinates inside the area texture, not on the screen: a width of 200 with a border of 2
    // runs from x = 2 to x = 198.
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    frame_.CreateBorder(g_pd3dDevice, width_, height_, B, fBorderColor_);

    if (PlaysType(kPlays, FContainer->ElementType()) && !FContainer->ElementList.empty()) {
        // Just the first element is played. The cast gives null for an element of another class,
        // and the area then gets no layer.
        tshowweather = dynamic_cast<kav::model::TMWeather*>(FContainer->ElementList.front().element.get());
    }
    if (tshowweather && g_pd3dDevice) {
        FHasPic_ = true;
        fcurplaybk = tshowweather->Background.FBkground;
        if (fcurplaybk) {
            fbkalpha = tshowweather->Background.FBkAlpha;
            CreateBackgroundTexture();
            // The background layer covers the whole background texture.
            frame_.CreateBackground(g_pd3dDevice, InnerWidth(), InnerHeight(), 0, 100.0f, env_.framePeriod);
            // A background that cannot be read is logged and opening goes on, so the weather pages
            // still play.
            try {
                frame_.D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(tshowweather->Background));
                frame_.D3D_bmpBackground->Convertbackgroundfile();
            } catch (const std::exception& e) {
                env_.Log(FPlayname + " element background: " + e.what());
            }
            BuildBackgroundQuad(Left_, top_);
        }
        // The layer's transitions draw the pages into the area texture at the area's opacity, and the
        // final quad lays the area texture onto the screen at it again, as in picture areas.
        D3D_bmpWeather_ = std::make_unique<kav::layers::TVD3D_FrameBmpWeather>();
        D3D_bmpWeather_->Create({g_pd3dDevice, B, B, width_ - B, height_ - B, kav::layers::kNoColorKey,
                                 frotate_, AreaAlphaUnit(FAlpha_)});
        D3D_bmpWeather_->set_FramePeriod(env_.framePeriod);
        D3D_bmpWeather_->Initialize();
    }
    FOpened = true;
}

void TMCtrlWeather::CreateBackgroundTexture() {
    // Dropped first, so that a failed creation leaves no texture and draw2DSence skips the
    // background instead of using an old one.
    g_area_backgound_texture.reset();
    if (!g_pd3dDevice || InnerWidth() <= 0 || InnerHeight() <= 0) return;
    TexturePtr texture;
    if (!kav::d3d::Failed(
            g_pd3dDevice->CreateTexture(InnerWidth(), InnerHeight(), kav::d3d::kUsageRenderTarget,
                                        kav::d3d::Format::A8R8G8B8, kav::d3d::Pool::Default, texture)))
        g_area_backgound_texture = std::move(texture);
}

void TMCtrlWeather::BuildBackgroundQuad(int32_t p_left, int32_t p_top) {
    if (!g_pd3dDevice) return;
    const int32_t B = fBorderwidth_;
    const double a = AreaAlphaUnit(fbkalpha);
    const auto alpha = static_cast<uint32_t>(kav::layers::RoundHalfEven(a * 255.0));
    g_backgound_final_vertices = kav::layers::MakeQuadVertices(
        p_left + B, p_top + B, p_left + width_ - B, p_top + height_ - B, kav::d3d::Argb(alpha, 255, 0, 0));
    g_backgound_finalbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_backgound_final_vertices);
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, stop

void TMCtrlWeather::play() {
    if (!FOpened) return;
    // Resuming only releases the two layers; the weather thread has kept running through the
    // pause, so nothing is started again.
    if (FPaused) {
        std::lock_guard guard(drawLock_);
        if (D3D_bmpWeather_) D3D_bmpWeather_->set_Pause(false);
        if (frame_.D3D_bmpBackground) frame_.D3D_bmpBackground->set_Pause(false);
    } else {
        play_weather();
    }
    SetPlayingFlags();
}

void TMCtrlWeather::pause() {
    FPlaying = false;
    {
        // The lock keeps a frame from being drawn with one layer paused and the other still
        // moving.
        std::lock_guard guard(drawLock_);
        if (D3D_bmpWeather_) D3D_bmpWeather_->set_Pause(true);
        if (frame_.D3D_bmpBackground) frame_.D3D_bmpBackground->set_Pause(true);
    }
    FPaused = true;
    FStoped = false;
}

void TMCtrlWeather::play_weather() {
    if (FStoped || StopFlag() || !FHasPic_ || !D3D_bmpWeather_) return;
    // Cleared while the layer is set up again, so that frames drawn meanwhile show the stand-by
    // texture.
    FOneElementBusy_ = false;
    try {
        const int32_t d = tshowweather->Direction();
        std::string fxname, mask;
        // Directions below 25 look up a transition; 25 scrolls to the left and higher values
        // scroll upward. If no transition is picked, both names reach the layer empty.
        if (d < 25) {
            kav::foundation::PickedTransition picked;
            if (env_.PickTransition(d, tshowweather->Stunt(), picked)) {
                fxname = picked.FxName;
                mask = picked.MaskName;
            }
        } else {
            fxname = d == 25 ? "Continuous_left" : "Continuous_upward";
        }
        {
            std::lock_guard guard(drawLock_);
            D3D_bmpWeather_->set_original_Texture(g_original_Texture);
            D3D_bmpWeather_->set_TranstionsComplete(false);
            D3D_bmpWeather_->set_showAlpha_b(false);
            D3D_bmpWeather_->set_fxname(fxname);
            D3D_bmpWeather_->set_ResMaskfile(mask);
            if (fbmplistshowthread_) {
                FOneElementBusy_ = true;
                return;  // a second play while the thread runs starts no second thread
            }
        }
        auto thread = std::make_unique<threadbmplistshow_weather>();
        thread->F_index = identity_.Formid;
        // The reference stays good after the move below, because the move passes on ownership and
        // leaves the object where it is. The pointer is stored before the start, so drawing and
        // stopping can find the thread.
        threadbmplistshow_weather& running = *thread;
        {
            std::lock_guard guard(drawLock_);
            fbmplistshowthread_ = std::move(thread);
        }
        running.worker.Start([this, &running](std::stop_token stop) { Execute(stop, running); });
    } catch (const std::exception& e) {
        env_.Log(FPlayname + " weather play: " + e.what());
    }
    FOneElementBusy_ = true;
}

void TMCtrlWeather::Stop_new() {
    SetStoppingFlags();
    try {
        WaitUntil(env_, 10ms, [this] { return StopFlag(); });
        threadbmplistshow_weather* thread = nullptr;
        {
            std::lock_guard guard(drawLock_);
            thread = fbmplistshowthread_.get();
        }
        if (thread) {
            // Waited for without drawLock_: the thread takes that lock in Execute and LoadCycle,
            // and holding it here would block the thread from ending.
            thread->f_over = true;
            if (!thread->worker.TerminateAndWait(env_))
                env_.Log(FPlayname + " weather thread did not end in time");
            // Declared before the guard, so it is destroyed after the guard: the thread object
            // goes once drawLock_ is free again.
            std::unique_ptr<threadbmplistshow_weather> ended;
            std::lock_guard guard(drawLock_);
            ended = std::move(fbmplistshowthread_);
        }
        {
            // Calls the ended thread handed over and the main thread has not run yet are dropped.
            std::lock_guard tasks(tasksLock_);
            // A message still on its way for one of these calls finds the queue empty and does
            // nothing.
            tasks_.clear();
        }
        std::lock_guard guard(drawLock_);
        if (D3D_bmpWeather_) {
            D3D_bmpWeather_->Destory();
            D3D_bmpWeather_.reset();
        }
        g_original_Texture.reset();
        g_null_texture.reset();
        frame_.Destroy();
        g_area_backgound_texture.reset();
        g_backgound_finalbuffer.reset();
        g_bmpbuffer.reset();
        area_.Release();
    } catch (const std::exception& e) {
        env_.Log(FPlayname + " stop: " + e.what());
    }
    // Outside the try block, so the window goes even when the release above threw.
    FWinHandle.reset();
}

// ---------------------------------------------------------------------------------------------------
// The weather page thread

bool TMCtrlWeather::RunOnMainThread(std::stop_token stop, std::function<void()> call) {
    // Must be called from the worker: the main thread would be waiting here for a message that
    // only it can handle. The task is shared, so it outlives this function if the wait is given
    // up.
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(call));
    std::future<void> done = task->get_future();
    {
        std::lock_guard guard(tasksLock_);
        // Queued before the message is posted, so the handler finds the call when it runs.
        tasks_.push_back(task);
    }
    if (!FWinHandle || !kav::win::PostMessage(FWinHandle->handle(), kMsgRunOnMainThread)) return false;
    const auto deadline = std::chrono::steady_clock::now() + renderWait_;
    // Waits in slices of 20 ms, so a stop request is noticed long before a lengthy deadline. After
    // a false return the call may still run later.
    while (done.wait_for(20ms) != std::future_status::ready) {
        if (stop.stop_requested() || std::chrono::steady_clock::now() >= deadline) return false;
    }
    done.get();  // rethrows the call's exception
    return true;
}

void TMCtrlWeather::RunMainThreadTasks() {
    for (;;) {
        std::shared_ptr<std::packaged_task<void()>> task;
        {
            // Held just to take one task; the call runs unlocked, so the worker can queue another
            // meanwhile. An exception in the call is kept in its future and does not reach the
            // window's message handling.
            std::lock_guard guard(tasksLock_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        (*task)();
    }
}

void TMCtrlWeather::LoadCycle(std::stop_token stop, threadbmplistshow_weather& thread) {
    kav::layers::TVD3D_FrameBmpWeather& layer = *D3D_bmpWeather_;
    const kav::model::TMWeather& e = *tshowweather;
    const int32_t d = e.Direction();
    // One round per load: Execute loads the strip afresh when the layer reports its transitions
    // complete.
    layer.set_loop(false);
    layer.set_runstunt(d);
    layer.set_Bmp_Showmutil(e.FShowMultLine != 0);
    // A higher element speed gives a lower run speed: speed 5 gives 18 - 5 = 13 for transitions.
    // Scrolling directions convert the speed first and subtract from 17.
    if (d <= 24)
        layer.set_runspeed(18 - e.Speed());
    else
        layer.set_runspeed(17 - kav::foundation::GetScrollSpeedValue(false, d != 25, e.Speed()));
    layer.set_runinterval(e.Interval() * 1000);
    // Nothing draws the layer while its startplay is clear (between cycles), so it loads here.
    layer.startaddbmpstream();
    // The main thread writes the strip into a result of its own: a call that comes too late writes
    // nowhere this thread still reads.
    struct Rendered {
        QByteArray strip;
        int32_t lastblank = 0;
    };
    auto result = std::make_shared<Rendered>();
    bool rendered = false;
    try {
        // The element reads the program's weather source, which the main thread keeps.
        kav::model::TMWeather* element = tshowweather;
        // Strip and blank length are taken in the same call as the rendering, so they belong
        // together.
        rendered = RunOnMainThread(stop, [element, result] {
            element->getplaybitmap();
            result->strip = element->Pngstream();
            result->lastblank = element->Lastblank();
        });
        if (!rendered) LogOnce(renderFailureLogged_, "weather strip not rendered in time");
    } catch (const std::exception& ex) {
        // Exceptions thrown on the main thread arrive here through the future.
        LogOnce(renderFailureLogged_, std::string("weather strip not rendered: ") + ex.what());
        rendered = false;
    }
    // The result is read only after a completed call; after a timeout the main thread may still be
    // writing it. A failure loads an empty strip, so the start and finish calls stay paired.
    const QByteArray strip = rendered ? result->strip : QByteArray();
    const int32_t lastblank = rendered ? result->lastblank : 0;
    layer.Convertweatherfilepng(strip);
    layer.set_runlastblank(lastblank);
    layer.finishaddbmpstream();
    if (layer.Bmp_Pagecount() == 0)
        LogOnce(emptyStripLogged_, "weather strip smaller than one page: nothing shown");
    // Becomes the stand-by picture for the time between cycles; when the layer has none, the
    // former picture stays.
    if (TexturePtr last = layer.GetCurtexture()) {
        std::lock_guard guard(drawLock_);
        g_original_Texture = std::move(last);
    }
    ++thread.cycles;
    // Set last, because it lets draw2DSence use the layer: by now the strip, its settings and its
    // pages are in place.
    thread.floadfinish = true;
}

void TMCtrlWeather::Execute(std::stop_token stop, threadbmplistshow_weather& thread) {
    // Works in passes: one loads, the following ones watch the layer, and a finished round clears
    // `loaded` so that the next pass loads again.
    bool loaded = false;
    int32_t idlePasses = 0;  // passes an empty cycle still waits before the next one
    RunPasses(stop, env_.Clock(), kPagePeriod, [&] {
        if (thread.f_over) return false;
        if (!loaded) {
            LoadCycle(stop, thread);
            loaded = true;
            // A cycle without pages lasts one page's hold time, so that rendering does not spin.
            idlePasses = D3D_bmpWeather_->Bmp_Pagecount() == 0
                             ? std::max(1, (tshowweather->Interval() * 1000 / 2) /
                                               static_cast<int32_t>(kPagePeriod.count()))
                             : 0;
            return true;
        }
        if (env_.StopFlagSet(thread.F_index)) {
            thread.f_over = true;
            return false;
        }
        if (idlePasses > 0) {
            --idlePasses;
            return true;
        }
        bool complete = false;
        {
            // The render thread moves the layer on under this lock, so its state is read under it
            // too.
            std::lock_guard guard(drawLock_);
            complete = D3D_bmpWeather_->TranstionsComplete();
        }
        if (complete) {
            // Cleared before the next load, so that new frames turn to the stand-by texture while
            // the layer is refilled.
            thread.floadfinish = false;
            loaded = false;
            FPlayOver = true;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlWeather::MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t, int32_t) {
    // Only the background has a screen quad of its own to move; the pages sit in the area texture.
    // The new size is ignored, as the quad keeps width_ and height_.
    if (fcurplaybk) BuildBackgroundQuad(p_left, p_top);
}

int32_t TMCtrlWeather::draw2DSence(bool changed) {
    if (!FOpened || FStoped || StopFlag()) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    std::lock_guard guard(drawLock_);
    // An area without a weather picture draws nothing at all, not even its border.
    if (!FHasPic_) return 0;
    // The background straight into the frame through its own texture and quad.
    if (fcurplaybk && g_area_backgound_texture && g_backgound_finalbuffer) {
        // The frame's own target is put back before the quad is drawn; otherwise the background
        // texture would be drawn into itself.
        auto saved = g_pd3dDevice->GetRenderTarget();
        g_pd3dDevice->SetRenderTarget(g_area_backgound_texture->GetSurfaceLevel());
        g_pd3dDevice->Clear({}, kTransparentWhite);
        if (auto* bg = frame_.D3D_bmpBackground.get(); bg && bg->startplay()) {
            if (changed)
                bg->shazzam_effect();
            else
                bg->shazzam_effect_static();
        }
        g_pd3dDevice->SetRenderTarget(saved);
        kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_backgound_finalbuffer, g_area_backgound_texture);
    }
    if (!area_.BeginArea()) return 0;
    area_.ClearArea(kTransparentWhite);
    auto* layer = D3D_bmpWeather_.get();
    const auto* thread = fbmplistshowthread_.get();
    // The layer is drawn only while a loaded round is running. Before the first load, between
    // rounds and after completion the stand-by texture fills the inner area.
    if (FOneElementBusy_ && thread && thread->loadfinish() && layer && layer->startplay() &&
        !layer->TranstionsComplete()) {
        // A failing effect is caught here so that the border is still drawn and FinishArea still
        // closes what BeginArea opened.
        try {
            layer->shazzam_effect_all();
        } catch (const std::exception&) {
            LogOnce(drawFailureLogged_, "weather render error");
        }
    } else if (g_original_Texture && g_bmpbuffer) {
        kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, g_original_Texture);
    }
    frame_.RenderBorder();
    area_.FinishArea();
    return 0;
}

void TMCtrlWeather::ondevicelost() {
    // Buffers and the render target go with the device, but the vertex arrays stay in memory for
    // ondevicereset to rebuild from.
    std::lock_guard guard(drawLock_);
    g_bmpbuffer.reset();
    g_backgound_finalbuffer.reset();
    g_area_backgound_texture.reset();
    area_.ondevicelost();
    frame_.ondevicelost();
    if (D3D_bmpWeather_) D3D_bmpWeather_->ondevicelost();
}

void TMCtrlWeather::ondevicereset() {
    if (!FOpened) return;
    std::lock_guard guard(drawLock_);
    area_.ondevicereset();
    if (g_pd3dDevice) {
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
        if (fcurplaybk) {
            CreateBackgroundTexture();
            // These vertices were last set by BuildBackgroundQuad, so a background that was moved
            // comes back at its latest position.
            g_backgound_finalbuffer =
                kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_backgound_final_vertices);
        }
    }
    frame_.ondevicereset();
    if (D3D_bmpWeather_) D3D_bmpWeather_->ondevicereset();
}

void RegisterWeatherController(ControllerFactory& factory) {
    // Open checks the element type against the same kPlays list, so what is registered and what is
    // played stay in step.
    factory.Register(kKindWeather, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlWeather>(env);
                     });
}

}  // namespace kav::controllers
