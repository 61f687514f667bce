/*
 * Runs the background's worker loop, which draws animation frames and copies them into a texture
 * shared with the owner. On its first unpaused tick the loop picks the effect and builds the
 * animation; each later tick draws a frame, copies it and steps on. Pixels go first into a
 * lockable staging surface and from there by StretchRect into the render-target texture. The
 * target's lock guards both resources, so the owner can create or release them while the worker
 * runs.
 */
#include "player/controllers/colorbg/threadcolorfulbk.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/d3d/device.h"

namespace kav::controllers {

// Leaves either both resources or neither: the old pair is dropped first, and a failure of either
// creation resets both. A false return therefore means an empty target, which copytotexture skips.
bool ColorfulTarget::Create(kav::d3d::Device& device, int32_t W, int32_t H) {
    std::lock_guard guard(lock);
    bkcolorful_texture.reset();
    bkcolorful_Surface.reset();
    if (W <= 0 || H <= 0) return false;
    if (kav::d3d::Failed(device.CreateTexture(W, H, kav::d3d::kUsageRenderTarget, kav::d3d::Format::X8R8G8B8,
                                              kav::d3d::Pool::Default, bkcolorful_texture)) ||
        kav::d3d::Failed(device.CreateOffscreenPlainSurface(W, H, kav::d3d::Format::A8R8G8B8,
                                                            kav::d3d::Pool::Default, bkcolorful_Surface))) {
        bkcolorful_texture.reset();
        bkcolorful_Surface.reset();
        return false;
    }
    return true;
}

void ColorfulTarget::Release() {
    std::lock_guard guard(lock);
    bkcolorful_texture.reset();
    bkcolorful_Surface.reset();
}

kav::layers::TexturePtr ColorfulTarget::texture() {
    std::lock_guard guard(lock);
    return bkcolorful_texture;
}

int32_t ChooseColorfulEffect(int32_t effect, int32_t rotate, kav::foundation::RandomSource& random) {
    // RandomRange excludes its upper bound, so effect 1 becomes a number from 2 to 20. The
    // rotation mapping comes afterwards and applies to drawn and fixed effects alike.
    if (effect == 1) effect = random.RandomRange(2, 21);
    return MapColorfulEffect(effect, rotate);
}

threadcolorfulbk::threadcolorfulbk(const ControllerEnvironment& env, int32_t index,
                                   kav::layers::DevicePtr device, std::shared_ptr<ColorfulTarget> target,
                                   const ColorfulSettings& settings)
    : env_(env),
      f_index(index),
      f_pd3d(std::move(device)),
      target_(std::move(target)),
      settings_(settings),
      tickMs_(ColorfulTickMs(settings.speed)) {}

threadcolorfulbk::~threadcolorfulbk() {
    worker_.Terminate();
}

void threadcolorfulbk::Start() {
    worker_.Start([this](std::stop_token stop) { Execute(stop); });
}

void threadcolorfulbk::Stop() {
    worker_.TerminateAndWait(env_);
}

void threadcolorfulbk::Execute(std::stop_token stop) {
    kav::win::Clock& clock = env_.Clock();
    clock.SleepFor(std::chrono::milliseconds(0), stop);
    bool fchange_effect = true;
    std::optional<std::chrono::steady_clock::time_point> lastFrame;
    while (!stop.stop_requested()) {
        if (!f_over) {
            // f_over is never cleared in this loop: once the flag is seen, the thread only sleeps
            // until stop is requested.
            if (env_.StopFlagSet(f_index)) {
                f_over = true;
            } else if (!fpause) {
                // Runs before the first use of animation_, which is empty until this emplace.
                if (fchange_effect) {
                    fchange_effect = false;
                    kav::foundation::ReseededRandomSource fallback;
                    kav::foundation::RandomSource& random = env_.random ? *env_.random : fallback;
                    const int32_t mapped = ChooseColorfulEffect(settings_.effect, settings_.rotate, random);
                    animation_.emplace(mapped, settings_.brushMode, settings_.W, settings_.H);
                    drawnEffect_ = mapped;
                }
                // Effect 0 draws nothing and counts no frame, but the loop keeps ticking.
                if (animation_->effect() != 0) {
                    copytotexture(animation_->Draw());
                    const auto now = clock.Steady();
                    if (lastFrame) {
                        const int64_t interval =
                            std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastFrame).count();
                        // With a 24 ms tick, frames 26 ms apart give a deviation of 2.
                        const int64_t deviation = std::abs(interval - tickMs_);
                        if (deviation > maxDeviation_) maxDeviation_ = deviation;
                    }
                    lastFrame = now;
                    ++frames_;
                }
                animation_->Step();
            }
        }
        // False means stop was requested during the sleep.
        if (!clock.SleepFor(std::chrono::milliseconds(tickMs_), stop)) break;
    }
}

void threadcolorfulbk::copytotexture(const QImage& frame) {
    if (!f_pd3d) return;
    // Held for the whole copy, so that the owner's release on device loss waits for it.
    std::lock_guard guard(target_->lock);
    if (!target_->bkcolorful_texture || !target_->bkcolorful_Surface) return;
    kav::d3d::Surface& surface = *target_->bkcolorful_Surface;
    {
        // This scope unlocks the surface before StretchRect, which cannot read a locked one.
        auto locked = surface.Lock();
        if (!locked) return;
        const int rows = std::min(frame.height(), surface.height());
        // Four bytes per pixel: a 40-pixel row copies 160. Rows are copied singly because the two
        // pitches may differ.
        const size_t bytes = static_cast<size_t>(std::min(frame.width(), surface.width())) * 4;
        for (int y = 0; y < rows; ++y)
            std::memcpy(locked.Row(y), frame.constScanLine(y), bytes);
    }
    const kav::d3d::Rect dest{0, 0, settings_.W, settings_.H};
    f_pd3d->StretchRect(surface, nullptr, target_->bkcolorful_texture->surface(), &dest,
                        kav::d3d::TextureFilter::None);
}

}  // namespace kav::controllers
