/*
 * Shows a live copy of a desktop rectangle in an area. Open reads the rectangle and builds the
 * drawing resources, a thread grabs the screen into a texture, and each draw wakes the thread for
 * its next capture and shows the last one handed over. drawLock_ guards what drawing, pausing,
 * stopping and device reset share with the thread; eventLock serves only the wake-up. Because the
 * thread takes drawLock_ to hand over a capture, it must not be joined while that lock is held.
 */
#include "player/controllers/copyarea/mctrl_copyarea.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/placeholder.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kCopyAreaType};

constexpr auto kStopStep = 10ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
// Added to every counted pass for the frame that paces it.
constexpr int32_t kPassExtraMs = 15;

}  // namespace

// Clips the wanted rectangle to the screen and notes where the clipped part belongs inside it.
// With x = -100, y = 0, w = 300, h = 200 on a 1920 x 1080 screen, the grab is 200 x 200 from 0,0
// and offsetX is 100. Without any overlap the plan is returned as constructed.
CopyCapturePlan PlanCopyCapture(int32_t x, int32_t y, int32_t w, int32_t h, int32_t screenWidth,
                                int32_t screenHeight) {
    CopyCapturePlan plan;
    if (w <= 0 || h <= 0) return plan;
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // Summed in 64 bits, so a position near the int32 limit cannot overflow.
    const int64_t right = std::min<int64_t>(int64_t{x} + w, screenWidth);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + h, screenHeight);
    if (right <= left || bottom <= top) return plan;
    plan.grab = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top)};
    plan.offsetX = static_cast<int32_t>(left - x);
    plan.offsetY = static_cast<int32_t>(top - y);
    return plan;
}

// The length of one play in the milliseconds that Execute counts: a stay time of 10 gives 5000.
// Mode 0 gets a mere 1, as Execute never checks its count.
int32_t CopyTimeUnit(int32_t playmode, int32_t copyStaytime) {
    return playmode != 0 ? copyStaytime * 500 : 1;
}

TMCtrlCopyarea::TMCtrlCopyarea(const ControllerEnvironment& env, std::string display)
    : TAreaTextureController(env, EntrySizing::EveryEntry, CopyTaking::EveryEntryACopy),
      display_(std::move(display)) {}

TMCtrlCopyarea::~TMCtrlCopyarea() {
    // The thread uses the controller's members: it ends first.
    if (fshowthread_) fshowthread_->worker.Terminate();
    // Done without drawLock_, which a capture under way may still need before the thread can end.
    fshowthread_.reset();
}

std::string_view TMCtrlCopyarea::KindCode() const {
    return kKindCopyarea;
}

