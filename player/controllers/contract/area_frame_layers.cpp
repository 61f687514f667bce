/*
 * Builds, draws and tears down the layers around a text area's content, and runs the placeholder
 * thread. Each Create function makes a layer, gives it its geometry and then initialises it; a
 * layer that was not made stays null, which the later calls test for. The placeholder's owner and
 * thread share running_, which the owner sets before the start, a callback clears, and Stop waits
 * on.
 */
#include "player/controllers/contract/area_frame_layers.h"

#include <chrono>

#include "player/controllers/contract/area_pictures.h"
#include "player/controllers/contract/area_surface.h"
#include "player/controllers/contract/controller_kinds.h"

namespace kav::controllers {

void TAreaFrameLayers::CreateBorder(const kav::layers::DevicePtr& device, int32_t W, int32_t H, int32_t B,
                                    int32_t colour) {
    if (B <= 0 || !device) return;
    D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
    D3D_Frame->Create({device, 0, 0, W, H, 255, colour, B});
    D3D_Frame->Initialize();
}

void TAreaFrameLayers::CreateBackground(const kav::layers::DevicePtr& device, int32_t W, int32_t H, int32_t B,
                                        float alphaPercent, int32_t framePeriod) {
    if (!device) return;
    D3D_bmpBackground = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
    D3D_bmpBackground->Create({device, B, B, W - B, H - B, 0, alphaPercent});
    D3D_bmpBackground->set_FramePeriod(framePeriod);
    D3D_bmpBackground->Initialize();
}

void TAreaFrameLayers::CreatePlaceholder(const kav::layers::DevicePtr& device, int32_t W, int32_t H,
                                         int32_t B, int32_t areaAlphaPercent, const std::string& name) {
    if (!device) return;
    D3D_BmpStatic = std::make_unique<kav::layers::TVD3D_FrameStaticbmp>();
    D3D_BmpStatic->Create(
        {device, B, B, W - B, H - B, kav::layers::kNoColorKey, AreaAlphaUnit(areaAlphaPercent)});
    D3D_BmpStatic->set_aspect_ratio(false);
    D3D_BmpStatic->set_transprent_clr(kav::layers::kNoColorKey);
    D3D_BmpStatic->Initialize();
    // The layer takes edges while the picture takes a size: W 200, H 100 and B 2 give a box from
    // (2, 2) to (198, 98) and a picture of 196 x 96 that fills it.
    D3D_BmpStatic->loadpng(showplaceholder(W - 2 * B, H - 2 * B, B, name));
}

void TAreaFrameLayers::RenderBorder() const {
    if (D3D_Frame) D3D_Frame->Render();
}

void TAreaFrameLayers::Destroy() {
    if (D3D_BmpStatic) D3D_BmpStatic->Destory();
    if (D3D_Frame) D3D_Frame->Destory();
    if (D3D_bmpBackground) {
        D3D_bmpBackground->stop();
        D3D_bmpBackground->Destory();
    }
    // With the pointers cleared, a repeated Destroy or a late device event finds nothing to act
    // on.
    D3D_BmpStatic.reset();
    D3D_Frame.reset();
    D3D_bmpBackground.reset();
}

void TAreaFrameLayers::ondevicelost() {
    if (D3D_BmpStatic) D3D_BmpStatic->ondevicelost();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicelost();
}

void TAreaFrameLayers::ondevicereset() {
    if (D3D_BmpStatic) D3D_BmpStatic->ondevicereset();
    if (D3D_Frame) D3D_Frame->ondevicereset();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicereset();
}

TPlaceholderRun::~TPlaceholderRun() {
    if (thread_) thread_->Worker().Terminate();
}

void TPlaceholderRun::Start(const ControllerEnvironment& env, const PlaceholderTiming& timing,
                            std::function<void()> onPlayOver) {
    // Set before the thread exists: set after Start, it could overwrite the false of a thread that
    // ended quickly, and Stop would then wait for an end already past.
    running_ = true;
    thread_ =
        std::make_unique<threadnullshow>(env, timing, std::move(onPlayOver), [this] { running_ = false; });
    thread_->Start();
}

void TPlaceholderRun::set_pause(bool paused) {
    if (thread_) thread_->set_pause(paused);
}

void TPlaceholderRun::Stop(const ControllerEnvironment& env) {
    if (!thread_) return;
    if (running_) thread_->Queue().Post(kMsgLeavePlaceholder);
    WaitUntil(env, std::chrono::milliseconds(10), [this] { return !running_.load(); });
    // Runs whether or not the wait saw running_ clear, so a thread that did not answer the message
    // is still told to terminate. thread_ is kept, so thread() stays usable after Stop.
    thread_->Worker().TerminateAndWait(env);
}

}  // namespace kav::controllers
