/*
 * Runs the life of an area whose picture comes from an element: opening, play and pause, stop, the
 * draw of each frame, and device loss. A worker runs the kind's Execute, whose calls to
 * BuildPicture publish a texture in g_show_Texture_; draw2DSence on the drawing side lets DrawArea
 * put it into the area texture. The two sides meet under drawLock_, which covers the textures,
 * quads, layers and the thread pointer. OpenPictureArea has to succeed before play has an effect,
 * and nothing is drawn until play has made the thread. Stop_new ends the worker first and releases
 * the layers afterwards.
 */
#include "player/controllers/clock/element_picture_controller.h"

#include <QImage>
#include <stdexcept>

#include "player/controllers/clock/time_show_cycle.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/placeholder.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {
// Polling step of the wait for the stop flag in Stop_new.
constexpr auto kStopStep = 10ms;
}  // namespace

TElementPictureController::TElementPictureController(const ControllerEnvironment& env, int32_t gStaticTime,
                                                     std::string_view logName)
    : TAreaTextureController(env), gStaticTime_(gStaticTime), logName_(logName) {}

// A second EndThread is harmless because the first leaves fshowthread_ null. This one covers a
// kind that has not ended the thread itself, but by now the kind's overrides are gone, so it can't
// replace the call there.
TElementPictureController::~TElementPictureController() {
    EndThread();
}

void TElementPictureController::EndThread() {
    if (fshowthread_) fshowthread_->worker.Terminate();
    fshowthread_.reset();
}

// Takes the lock because BuildPicture may replace the pointer on the worker at the same moment;
// the returned reference keeps the texture alive after the lock is released.
TexturePtr TElementPictureController::g_show_Texture() const {
    std::lock_guard guard(drawLock_);
    return g_show_Texture_;
}

// ---------------------------------------------------------------------------------------------------
// Opening

bool TElementPictureController::OpenPictureArea(
    const ControllerOpenArgs& args, AreaTypes types, bool otherTypeOpens,
    const kav::model::ElementBackground* (*backgroundOf)(kav::model::TElement*)) {
    if (!args.aContainer) return false;
    TakeOpenFields(args);

    std::lock_guard guard(drawLock_);
    // The area surface and the transparent picture are made before the type is checked, so an area
    // of another type has them even when it stays unopened.
    OpenAreaSurface();
    drawnPictures_.reset();
    InitializeoriginalTexture();

    const std::string& type = FContainer->ElementType();
    const bool ours = PlaysType(types, type);
    // With otherTypeOpens set, an area of another type goes on from here: it gets its border and
    // FOpened, but no element or background, and the result is still false.
    if (!ours && !otherTypeOpens) return false;
    if (ours) {
        FHasPic_ = true;
        // An area without elements shows its border and counts its play time like any other.
        if (!FContainer->ElementList.empty()) element_ = FContainer->ElementList.front().element;
        CreateBackground(element_ ? backgroundOf(element_.get()) : nullptr);
    }

    const int32_t B = fBorderwidth_;
    if (B > 0 && g_pd3dDevice) {
        // Drawn inside the area texture, so the final quad carries it.
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        D3D_Frame->Create({g_pd3dDevice, 0, 0, width_, height_, 255, fBorderColor_, B});
        D3D_Frame->Initialize();
    }
    FOpened = true;
    return ours;
}

// The layer lies inside the border: with a width of 100 and a border of 2 it spans 2 to 98. A null
// background, or one switched off, leaves the area without a layer.
void TElementPictureController::CreateBackground(const kav::model::ElementBackground* background) {
    // Set before the device is checked, so the flag can be true with no layer behind it;
    // DrawBackground therefore tests both.
    fshow_bkpic_ = background && background->FBkground;
    if (!fshow_bkpic_ || !g_pd3dDevice) return;
    const int32_t B = fBorderwidth_;
    D3D_bmpBackground_ = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
    D3D_bmpBackground_->Create(
        {g_pd3dDevice, B, B, width_ - B, height_ - B, 0, static_cast<float>(background->FBkAlpha)});
    D3D_bmpBackground_->set_FramePeriod(env_.framePeriod);
    D3D_bmpBackground_->Initialize();
    D3D_bmpBackground_->initbkfileinfro(BackgroundFileInfo(*background));
    try {
        D3D_bmpBackground_->Convertbackgroundfile();
    } catch (const std::exception& e) {
        // The layer keeps its plain picture.
        env_.Log(logName_ + " background: " + e.what());
    }
}

