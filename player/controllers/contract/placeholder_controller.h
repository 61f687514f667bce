#pragma once
// TMCtrlPlaceholder: what plays an area whose kind has no controller in the factory. It shows the
// placeholder picture with the area's name, as an area without elements does, and reports the area's
// play-over after the area's share of the page (the placeholder timing), so the page moves on as usual.
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/placeholder.h"
#include "player/layers/core/border_layer.h"
#include "player/layers/core/static_picture_layer.h"

namespace kav::controllers {

class TMCtrlPlaceholder final : public TAreaTextureController {
  public:
    // The environment must outlive the controller.
    explicit TMCtrlPlaceholder(const ControllerEnvironment& env)
        : TAreaTextureController(env, EntrySizing::EveryEntry, CopyTaking::NotTaken) {}
    ~TMCtrlPlaceholder() override;
    TMCtrlPlaceholder(const TMCtrlPlaceholder&) = delete;
    TMCtrlPlaceholder& operator=(const TMCtrlPlaceholder&) = delete;

    // Files under no kind.
    std::string_view KindCode() const override { return {}; }

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;
    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override { return 0; }

    bool placeholderRunning() const { return running_.load(); }

  private:
    void MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;

    // Main thread (Open, play, pause, Stop_new); the draw and device calls on the render thread take
    // the draw lock (drawLock_) for the layers.
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> picture_;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> border_;
    bool started_ = false;

    // The placeholder thread; running_ is cleared by the thread as it ends.
    std::unique_ptr<threadnullshow> nullshow_;
    std::atomic<bool> running_{false};
};

}  // namespace kav::controllers
