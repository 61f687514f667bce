#pragma once
// RenderDevice: a renderer's device with its swap chain on the play window, the off-screen target the
// frame is drawn into, and the full-screen quads that put a frame on the play window (turned, plain,
// and the null-program picture's).
#include <functional>
#include <memory>

#include "platform/d3d/device.h"
#include "player/render/renderer/final_quad.h"
#include "player/render/renderer/screen_geometry.h"

namespace kav::render {

class RenderDevice {
  public:
    using Factory = std::function<std::shared_ptr<kav::d3d::Device>(const kav::d3d::PresentParameters&)>;

    explicit RenderDevice(const ScreenGeometry& geometry) : geometry_(geometry) {}

    // --- play-window thread
    // Makes the device (the software device when `factory` is null), the swap chain that presents to
    // `presenter`, the render targets and the final quads, at the screen's size. kFail when the device
    // or its swap chain cannot be made.
    kav::d3d::HResult Create(const Factory& factory, std::shared_ptr<kav::d3d::Presenter> presenter);
    // Releases everything and the device.
    void Free();

    // --- play-window thread, or any thread holding the frame lock
    // Releases what the device made (render targets, final and null-program quads, swap chain).
    void ReleaseObjects();
    // Makes them again after a reset: the swap chain, render states, render targets, final quads, and
    // the null-program quad when there was one before the loss.
    void RestoreObjects();
    // Resets the device with the present parameters.
    kav::d3d::HResult Reset();
    // The back buffer's size for the next reset.
    void SetBackBufferSize(int width, int height);
    // Remakes the turned quad after the screen's turn changed.
    void Rotate();
    // The quad of the null-program picture over the whole screen.
    void MakeNullProQuad();

    // Clears the current target (unless `clearCurrent` is false: the final quad will cover it), begins
    // the scene and switches to the off-screen target (cleared).
    void BeginOffscreen(bool clearCurrent = true);
    // True when the final quad (turned or plain) covers the whole play window.
    bool FinalCovers(bool turned) const;
    // Switches back to the target that was current at BeginOffscreen.
    void EndOffscreen();
    // Makes `texture` as a render target of the screen's size (A8R8G8B8).
    void MakeScreenTexture(std::shared_ptr<kav::d3d::Texture>& texture);
    // Copies the off-screen target into `texture`, made at the screen's size when missing.
    void CopyOffscreenTo(std::shared_ptr<kav::d3d::Texture>& texture);
    // Keeps the frame of the off-screen target in `texture` without copying it: `texture` (made like
    // the off-screen target when missing) and the off-screen target change places, so the next frame
    // is drawn into the texture of the frame before. A texture unlike the off-screen target gets a copy.
    void KeepOffscreenIn(std::shared_ptr<kav::d3d::Texture>& texture);
    // Draws `texture` over the play window with the turned quad when `turned`, else the plain one.
    kav::d3d::HResult DrawFinal(bool turned, const std::shared_ptr<kav::d3d::Texture>& texture);
    // Where DrawFinal would copy `texture` texel for texel over the whole back buffer (an opaque
    // texture of the back buffer's size and format, the quad on its corners): hands the texture's
    // pixels to the back buffer instead, and the back buffer's former pixels, of no meaning, to the
    // texture. False, with nothing changed, where DrawFinal must draw.
    bool GiveFinal(bool turned, const std::shared_ptr<kav::d3d::Texture>& texture);
    kav::d3d::HResult DrawNullPro(const std::shared_ptr<kav::d3d::Texture>& texture);
    // The threads the device draws with at most, no more than the processors the process may run on
    // (1 for a device that draws on the caller alone), and how many of them draw the next draws.
    int MostDrawThreads() const { return mostDrawThreads_; }
    void SetDrawThreads(int threads);

    const std::shared_ptr<kav::d3d::Device>& device() const { return device_; }
    const std::shared_ptr<kav::d3d::SwapChain>& swapChain() const { return swapChain_; }
    const std::shared_ptr<kav::d3d::Surface>& backBuffer() const { return backBuffer_; }
    const std::shared_ptr<kav::d3d::Texture>& offscreenTexture() const { return renderTex_; }
    const point_real& finalShowpoint() const { return finalShowpoint_; }
    std::shared_ptr<kav::d3d::VertexBuffer> finalImage() const { return finalImage_; }
    std::shared_ptr<kav::d3d::VertexBuffer> finalNormalImage() const { return finalNormalImage_; }

  private:
    kav::d3d::HResult MakeRenderTargets();
    kav::d3d::HResult MakeFinalQuads();

    const ScreenGeometry& geometry_;
    // Play-window thread, or the frame lock's holder.
    std::shared_ptr<kav::d3d::Device> device_;
    kav::d3d::PresentParameters presentParams_;
    std::shared_ptr<kav::d3d::SwapChain> swapChain_;
    std::shared_ptr<kav::d3d::Surface> backBuffer_;
    std::shared_ptr<kav::d3d::Texture> renderTex_;
    std::shared_ptr<kav::d3d::Surface> renderSur_;
    std::shared_ptr<kav::d3d::Texture> backupTex_;
    std::shared_ptr<kav::d3d::Surface> backupSur_;
    std::shared_ptr<kav::d3d::VertexBuffer> finalImage_;
    std::shared_ptr<kav::d3d::VertexBuffer> finalNormalImage_;
    std::shared_ptr<kav::d3d::VertexBuffer> nullproImage_;
    bool nullproBeforeLoss_ = false;
    point_real finalShowpoint_{};
    // Set by Create.
    int mostDrawThreads_ = 1;
};

}  // namespace kav::render