void TMCtrlCopyarea::LogOnce(const std::string& text) {
    // One flag serves every text, so after the first reason the later ones stay silent; the
    // exchange lets just one caller through.
    if (!loggedNothing_.exchange(true)) env_.Log(text);
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlCopyarea::Open(const ControllerOpenArgs& args) {
    if (!args.aContainer) return;
    if (!PlaysType(kPlays, args.aContainer->ElementType())) return;
    TakeOpenFields(args);

    std::lock_guard guard(drawLock_);
    // An area without its element shows nothing and still accounts its play time.
    if (!FContainer->ElementList.empty()) element_ = FContainer->ElementList.front().element;
    // Null when there is no element or it is of another type; the source fields then keep their
    // values.
    tshowcopyarea = dynamic_cast<kav::model::TMCopyarea*>(element_.get());
    if (tshowcopyarea) {
        Copysource_x = tshowcopyarea->FCopysource_x;
        Copysource_y = tshowcopyarea->FCopysource_y;
        // A negative size becomes 0, which the checks further down treat as nothing to show.
        Copysource_w = std::max(0, tshowcopyarea->FCopysource_w);
        Copysource_h = std::max(0, tshowcopyarea->FCopysource_h);
        CopyStaytime = tshowcopyarea->FCopyStaytime;
    }

    // The area texture and the picture quad have the size of the desktop rectangle.
    area_.Setup(g_pd3dDevice, Left_, top_, Copysource_w, Copysource_h, FAlpha_);
    area_.InitializefinalTexture();
    area_.create_areatexture();
    if (g_pd3dDevice && Copysource_w > 0 && Copysource_h > 0) {
        g_original_Texture = kav::layers::TransparentTexture(*g_pd3dDevice, Copysource_w, Copysource_h);
        // The area's opacity is given once, by the final quad.
        g_bmp_vertices =
            kav::layers::MakeQuadVertices(0, 0, Copysource_w, Copysource_h, kav::d3d::Argb(255, 255, 0, 0));
        // The vertices stay in a member because ondevicereset builds the buffer from them again.
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    }
    if (fBorderwidth_ > 0 && g_pd3dDevice && Copysource_w > 0 && Copysource_h > 0) {
        // Drawn over the picture inside the area texture, so every entry shows it around the copy.
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        D3D_Frame->Create(
            {g_pd3dDevice, 0, 0, Copysource_w, Copysource_h, 255, fBorderColor_, fBorderwidth_});
        D3D_Frame->Initialize();
    }
    // Set last: play and draw2DSence do nothing until it is true.
    FOpened = true;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, stop

void TMCtrlCopyarea::play() {
    if (!FOpened) return;
    if (FPaused) {
        // The guard ends with this block, before play_copy passes the same lock on.
        std::lock_guard guard(drawLock_);
        if (fshowthread_) fshowthread_->fpause = false;
        FPaused = false;
    }
    play_copy();
    SetPlayingFlags();
}

void TMCtrlCopyarea::play_copy() {
    StartAreaThread(
        drawLock_, fshowthread_, FOneElementBusy_, [this] { return CopyTimeUnit(FPlaymode_, CopyStaytime); },
        [this](std::stop_token stop, threadcopyhow& running) { Execute(stop, running); });
}

void TMCtrlCopyarea::pause() {
    std::lock_guard guard(drawLock_);
    // This keeps the texture and not a copy of its pixels; the picture stands still because fpause
    // keeps the thread from starting further captures.
    pause_texture = g_show_Texture;
    FPaused = true;
    if (fshowthread_) fshowthread_->fpause = true;
}

void TMCtrlCopyarea::Stop_new() {
    SetStoppingFlags();
    try {
        // The result is not used: the teardown goes on even if the stop flag does not come within
        // the bound.
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        threadcopyhow* running = nullptr;
        {
            std::lock_guard guard(drawLock_);
            running = fshowthread_.get();
        }
        // The thread takes the lock to hand over its capture: it is ended without holding it. The
        // stop request also ends its wait for the next frame.
        if (running) {
            running->setsyn();
            running->worker.TerminateAndWait(env_);
        }
        // Moved out under the lock but destroyed after it is released, since destruction may have
        // to join a thread that outlasted the bounded wait and still needs the lock.
        std::unique_ptr<threadcopyhow> ended;
        {
            std::lock_guard guard(drawLock_);
            ended = std::move(fshowthread_);
        }
        ended.reset();

        // The resources go only now, when no capture can put g_show_Texture back.
        std::lock_guard guard(drawLock_);
        if (D3D_Frame) {
            D3D_Frame->Destory();
            D3D_Frame.reset();
        }
        g_bmpbuffer.reset();
        g_original_Texture.reset();
        g_show_Texture.reset();
        pause_texture.reset();
        area_.Release();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// The capture thread

bool TMCtrlCopyarea::initcapture(threadcopyhow& thread) {
    const std::string where = "copy area " + thread.fcaption + ": ";
    if (Copysource_w <= 0 || Copysource_h <= 0 || !g_pd3dDevice) {
        LogOnce(where + "the desktop rectangle is empty; nothing is shown");
        return false;
    }
    thread.grabber = kav::common::X11ScreenGrabber::Open(display_);
    if (!thread.grabber) {
        LogOnce(where + "the X server's screen cannot be read; nothing is shown");
        return false;
    }
    thread.plan = PlanCopyCapture(Copysource_x, Copysource_y, Copysource_w, Copysource_h,
                                  thread.grabber->screenWidth(), thread.grabber->screenHeight());
    if (thread.plan.grab.width <= 0) {
        LogOnce(where + "the desktop rectangle lies outside the screen; nothing is shown");
        return false;
    }
    // Four bytes per pixel of the clipped part: 200 x 200 needs 160000 bytes. The texture below
    // has the full rectangle's size instead.
    thread.m_pBits.resize(static_cast<size_t>(thread.plan.grab.width) * thread.plan.grab.height * 4);
    if (kav::d3d::Failed(g_pd3dDevice->CreateTexture(Copysource_w, Copysource_h, 0,
                                                     kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Managed,
                                                     thread.thread_Texture))) {
        thread.thread_Texture.reset();
        return false;
    }
    // What the screen does not cover stays black.
    if (auto locked = thread.thread_Texture->Lock()) {
        // Cleared once is enough, because captures write only the covered part. Going row by row
        // respects a pitch wider than the picture.
        for (int32_t y = 0; y < Copysource_h; ++y)
            std::memset(locked.Row(y), 0, static_cast<size_t>(Copysource_w) * 4);
    }
    return true;
}

void TMCtrlCopyarea::capturedesktop(threadcopyhow& thread) {
    const kav::common::GrabRect& g = thread.plan.grab;
    // A failed grab leaves the previous picture in place.
    if (!thread.grabber->Grab(g, thread.m_pBits)) return;
    {
        // This block releases the texture before drawLock_ is taken. The draw uses the texture
        // while holding drawLock_, so holding both here in the opposite order could deadlock.
        auto locked = thread.thread_Texture->Lock();
        if (!locked) return;
        const size_t rowBytes = static_cast<size_t>(g.width) * 4;
        // Read at the grab's row size, written at the texture's pitch.
        for (int y = 0; y < g.height; ++y) {
            // With offsetX 100 each row starts 400 bytes in; a 200 pixel grab then fills 800 bytes
            // of a 300 pixel row's 1200.
            auto* dst = reinterpret_cast<uint8_t*>(locked.Row(thread.plan.offsetY + y)) +
                        static_cast<size_t>(thread.plan.offsetX) * 4;
            std::memcpy(dst, thread.m_pBits.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
        }
    }
    ++thread.captures;
    std::lock_guard guard(drawLock_);
    g_show_Texture = thread.thread_Texture;
}

// Captures once per wake-up and adds up the play time, capture time plus kPassExtraMs for each
// pass. With a unit of 5000 and 2 times the goal is 10000: at 5 ms per capture a pass adds 20, so
// 500 passes fill it and the next one reports.
void TMCtrlCopyarea::Execute(std::stop_token stop, threadcopyhow& thread) {
    kav::win::Clock& clock = env_.Clock();
    const bool canCapture = initcapture(thread);
    while (!env_.StopFlagSet(thread.f_index) && !stop.stop_requested()) {
        const auto t0 = clock.Steady();
        if (canCapture && !thread.fpause && !env_.StopFlagSet(thread.f_index)) capturedesktop(thread);
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Steady() - t0);
        // Set even when nothing was captured, because the draw wakes the thread only once this is
        // true.
        thread.floadfinish = true;

        {
            // Paced by the drawn frames: the draw wakes the thread for the next capture.
            std::unique_lock lock(thread.eventLock);
            thread.waiting = true;
            // The flag is tested before sleeping, so a wake-up given during the capture is not
            // lost, and several of them count as one. False means a stop was requested with no
            // wake-up pending.
            const bool woken = thread.eventCv.wait(lock, stop, [&] { return thread.m_hConvert; });
            thread.waiting = false;
            if (!woken) break;
            thread.m_hConvert = false;
            ++thread.passes;
        }
        // Nothing is reported again while FPlayOver is still set; the count just goes on. The
        // product is taken in 64 bits against overflow.
        if ((thread.F_PlayMode == 1 || thread.F_PlayMode == 2) && !FPlayOver &&
            static_cast<int64_t>(thread.FPlayTimeCount) >= int64_t{thread.f_timeunit} * thread.f_times) {
            FPlayOver = true;
            thread.FPlayTimeCount = 0;
        }
        if (!thread.fpause) thread.FPlayTimeCount += static_cast<int32_t>(spent.count()) + kPassExtraMs;
    }
    thread.grabber.reset();
}

// ---------------------------------------------------------------------------------------------------
// Per frame

int32_t TMCtrlCopyarea::draw2DSence(bool /*changed*/) {
    if (!FOpened || FStoped || StopFlag() || !g_pd3dDevice) return 0;
    std::lock_guard guard(drawLock_);
    if (!fshowthread_) return 0;
    if (FOneElementBusy_ && fshowthread_->floadfinish) {
        // The next capture may run while this one is drawn: the texture's lock keeps them apart.
        fshowthread_->setsyn();
        // Until the first capture is handed over, the transparent texture made in Open is drawn.
        if (g_show_Texture) g_original_Texture = g_show_Texture;
    }
    if (area_.BeginArea()) {
        try {
            area_.ClearArea(kTransparentWhite);
            showbmptexture(FPaused ? pause_texture : g_original_Texture);
            if (D3D_Frame) D3D_Frame->Render();
        } catch (...) {
            // The copy and the final quad still show what the area texture holds.
        }
    }
    // Reached also when the area could not be begun or the drawing threw.
    area_.FinishArea();
    return 0;
}

void TMCtrlCopyarea::showbmptexture(const TexturePtr& texture) {
    // Between device loss and reset there is no buffer, and the picture is left out.
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlCopyarea::ondevicelost() {
    std::lock_guard guard(drawLock_);
    area_.ondevicelost();
    g_bmpbuffer.reset();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    // No capture while the device is lost.
    if (fshowthread_) fshowthread_->fpause = true;
}

void TMCtrlCopyarea::ondevicereset() {
    std::lock_guard guard(drawLock_);
    if (g_pd3dDevice && Copysource_w > 0 && Copysource_h > 0)
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    area_.ondevicereset();
    if (D3D_Frame) D3D_Frame->ondevicereset();
    // A pause asked for by the player outlasts the reset.
    if (fshowthread_ && !FPaused) fshowthread_->fpause = false;
}

void RegisterCopyareaController(ControllerFactory& factory) {
    // Registers the same list that Open checks, so the factory and the controller agree on the
    // element types.
    factory.Register(kKindCopyarea, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlCopyarea>(env);
                     });
}

}  // namespace kav::controllers