void TElementPictureController::InitializeoriginalTexture() {
    g_original_Texture.reset();
    // A border that takes up the whole area leaves no inner size, and the first picture then stays
    // null; showbmptexture skips a null texture.
    if (g_pd3dDevice && InnerWidth() > 0 && InnerHeight() > 0) {
        g_original_Texture = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
    }
    setbmpbuffer_position();
}

// Builds the quad that places a picture inside the border with the area's opacity. An opacity of
// 80 gives alpha 204; 50 gives 127.5, which rounds to the even 128. Opening and device reset both
// come through here, and without a device the buffer is null and no picture is drawn.
void TElementPictureController::setbmpbuffer_position() {
    const int32_t B = fBorderwidth_;
    const auto alpha = static_cast<uint32_t>(kav::layers::RoundHalfEven(AreaAlphaUnit(FAlpha_) * 255.0));
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(alpha, 255, 0, 0));
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, stop

void TElementPictureController::play() {
    if (!FOpened) return;
    if (FPaused) {
        {
            std::lock_guard guard(drawLock_);
            if (fshowthread_) fshowthread_->set_pause(false);
        }
        if (D3D_bmpBackground_) D3D_bmpBackground_->set_Pause(false);
        FPaused = false;
    }
    // Starts the thread unless it runs (also after a pause that came before the first play).
    StartThread();
    SetPlayingFlags();
}

// The seconds per run are passed as a function of play mode and gStaticTime_, and the body is the
// kind's Execute. A play while the thread runs keeps that thread, and a stop flag that is already
// up starts none.
void TElementPictureController::StartThread() {
    StartAreaThread(
        drawLock_, fshowthread_, FOneElementBusy_,
        [this] { return TimeShowSecondsPerRun(FPlaymode_, gStaticTime_); },
        [this](std::stop_token stop, TPictureThread& running) { Execute(stop, running); });
}

void TElementPictureController::pause() {
    {
        std::lock_guard guard(drawLock_);
        // Taken under the same lock as the publishing of a picture, so the kept picture and the
        // pause state belong together. A build already under way may still publish a newer one
        // afterwards; pause_texture keeps the older.
        pause_texture = PausePicture();
        FPaused = true;
        if (fshowthread_) fshowthread_->set_pause(true);
    }
    if (D3D_bmpBackground_) D3D_bmpBackground_->set_Pause(true);
}

