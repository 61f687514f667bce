#pragma once
// The Direct3D-like device that layers, controllers and renderers draw with. The interface is
// abstract so that a GPU back end can replace the software one without touching its users.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/d3d/effect.h"
#include "platform/d3d/presenter.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/texture.h"
#include "platform/d3d/types.h"
#include "platform/d3d/vertex_buffer.h"

namespace kav::d3d {

struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    Format backBufferFormat = Format::X8R8G8B8;
    // Receives presented frames; may be null (nothing is shown).
    std::shared_ptr<Presenter> presenter;
};

class SwapChain {
  public:
    virtual ~SwapChain() = default;
    // The back buffer (a render target); null while the device is lost.
    virtual std::shared_ptr<Surface> GetBackBuffer() = 0;
    virtual HResult Present() = 0;
    virtual const PresentParameters& parameters() const = 0;
};

class Device {
  public:
    virtual ~Device() = default;

    // Resources. Each answers kOk with `out` set, or an error with `out` null. Textures have one level.
    virtual HResult CreateTexture(int width, int height, uint32_t usage, Format format, Pool pool,
                                  std::shared_ptr<Texture>& out) = 0;
    virtual HResult CreateOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                                std::shared_ptr<Surface>& out) = 0;
    virtual HResult CreateVertexBuffer(size_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       std::shared_ptr<VertexBuffer>& out) = 0;
    virtual HResult CreateAdditionalSwapChain(const PresentParameters& params,
                                              std::shared_ptr<SwapChain>& out) = 0;
    // An effect of the device's effect library; kNotFound when it has none of that name.
    virtual HResult CreateEffect(std::string_view name, std::shared_ptr<Effect>& out) = 0;

    // The implicit swap chain.
    virtual std::shared_ptr<Surface> GetBackBuffer() = 0;
    virtual HResult Present() = 0;

    // States and bindings.
    virtual void SetRenderStates(const RenderStates& states) = 0;
    virtual RenderStates GetRenderStates() const = 0;
    virtual HResult SetRenderTarget(std::shared_ptr<Surface> target) = 0;
    virtual std::shared_ptr<Surface> GetRenderTarget() const = 0;
    virtual HResult SetTexture(std::shared_ptr<Texture> texture) = 0;  // stage 0
    virtual HResult SetStreamSource(std::shared_ptr<VertexBuffer> buffer, uint32_t offset,
                                    uint32_t stride) = 0;
    virtual HResult SetFVF(uint32_t fvf) = 0;

    // Drawing into the render target.
    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;
    virtual HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // Fills the rectangles (all of the target when empty) with one colour (0xAARRGGBB, straight).
    virtual HResult Clear(std::span<const Rect> rects, uint32_t color) = 0;
    virtual HResult ColorFill(Surface& surface, const Rect* rect, uint32_t color) = 0;
    // Copies and scales between surfaces, converting YV12 to RGB. Null rectangles mean the whole surface.
    virtual HResult StretchRect(Surface& source, const Rect* sourceRect, Surface& dest, const Rect* destRect,
                                TextureFilter filter) = 0;
    // Copies a render target into a system-memory surface of the same size.
    virtual HResult GetRenderTargetData(Surface& renderTarget, Surface& dest) = 0;

    // Device loss: kOk, kDeviceLost (cannot be reset yet) or kDeviceNotReset (Reset may now succeed).
    virtual HResult TestCooperativeLevel() const = 0;
    // Restores a lost device. Default-pool resources made before are unusable afterwards; render
    // states return to their defaults.
    virtual HResult Reset(const PresentParameters& params) = 0;
};

}  // namespace kav::d3d
