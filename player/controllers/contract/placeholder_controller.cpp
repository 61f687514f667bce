/*
 * Shows one still picture in an area while a worker thread measures how long the area plays. Open
 * builds the layers, play starts the thread or resumes it, and two callbacks handed to the thread
 * set FPlayOver and clear running_. Stop_new waits for running_ to turn false before it destroys
 * the layers under drawLock_, which the draw and device calls also take.
 */
#include "player/controllers/contract/placeholder_controller.h"

#include <chrono>

#include "player/controllers/contract/area_pictures.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/model/core/element_container.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {
constexpr auto kStopStep = 10ms;
}  // namespace

TMCtrlPlaceholder::~TMCtrlPlaceholder() {
    if (nullshow_) nullshow_->Worker().Terminate();
}

void TMCtrlPlaceholder::Open(const ControllerOpenArgs& args) {
    if (!args.aContainer) return;
    TakeOpenFields(args);
    OpenAreaSurface();
    const int32_t B = fBorderwidth_;
    // Without a device no layer is made, but the area still counts as opened, so play can run its
    // timing.
    if (g_pd3dDevice) {
        std::lock_guard guard(drawLock_);
        if (B > 0) {
            border_ = std::make_unique<kav::layers::TVD3D_FrameBorder>();
            border_->Create(
                {g_pd3dDevice, Left_, top_, Left_ + width_, top_ + height_, 255, fBorderColor_, B});
            border_->Initialize();
        }
        picture_ = std::make_unique<kav::layers::TVD3D_FrameStaticbmp>();
        // These are edges inside the area's own surface, while the border above uses page
        // positions. With a width of 200, a height of 100 and B = 4, the picture spans 4,4 to
        // 196,96.
        picture_->Create(
            {g_pd3dDevice, B, B, width_ - B, height_ - B, kav::layers::kNoColorKey, AreaAlphaUnit(FAlpha_)});
        picture_->set_aspect_ratio(false);
        picture_->Initialize();
        picture_->loadpng(showplaceholder(InnerWidth(), InnerHeight(), B, FContainer->PName()));
    }
    FOpened = true;
}

void TMCtrlPlaceholder::play() {
    if (!FOpened) return;
    if (!started_) {
        started_ = true;
        PlaceholderTiming timing = PlayTiming();
        timing.areaNullTime = env_.areaNullTime;
        // Must be set before Start: a thread that ends at once would otherwise have its clearing
        // overwritten here, and Stop_new would wait for a thread already gone.
        running_ = true;
        nullshow_ = std::make_unique<threadnullshow>(
            env_, timing, [this] { FPlayOver = true; }, [this] { running_ = false; });
        nullshow_->Start();
    } else if (nullshow_) {
        nullshow_->set_pause(false);
    }
    SetPlayingFlags();
}

void TMCtrlPlaceholder::pause() {
    FPlaying = false;
    if (nullshow_) nullshow_->set_pause(true);
    FPaused = true;
    FStoped = false;
}

void TMCtrlPlaceholder::Stop_new() {
    SetStoppingFlags();
    if (nullshow_) {
        if (running_) nullshow_->Queue().Post(kMsgLeavePlaceholder);
        WaitUntil(env_, kStopStep, [this] { return !running_.load(); });
        nullshow_->Worker().TerminateAndWait(env_);
    }
    // Taken only after the thread has ended, so drawing is not blocked during the wait.
    std::lock_guard guard(drawLock_);
    if (picture_) picture_->Destory();
    if (border_) border_->Destory();
    area_.Release();
}

// Only the border follows a move, because the picture is placed relative to the area. set_cx and
// set_cy take the right and bottom edges: left 100 and width 300 give 400.
void TMCtrlPlaceholder::MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
    if (border_) {
        border_->set_X(p_left);
        border_->set_Y(p_top);
        border_->set_cx(p_left + p_width);
        border_->set_cy(p_top + p_height);
        border_->Initialize();
    }
}

int32_t TMCtrlPlaceholder::draw2DSence(bool /*changed*/) {
    if (!FOpened || FStoped || StopFlag()) return 0;
    std::lock_guard guard(drawLock_);
    if (!area_.BeginArea()) return 0;
    if (picture_) picture_->Transition_Render();
    area_.FinishArea();
    if (border_) border_->Render();
    return 0;
}

void TMCtrlPlaceholder::ondevicelost() {
    std::lock_guard guard(drawLock_);
    area_.ondevicelost();
    if (picture_) picture_->ondevicelost();
    if (border_) border_->ondevicelost();
    if (nullshow_) nullshow_->set_pause(true);
}

void TMCtrlPlaceholder::ondevicereset() {
    std::lock_guard guard(drawLock_);
    area_.ondevicereset();
    if (picture_) picture_->ondevicereset();
    if (border_) border_->ondevicereset();
    // ondevicelost pauses the thread without touching FPaused, so an area paused through pause()
    // stays paused after the reset.
    if (nullshow_ && !FPaused) nullshow_->set_pause(false);
}

}  // namespace kav::controllers