void TElementPictureController::Stop_new() {
    SetStoppingFlags();
    try {
        // The wait is bounded: if the flag never comes up, the teardown goes on all the same.
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        TPictureThread* running = nullptr;
        {
            std::lock_guard guard(drawLock_);
            running = fshowthread_.get();
        }
        // The thread takes the lock to publish a picture: it is ended without holding it.
        if (running) running->worker.TerminateAndWait(env_);
        std::unique_ptr<TPictureThread> ended;
        {
            std::lock_guard guard(drawLock_);
            // Moving the pointer out under the lock makes draw2DSence see null and draw nothing
            // from then on. The object itself is destroyed after the lock is released, just below.
            ended = std::move(fshowthread_);
        }
        ended.reset();

        // The layers and textures go only after the worker has ended, and under the lock because a
        // draw may be using them. On a second stop these members are already null.
        std::lock_guard guard(drawLock_);
        if (D3D_Frame) {
            D3D_Frame->Destory();
            D3D_Frame.reset();
        }
        if (D3D_bmpBackground_) {
            D3D_bmpBackground_->stop();
            D3D_bmpBackground_->Destory();
            D3D_bmpBackground_.reset();
        }
        g_bmpbuffer.reset();
        g_original_Texture.reset();
        g_show_Texture_.reset();
        pause_texture.reset();
        drawnPictures_.reset();
        area_.Release();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// Runs on the worker, called from the kind's Execute. The picture and its texture are made without
// the lock, so a slow build doesn't hold up a frame; the lock covers only the swap of the pointer.
// Each failure returns before the swap, which leaves the last published texture showing.
bool TElementPictureController::BuildPicture(TPictureThread& thread) {
    try {
        if (!ElementPicture(thread.picture)) return false;
        // Drops only the worker's own reference; g_show_Texture_ still holds the published
        // texture.
        thread.thread_Texture.reset();
        if (!g_pd3dDevice || thread.picture.isNull()) return false;
        // Made at the inner size whatever the picture's own size.
        thread.thread_Texture =
            kav::layers::TextureFromImage(*g_pd3dDevice, thread.picture, InnerWidth(), InnerHeight());
        if (!thread.thread_Texture) return false;
        std::lock_guard guard(drawLock_);
        g_show_Texture_ = thread.thread_Texture;
        return true;
    } catch (...) {
        // The previous picture stays.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame

int32_t TElementPictureController::draw2DSence(bool changed) {
    if (!FOpened || FStoped || StopFlag() || !g_pd3dDevice) return 0;
    std::lock_guard guard(drawLock_);
    // There is no thread before the first play or after a stop, and DrawArea relies on it being
    // there.
    if (!fshowthread_) return 0;
    if (area_.BeginArea()) DrawOrKeepArea(changed);
    // Runs whether or not the area could be drawn into; DrawOrKeepArea catches its exceptions, so
    // a failed draw gets here too.
    area_.FinishArea();
    return 0;
}

void TElementPictureController::DrawOrKeepArea(bool changed) {
    try {
        std::optional<AreaPictures> pictures = PicturesToDraw();
        // Compares texture pointers, not pixels. Between two clock pictures the pointers are equal
        // and the draw is skipped. An empty result has to be tested separately, since two empty
        // optionals compare equal and would wrongly skip the draw.
        if (pictures && pictures == drawnPictures_) return;
        drawnPictures_.reset();
        DrawArea(changed);
        // Recorded only once DrawArea has finished, so a draw that throws is tried again on the
        // next frame.
        drawnPictures_ = std::move(pictures);
    } catch (...) {
        // The copy and the final quad still show what the area texture holds.
        drawnPictures_.reset();
    }
}

void TElementPictureController::DrawBackground(bool changed) {
    if (!fshow_bkpic_ || !D3D_bmpBackground_) return;
    if (changed)
        D3D_bmpBackground_->shazzam_effect();
    else
        D3D_bmpBackground_->shazzam_effect_static();
}

void TElementPictureController::DrawBorder() {
    if (fBorderwidth_ > 0 && D3D_Frame) D3D_Frame->Render();
}

void TElementPictureController::showbmptexture(const TexturePtr& texture) {
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TElementPictureController::ondevicelost() {
    std::lock_guard guard(drawLock_);
    // The area texture's content doesn't survive the loss, so the record of what it holds must go
    // too. Otherwise the first frame after the reset would skip its draw and show an empty area.
    drawnPictures_.reset();
    area_.ondevicelost();
    g_bmpbuffer.reset();
    if (D3D_bmpBackground_) D3D_bmpBackground_->ondevicelost();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    // No counted time until the reset.
    if (fshowthread_) fshowthread_->set_pause(true);
}

void TElementPictureController::ondevicereset() {
    std::lock_guard guard(drawLock_);
    drawnPictures_.reset();
    // The inner quad is computed again, so a changed area opacity takes effect.
    if (FContainer) FAlpha_ = FContainer->Alpha();
    setbmpbuffer_position();
    area_.ondevicereset();
    if (D3D_bmpBackground_) D3D_bmpBackground_->ondevicereset();
    if (D3D_Frame) D3D_Frame->ondevicereset();
    // A pause made by the user outlasts the reset; only the pause set by the device loss is
    // lifted.
    if (fshowthread_ && !FPaused) fshowthread_->set_pause(false);
}

}  // namespace kav::controllers
