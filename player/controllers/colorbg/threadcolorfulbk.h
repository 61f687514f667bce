#pragma once
// threadcolorfulbk: the worker that animates the colourful background of an art-text area. Every tick
// it draws one frame of the element's effect, copies it into the owner's colour texture and steps the
// animation, then sleeps for the element's speed. The owner shares the texture with it through a
// ColorfulTarget, whose lock keeps a copy and the release on device loss apart.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "player/controllers/colorbg/colorful_animation.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/core/layer_types.h"

namespace kav::controllers {

// The owner's colour texture (render target, X8R8G8B8) and the surface frames are written into
// (A8R8G8B8), both W x H in the default pool.
struct ColorfulTarget {
    // Guards both: the worker copies under it, the owner releases and remakes them under it.
    std::mutex lock;
    kav::layers::TexturePtr bkcolorful_texture;
    std::shared_ptr<kav::d3d::Surface> bkcolorful_Surface;

    // Makes both for the device (replacing any); false when either cannot be made.
    bool Create(kav::d3d::Device& device, int32_t W, int32_t H);
    void Release();
    kav::layers::TexturePtr texture();
};

// What the worker takes from the area and its first element.
struct ColorfulSettings {
    int32_t W = 0, H = 0;   // the area's inner size
    int32_t rotate = 0;     // the area's rotation code
    int32_t brushMode = 0;  // FGradientbrushmode
    int32_t effect = 0;     // FGradientEffection
    int32_t speed = 0;      // FGradientSpeed (index)
};

class threadcolorfulbk {
  public:
    // `index` is the screen's stop flag; the environment and the device must outlive the worker.
    threadcolorfulbk(const ControllerEnvironment& env, int32_t index, kav::layers::DevicePtr device,
                     std::shared_ptr<ColorfulTarget> target, const ColorfulSettings& settings);
    // Terminates and joins.
    ~threadcolorfulbk();
    threadcolorfulbk(const threadcolorfulbk&) = delete;
    threadcolorfulbk& operator=(const threadcolorfulbk&) = delete;

    void Start();
    // Terminates and waits (bounded).
    void Stop();

    // Written by the owner: no drawing while set.
    void set_pause(bool paused) { fpause = paused; }
    bool pause() const { return fpause.load(); }
    bool over() const { return f_over.load(); }
    // The effect drawn (after the random choice and the rotation mapping; 0 before the set-up).
    int32_t fradominEffection() const { return drawnEffect_.load(); }
    int32_t FGradientSpeed() const { return tickMs_; }
    int32_t framesDrawn() const { return frames_.load(); }
    // The largest difference, on the environment's clock, between the time from one drawn frame to the
    // next and the tick interval.
    int64_t maxTickDeviationMs() const { return maxDeviation_.load(); }

  private:
    void Execute(std::stop_token stop);
    void copytotexture(const QImage& frame);

    const ControllerEnvironment& env_;
    const int32_t f_index;
    const kav::layers::DevicePtr f_pd3d;
    const std::shared_ptr<ColorfulTarget> target_;
    const ColorfulSettings settings_;
    const int32_t tickMs_;

    // Worker thread only.
    std::optional<ColorfulAnimation> animation_;

    // Any thread.
    std::atomic<bool> fpause{false};
    std::atomic<bool> f_over{false};
    std::atomic<int32_t> drawnEffect_{0};
    std::atomic<int32_t> frames_{0};
    std::atomic<int64_t> maxDeviation_{0};

    TWorkerThread worker_;
};

// The effect a worker draws for the element's effect number: "Colorful Random" (1) picks 2..20 from
// `random`; then the rotation mapping.
int32_t ChooseColorfulEffect(int32_t effect, int32_t rotate, kav::foundation::RandomSource& random);

}  // namespace kav::controllers
