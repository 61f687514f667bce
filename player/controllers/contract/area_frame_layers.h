#pragma once
// The parts that the text-area controllers keep the same way around their content: the border, the
// element background and the placeholder picture layers inside the area texture, and the placeholder
// run of an area without elements with its stop protocol.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/placeholder.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"
#include "player/layers/core/static_picture_layer.h"

namespace kav::controllers {

struct TAreaFrameLayers {
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> D3D_BmpStatic;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground;

    // The border over the whole W x H area texture (only for a border width above 0).
    void CreateBorder(const kav::layers::DevicePtr& device, int32_t W, int32_t H, int32_t B, int32_t colour);
    // The background layer inside the border at `alphaPercent`.
    void CreateBackground(const kav::layers::DevicePtr& device, int32_t W, int32_t H, int32_t B,
                          float alphaPercent, int32_t framePeriod);
    // The placeholder picture (the area's name on black) inside the border at the area's opacity.
    void CreatePlaceholder(const kav::layers::DevicePtr& device, int32_t W, int32_t H, int32_t B,
                           int32_t areaAlphaPercent, const std::string& name);
    void RenderBorder() const;
    void Destroy();
    void ondevicelost();
    void ondevicereset();
};

// The placeholder thread of an area without elements.
class TPlaceholderRun {
  public:
    ~TPlaceholderRun();
    // `onPlayOver` runs on the thread at every report.
    void Start(const ControllerEnvironment& env, const PlaceholderTiming& timing,
               std::function<void()> onPlayOver);
    void set_pause(bool paused);
    // Posts the leave message, waits (bounded) until the thread has ended, and joins it.
    void Stop(const ControllerEnvironment& env);
    const threadnullshow* thread() const { return thread_.get(); }

  private:
    std::unique_ptr<threadnullshow> thread_;
    std::atomic<bool> running_{false};
};

}  // namespace kav::controllers
