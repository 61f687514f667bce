#pragma once
// The software device: draws pre-transformed triangles into premultiplied ARGB32 surfaces on the
// CPU. Its effects come from an effect library of C++ pixel programs. Tests can raise device loss.
#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d/band_pool.h"
#include "platform/d3d/device.h"
#include "platform/d3d/draw_batch.h"
#include "platform/d3d/effect_library.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

class SoftwareEffect;

// How DrawPrimitive fills pixels.
enum class PixelPaths {
    Vector,    // the vector paths wherever a draw allows one
    Programs,  // the same, except that every effect runs its pixel program over every pixel (compiled
               // into its row loop): the generic path that the effects' own rows are measured against
    Scalar,    // every pixel through the scalar per-pixel stage, the reference of all vector paths
};

class SoftwareDevice final : public Device,
                             public PendingDraws,
                             public std::enable_shared_from_this<SoftwareDevice> {
  public:
    // A device whose implicit swap chain has the given back buffer. Null for an empty back buffer.
    static std::shared_ptr<SoftwareDevice> Create(const PresentParameters& params,
                                                  const EffectLibrary& effects = EffectLibrary::Builtin());

    HResult CreateTexture(int width, int height, uint32_t usage, Format format, Pool pool,
                          std::shared_ptr<Texture>& out) override;
    HResult CreateOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                        std::shared_ptr<Surface>& out) override;
    HResult CreateVertexBuffer(size_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::shared_ptr<VertexBuffer>& out) override;
    HResult CreateAdditionalSwapChain(const PresentParameters& params,
                                      std::shared_ptr<SwapChain>& out) override;
    HResult CreateEffect(std::string_view name, std::shared_ptr<Effect>& out) override;

    std::shared_ptr<Surface> GetBackBuffer() override;
    HResult Present() override;

    void SetRenderStates(const RenderStates& states) override;
    RenderStates GetRenderStates() const override;
    HResult SetRenderTarget(std::shared_ptr<Surface> target) override;
    std::shared_ptr<Surface> GetRenderTarget() const override;
    HResult SetTexture(std::shared_ptr<Texture> texture) override;
    HResult SetStreamSource(std::shared_ptr<VertexBuffer> buffer, uint32_t offset, uint32_t stride) override;
    HResult SetFVF(uint32_t fvf) override;

    HResult BeginScene() override;
    HResult EndScene() override;
    HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    HResult Clear(std::span<const Rect> rects, uint32_t color) override;
    HResult ColorFill(Surface& surface, const Rect* rect, uint32_t color) override;
    HResult StretchRect(Surface& source, const Rect* sourceRect, Surface& dest, const Rect* destRect,
                        TextureFilter filter) override;
    HResult GetRenderTargetData(Surface& renderTarget, Surface& dest) override;

    HResult TestCooperativeLevel() const override;
    HResult Reset(const PresentParameters& params) override;

    // Test hooks: the device becomes lost (kDeviceLost); `resettable` makes it answer kDeviceNotReset
    // at once, as when the screen is back; MakeResettable does that later.
    void RaiseDeviceLost(bool resettable = true);
    void MakeResettable();
    // Number of triangles drawn since creation (covered or not).
    uint64_t TrianglesDrawn() const;
    // What the band threads of the current thread count have drawn (nothing before their first run).
    BandPool::Counts BandsDrawn() const;
    // Pixels of effect draws that the effects' pixel programs shaded since creation, where no row form
    // of the effect took them (counted as each band is drawn).
    uint64_t ProgramPixelsDrawn() const;

    // Threads that draw the bands of one large draw call, the calling one included; 1 draws on the
    // calling thread alone. At most four by default.
    void SetDrawThreads(int threads);
    int DrawThreads() const;
    void SetPixelPaths(PixelPaths paths);

    // Used by effects: the pixel program that replaces the fixed texture stage while a pass runs.
    void SetActiveEffect(const SoftwareEffect* effect);
    // True when a default-pool object of this generation is still usable.
    bool IsCurrent(Pool pool, uint64_t generation) const;

    // Draws what the scene's draws left waiting (a surface they use being locked on the scene's thread).
    void DrawPending() override;

    explicit SoftwareDevice(const EffectLibrary& effects);

  private:
    enum class State { Ok, Lost, NotReset };
    class Chain;

    bool UsableLocked(Pool pool, uint64_t generation) const;
    // The band threads, made at their first use; null for one drawing thread.
    std::shared_ptr<BandPool> BandsLocked();
    HResult MakeSwapChainLocked(const PresentParameters& params, std::shared_ptr<Chain>& out);
    // Writes every fill still deferred; mutex_ not held.
    void WriteDeferredFills();
    // Draws the batched draws; mutex_ not held. The second draws them only when one of them writes or
    // reads one of `surfaces`.
    void DrawBatched();
    void DrawBatchedFor(std::initializer_list<const Surface*> surfaces);
    // Adds a draw to the batch and marks its surfaces; mutex_ held.
    void BatchLocked(std::unique_ptr<PrimitiveDraw> draw);
    // Fills `rect` of a locked surface, in bands when it is large.
    void FillLocked(Surface& surface, const Rect& rect, uint32_t pixel,
                    const std::shared_ptr<BandPool>& bands);

    const EffectLibrary& effects_;
    mutable std::recursive_mutex mutex_;
    State state_ = State::Ok;
    uint64_t generation_ = 1;
    RenderStates states_;
    std::shared_ptr<Chain> implicitChain_;
    std::shared_ptr<Surface> renderTarget_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<VertexBuffer> stream_;
    uint32_t streamOffset_ = 0;
    uint32_t streamStride_ = 0;
    uint32_t fvf_ = 0;
    const SoftwareEffect* activeEffect_ = nullptr;
    bool inScene_ = false;
    uint64_t triangles_ = 0;
    // Added to by the draws' bands on any thread.
    const std::shared_ptr<std::atomic<uint64_t>> programPixels_ = std::make_shared<std::atomic<uint64_t>>(0);
    // Guarded by mutex_, like the state above.
    int drawThreads_;
    PixelPaths pixelPaths_ = PixelPaths::Vector;
    std::shared_ptr<BandPool> bandPool_;  // made at the first draw that wants it
    // Guarded by mutex_: the thread drawing the current scene, whose clears are deferred to the next
    // draw into the same target (so that the band threads fill and draw each band while its rows are
    // in the cache), and the back buffers that may hold such a fill, written at the latest when the
    // scene ends or a frame is presented (other surfaces keep theirs until they are next used).
    std::thread::id sceneThread_;
    std::vector<std::shared_ptr<Surface>> deferredFills_;
    // Guarded by mutex_: the scene's draws on its own thread that wait to be drawn together (at the
    // scene's end or present at the latest, or when something else uses their surfaces).
    DrawBatch batch_;
    // Held while a batch is drawn, before mutex_: batches are drawn one after another, in the order
    // they were recorded.
    std::mutex batchDrawMutex_;
};

}  // namespace kav::d3d
