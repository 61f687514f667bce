/*
 * Forwards device calls to an inner device and steps in only at DrawPrimitive, where an armed flag
 * turns one call into an exception. FailNextDraw arms the flag, the next draw uses it up, and
 * Failures lets a test confirm that the throw really happened. Targets, textures and render states
 * live in the inner device, so both objects show the same state.
 */
#pragma once
// A device for the controller tests that does everything the software device under it does, except
// that a draw call can be made to throw, as a driver's may: the next DrawPrimitive after FailNextDraw
// raises instead of drawing, and the draws after it go through again.
#include <atomic>
#include <memory>
#include <stdexcept>

#include "platform/d3d/device.h"

namespace kav::controllers::testing {

// A virtual with a default body added to Device needs a forward here as well, or calls would run
// that default and not reach the inner device.
class FailingDrawDevice final : public kav::d3d::Device {
  public:
    // The inner device must not be null, since the forwards use it unchecked. Shared ownership
    // keeps it alive as long as this wrapper.
    explicit FailingDrawDevice(std::shared_ptr<kav::d3d::Device> inner) : inner_(std::move(inner)) {}

    // Arms a single failure. It is a flag and not a counter, so two calls before the next draw
    // still make only one draw throw.
    void FailNextDraw() { failNext_ = true; }
    // Draw calls that threw so far.
    int Failures() const { return failures_.load(); }

    using HResult = kav::d3d::HResult;
    HResult CreateTexture(int width, int height, uint32_t usage, kav::d3d::Format format, kav::d3d::Pool pool,
                          std::shared_ptr<kav::d3d::Texture>& out) override {
        // The inner device makes the resource, so it can be used through either object.
        return inner_->CreateTexture(width, height, usage, format, pool, out);
    }
    HResult CreateOffscreenPlainSurface(int width, int height, kav::d3d::Format format, kav::d3d::Pool pool,
                                        std::shared_ptr<kav::d3d::Surface>& out) override {
        return inner_->CreateOffscreenPlainSurface(width, height, format, pool, out);
    }
    HResult CreateVertexBuffer(size_t length, uint32_t usage, uint32_t fvf, kav::d3d::Pool pool,
                               std::shared_ptr<kav::d3d::VertexBuffer>& out) override {
        return inner_->CreateVertexBuffer(length, usage, fvf, pool, out);
    }
    HResult CreateAdditionalSwapChain(const kav::d3d::PresentParameters& params,
                                      std::shared_ptr<kav::d3d::SwapChain>& out) override {
        return inner_->CreateAdditionalSwapChain(params, out);
    }
    HResult CreateEffect(std::string_view name, std::shared_ptr<kav::d3d::Effect>& out) override {
        return inner_->CreateEffect(name, out);
    }
    std::shared_ptr<kav::d3d::Surface> GetBackBuffer() override { return inner_->GetBackBuffer(); }
    HResult Present() override { return inner_->Present(); }
    void SetRenderStates(const kav::d3d::RenderStates& states) override { inner_->SetRenderStates(states); }
    kav::d3d::RenderStates GetRenderStates() const override { return inner_->GetRenderStates(); }
    HResult SetRenderTarget(std::shared_ptr<kav::d3d::Surface> target) override {
        return inner_->SetRenderTarget(std::move(target));
    }
    std::shared_ptr<kav::d3d::Surface> GetRenderTarget() const override { return inner_->GetRenderTarget(); }
    HResult SetTexture(std::shared_ptr<kav::d3d::Texture> texture) override {
        return inner_->SetTexture(std::move(texture));
    }
    HResult SetStreamSource(std::shared_ptr<kav::d3d::VertexBuffer> buffer, uint32_t offset,
                            uint32_t stride) override {
        return inner_->SetStreamSource(std::move(buffer), offset, stride);
    }
    HResult SetFVF(uint32_t fvf) override { return inner_->SetFVF(fvf); }
    HResult BeginScene() override { return inner_->BeginScene(); }
    HResult EndScene() override { return inner_->EndScene(); }
    HResult DrawPrimitive(kav::d3d::PrimitiveType type, uint32_t startVertex,
                          uint32_t primitiveCount) override {
        // The exchange reads and clears the flag in one step, so of two draws racing on different
        // threads only one throws. After one FailNextDraw, the first draw raises failures_ from 0
        // to 1 and throws, and the second reaches the inner device.
        if (failNext_.exchange(false)) {
            ++failures_;
            // The failure arrives as an exception and not as an HResult, and the inner device
            // never sees the call. A scene begun before it is still open there, so the code under
            // test has to end it while unwinding.
            throw std::runtime_error("the draw call failed");
        }
        return inner_->DrawPrimitive(type, startVertex, primitiveCount);
    }
    HResult Clear(std::span<const kav::d3d::Rect> rects, uint32_t color) override {
        // Clear, ColorFill and StretchRect ignore the flag, so a failure armed before them waits
        // for the next DrawPrimitive.
        return inner_->Clear(rects, color);
    }
    HResult ColorFill(kav::d3d::Surface& surface, const kav::d3d::Rect* rect, uint32_t color) override {
        return inner_->ColorFill(surface, rect, color);
    }
    HResult StretchRect(kav::d3d::Surface& source, const kav::d3d::Rect* sourceRect, kav::d3d::Surface& dest,
                        const kav::d3d::Rect* destRect, kav::d3d::TextureFilter filter) override {
        return inner_->StretchRect(source, sourceRect, dest, destRect, filter);
    }
    HResult GetRenderTargetData(kav::d3d::Surface& renderTarget, kav::d3d::Surface& dest) override {
        return inner_->GetRenderTargetData(renderTarget, dest);
    }
    HResult TestCooperativeLevel() const override { return inner_->TestCooperativeLevel(); }
    // A reset leaves an armed failure in place.
    HResult Reset(const kav::d3d::PresentParameters& params) override { return inner_->Reset(params); }

  private:
    std::shared_ptr<kav::d3d::Device> inner_;
    // Atomic, as is the count below, so a test can arm and check from its own thread while another
    // one draws.
    std::atomic<bool> failNext_{false};
    std::atomic<int> failures_{0};
};

}  // namespace kav::controllers::testing
