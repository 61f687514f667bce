/*
 * Owns the drawing device of a renderer and carries each frame from the off-screen target to the
 * back buffer. Between BeginOffscreen and EndOffscreen the frame is drawn into renderTex_; it can
 * then be copied or swapped into a caller's texture, and DrawFinal or GiveFinal puts such a
 * texture on the window. Create must succeed before the frame calls, which use the device
 * unchecked. Around a device reset the order is ReleaseObjects, Reset, RestoreObjects, and the
 * size used for targets and quads is read from the shared geometry each time they are made.
 */
#include "player/render/renderer/render_device.h"

#include <sched.h>

#include <algorithm>
#include <mutex>

#include "platform/d3d/software_device.h"
#include "player/layers/core/quad.h"

namespace kav::render {

using namespace kav::d3d;

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The processors this process may run on (0 when they cannot be told).
int ProcessorsAtHand() {
    // The affinity mask counts the processors given to this process, which may be fewer than the
    // machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace

HResult RenderDevice::Create(const Factory& factory, std::shared_ptr<Presenter> presenter) {
    // A second call keeps the existing device and ignores both arguments.
    if (device_) return kOk;
    presentParams_ =
        PresentParameters{geometry_.width, geometry_.height, Format::X8R8G8B8, std::move(presenter)};
    PresentParameters implicit = presentParams_;
    // The device's own chain gets no presenter; the frames reach the window through the additional
    // chain made below.
    implicit.presenter = nullptr;
    device_ = factory ? factory(implicit) : SoftwareDevice::Create(implicit);
    if (!device_) return kFail;
    if (Failed(device_->CreateAdditionalSwapChain(presentParams_, swapChain_)) || !swapChain_) {
        // The device is dropped as well, or the next Create would take the half-made state for a
        // finished one and return kOk.
        device_.reset();
        return kFail;
    }
    backBuffer_ = swapChain_->GetBackBuffer();
    device_->SetRenderStates(RenderStates::Player());
    const auto* software = dynamic_cast<const SoftwareDevice*>(device_.get());
    // More drawing threads than processors would only wait for each other.
    const int processors = ProcessorsAtHand();
    // A software device with 16 threads on 4 processors gives 4; with an unknown count (0) it
    // stays at 16.
    mostDrawThreads_ = software == nullptr ? 1
                       : processors > 0    ? std::min(software->DrawThreads(), processors)
                                           : software->DrawThreads();
    // These results are not passed on: without an off-screen target the drawing stays on the
    // current target, and without a quad DrawFinal returns kInvalidCall.
    MakeRenderTargets();
    MakeFinalQuads();
    return kOk;
}

void RenderDevice::Free() {
    ReleaseObjects();
    device_.reset();
}

void RenderDevice::ReleaseObjects() {
    // The flag is only raised here, so a second release before the restore does not forget the
    // quad.
    if (nullproImage_) nullproBeforeLoss_ = true;
    backupTex_.reset();
    backupSur_.reset();
    renderTex_.reset();
    renderSur_.reset();
    finalImage_.reset();
    finalNormalImage_.reset();
    nullproImage_.reset();
    backBuffer_.reset();
    swapChain_.reset();
}

void RenderDevice::RestoreObjects() {
    Device& d = *device_;
    // If the chain cannot be made, backBuffer_ stays as ReleaseObjects left it, null, and
    // GiveFinal then returns false.
    if (Succeeded(d.CreateAdditionalSwapChain(presentParams_, swapChain_)) && swapChain_) {
        backBuffer_ = swapChain_->GetBackBuffer();
    }
    d.SetRenderStates(RenderStates::Player());
    MakeRenderTargets();
    MakeFinalQuads();
    // The null-program quad is made again only when there was one.
    if (nullproBeforeLoss_) {
        MakeNullProQuad();
        nullproBeforeLoss_ = false;
    }
}

HResult RenderDevice::Reset() {
    return device_ ? device_->Reset(presentParams_) : kFail;
}

void RenderDevice::SetBackBufferSize(int width, int height) {
    // Only the stored parameters change; the device sees them at the next Reset.
    presentParams_.backBufferWidth = width;
    presentParams_.backBufferHeight = height;
}

HResult RenderDevice::MakeRenderTargets() {
    Device& d = *device_;
    const int width = geometry_.width;
    const int height = geometry_.height;
    if (Failed(d.CreateTexture(width, height, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                               backupTex_))) {
        backupTex_.reset();
    }
    backupSur_ = backupTex_ ? backupTex_->GetSurfaceLevel() : nullptr;
    if (Failed(d.CreateTexture(width, height, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                               renderTex_))) {
        renderTex_.reset();
    }
    renderSur_ = renderTex_ ? renderTex_->GetSurfaceLevel() : nullptr;
    // Only the off-screen texture decides the result; a missing backup texture is tolerated.
    return renderTex_ ? kOk : kFail;
}

HResult RenderDevice::MakeFinalQuads() {
    finalShowpoint_ = calcrotatepoints(geometry_.rotate, 0, 0, geometry_.width, geometry_.height);
    const FinalVertices v = makefinalvertices(finalShowpoint_, geometry_.width, 255, geometry_.height);
    finalImage_.reset();
    finalNormalImage_.reset();
    finalImage_ = kav::layers::CreateQuadBuffer(*device_, v.rotated);
    if (!finalImage_) return kFail;
    finalNormalImage_ = kav::layers::CreateQuadBuffer(*device_, v.normal);
    return finalNormalImage_ ? kOk : kFail;
}

void RenderDevice::Rotate() {
    if (!device_) return;
    finalShowpoint_ = calcrotatepoints(geometry_.rotate, 0, 0, geometry_.width, geometry_.height);
    const FinalVertices v = makefinalvertices(finalShowpoint_, geometry_.width, 255, geometry_.height);
    finalImage_.reset();
    finalImage_ = kav::layers::CreateQuadBuffer(*device_, v.rotated);
}

void RenderDevice::MakeNullProQuad() {
    nullproImage_.reset();
    if (!device_) return;
    const int width = geometry_.width;
    const int height = geometry_.height;
    // The turn is passed as 0, so this quad ignores the screen's rotation.
    const FinalVertices v = makefinalvertices(calcrotatepoints(0, 0, 0, width, height), width, 255, height);
    nullproImage_ = kav::layers::CreateQuadBuffer(*device_, v.normal);
}

void RenderDevice::BeginOffscreen(bool clearCurrent) {
    Device& d = *device_;
    if (clearCurrent) d.Clear({}, kOpaqueBlack);
    d.BeginScene();
    // The current target is remembered before the switch, as EndOffscreen returns to it. This
    // replaces the surface that MakeRenderTargets put in backupSur_.
    backupSur_ = d.GetRenderTarget();
    if (renderSur_) {
        d.SetRenderTarget(renderSur_);
        d.Clear({}, kOpaqueBlack);
    }
}

bool RenderDevice::FinalCovers(bool turned) const {
    // The plain quad, and the turned one at no turn, lie exactly on the window's corners.
    return !turned || geometry_.rotate % 360 == 0;
}

void RenderDevice::EndOffscreen() {
    device_->SetRenderTarget(backupSur_);
    renderSur_ = renderTex_ ? renderTex_->GetSurfaceLevel() : nullptr;
}

void RenderDevice::MakeScreenTexture(std::shared_ptr<Texture>& texture) {
    device_->CreateTexture(geometry_.width, geometry_.height, kUsageRenderTarget, Format::A8R8G8B8,
                           Pool::Default, texture);
}

void RenderDevice::CopyOffscreenTo(std::shared_ptr<Texture>& texture) {
    if (!texture) MakeScreenTexture(texture);
    if (texture && renderSur_) {
        device_->StretchRect(*renderSur_, nullptr, texture->surface(), nullptr, TextureFilter::Linear);
    }
}

void RenderDevice::KeepOffscreenIn(std::shared_ptr<Texture>& texture) {
    if (!renderTex_) return;
    if (!texture) {
        // The format is X8R8G8B8 like the off-screen target's, so that the textures can change
        // places. One from MakeScreenTexture is A8R8G8B8 and would be copied each time.
        device_->CreateTexture(geometry_.width, geometry_.height, kUsageRenderTarget, Format::X8R8G8B8,
                               Pool::Default, texture);
    }
    if (!texture) return;
    const Surface& kept = texture->surface();
    const Surface& offscreen = renderTex_->surface();
    const bool alike = kept.width() == offscreen.width() && kept.height() == offscreen.height() &&
                       kept.format() == offscreen.format() && kept.usage() == offscreen.usage() &&
                       kept.pool() == offscreen.pool() && kept.generation() == offscreen.generation();
    if (!alike) {
        CopyOffscreenTo(texture);
        return;
    }
    std::swap(texture, renderTex_);
    // The surface must follow the swap, or the next frame would be drawn over the picture just
    // kept.
    renderSur_ = renderTex_->GetSurfaceLevel();
}

HResult RenderDevice::DrawFinal(bool turned, const std::shared_ptr<Texture>& texture) {
    if (!texture) return kPointer;
    const auto& quad = turned ? finalImage_ : finalNormalImage_;
    if (!quad) return kInvalidCall;
    return kav::layers::DrawTexturedQuad(*device_, quad, texture);
}

bool RenderDevice::GiveFinal(bool turned, const std::shared_ptr<Texture>& texture) {
    // The cheap refusals come before any lock is taken; the caller is then expected to use
    // DrawFinal.
    if (!texture || !backBuffer_ || !FinalCovers(turned)) return false;
    Surface& target = *backBuffer_;
    Surface& picture = texture->surface();
    // Only an opaque back buffer of the window's size takes the place of the copy (the trade itself
    // refuses a picture unlike it); one surface would be locked twice.
    if (&picture == &target || target.format() != Format::X8R8G8B8 || target.width() != geometry_.width ||
        target.height() != geometry_.height) {
        return false;
    }
    // Both mutexes are taken together, which avoids a deadlock with a thread that locks the same
    // pair in the other order.
    std::scoped_lock lock(target.mutex(), picture.mutex());
    return target.ExchangeBytesWith(picture);
}

void RenderDevice::SetDrawThreads(int threads) {
    // Other kinds of device ignore the call.
    if (auto* software = dynamic_cast<SoftwareDevice*>(device_.get())) software->SetDrawThreads(threads);
}

HResult RenderDevice::DrawNullPro(const std::shared_ptr<Texture>& texture) {
    if (!texture) return kPointer;
    if (!nullproImage_) return kInvalidCall;
    return kav::layers::DrawTexturedQuad(*device_, nullproImage_, texture);
}

}  // namespace kav::render
