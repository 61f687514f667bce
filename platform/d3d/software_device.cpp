/*
 * Runs a Direct3D-style device on the CPU: it checks calls, keeps the bound state, and draws,
 * fills, copies and presents surfaces in memory. DrawPrimitive copies the bound state into a draw;
 * draws made on the scene's thread gather in `batch_`, and clears of one rectangle wait on their
 * surface, until EndScene, Present or a call that needs those pixels. `mutex_` guards the shared
 * state and, outside Present, is released before pixels are touched; DrawBatched takes
 * `batchDrawMutex_` before it. Default-pool resources carry the generation they were made in, so a
 * Reset, which raises it, makes the older ones unusable.
 */
#include "platform/d3d/software_device.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/d3d/band_pool.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/primitive_draw.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/software_effect.h"
#include "platform/d3d/stretch.h"

namespace kav::d3d {

// A back buffer and the presenter that shows it. It holds a plain reference to the device, so the
// device has to outlive it. Reset makes a new implicit chain and leaves other chains alone: their
// back buffers keep the old generation, so GetBackBuffer gives null and Present gives
// kInvalidCall.
class SoftwareDevice::Chain final : public SwapChain {
  public:
    Chain(SoftwareDevice& device, PresentParameters params) : device_(device), params_(std::move(params)) {}

    // Null while the device is lost or after a Reset has passed this chain by. Create and Reset
    // call this with `mutex_` already held, so that mutex has to be one its owner can lock again.
    std::shared_ptr<Surface> GetBackBuffer() override {
        std::lock_guard lock(device_.mutex_);
        if (backBuffer_ && !device_.UsableLocked(Pool::Default, backBuffer_->generation())) return nullptr;
        return backBuffer_;
    }

    HResult Present() override {
        // Both calls come before the lock below: DrawBatched takes `batchDrawMutex_` first and
        // `mutex_` second, and calling it with `mutex_` held would turn that order round against
        // another thread.
        device_.DrawBatched();
        device_.WriteDeferredFills();
        std::lock_guard lock(device_.mutex_);
        if (device_.state_ != State::Ok) return kDeviceLost;
        if (!backBuffer_ || !device_.UsableLocked(Pool::Default, backBuffer_->generation()))
            return kInvalidCall;
        // Without a presenter the waiting draws and fills are still carried out and the call
        // succeeds. With one, it runs under the device's lock and the surface's, so device calls
        // that need `mutex_` on other threads wait until it returns.
        if (params_.presenter) {
            std::lock_guard surfaceLock(backBuffer_->mutex());
            backBuffer_->WriteDeferredFill();
            // The callback below refers to this local, so the presenter may use it only until
            // PresentDiscarding returns.
            const std::shared_ptr<BandPool> pool = device_.BandsLocked();
            // Nothing reads the back buffer after a present before drawing it anew: the presenter may
            // take its pixels.
            params_.presenter->PresentDiscarding(*backBuffer_,
                                                 [&pool](int count, const std::function<void(int)>& work) {
                                                     if (pool) {
                                                         pool->Run(count, work);
                                                     } else {
                                                         // With one drawing thread there is no pool: the
                                                         // bands run in order on the presenting thread.
                                                         for (int band = 0; band < count; ++band)
                                                             work(band);
                                                     }
                                                 });
        }
        return kOk;
    }

    const PresentParameters& parameters() const override { return params_; }

    // Makes a new surface rather than clearing the old one, so a caller still holding the former
    // back buffer keeps valid memory, marked with its old generation.
    void Rebuild(uint64_t generation) {
        backBuffer_ = std::make_shared<Surface>(params_.backBufferWidth, params_.backBufferHeight,
                                                params_.backBufferFormat, Pool::Default, kUsageRenderTarget,
                                                generation);
        // Clear looks at this mark to decide whether a waiting fill has to be written by the end
        // of the scene.
        backBuffer_->MarkBackBuffer();
    }

  private:
    SoftwareDevice& device_;
    PresentParameters params_;
    std::shared_ptr<Surface> backBuffer_;
};

namespace {

bool ValidArgbFormat(Format f) {
    return f == Format::A8R8G8B8 || f == Format::X8R8G8B8;
}

// Bytes of one vertex: 16 for the position, 4 for the colour, 8 for the texture coordinates, so 28
// with all three. Other format bits add nothing, and a format without a position but with other
// fields is kept out by SetFVF.
size_t StrideOf(uint32_t fvf) {
    size_t stride = 0;
    if (fvf & kFvfXyzRhw) stride += 16;
    if (fvf & kFvfDiffuse) stride += 4;
    if (fvf & kFvfTex1) stride += 8;
    return stride;
}

// Reads the fields in the order StrideOf counts them. They are copied bytewise because a vertex
// may start at any offset in the buffer. Fields the format lacks stay as RasterVertex sets them
// up.
RasterVertex DecodeVertex(const std::byte* p, uint32_t fvf) {
    RasterVertex v;
    std::memcpy(&v.x, p, 4);
    std::memcpy(&v.y, p + 4, 4);
    std::memcpy(&v.z, p + 8, 4);
    std::memcpy(&v.rhw, p + 12, 4);
    // The texture coordinates start at byte 20 after a colour, at byte 16 without one.
    size_t at = 16;
    if (fvf & kFvfDiffuse) {
        std::memcpy(&v.diffuse, p + at, 4);
        at += 4;
    }
    if (fvf & kFvfTex1) {
        std::memcpy(&v.u, p + at, 4);
        std::memcpy(&v.v, p + at + 4, 4);
    }
    return v;
}

// Fills of at least this many pixels are drawn in bands; smaller ones are not worth waking threads
// (a 480 x 270 fill is written in less time than the threads take to wake up).
constexpr int64_t kBandedCopyPixels = 512 * 512;

// Bands of a large fill per drawing thread.
constexpr int kBandsPerThread = 4;

// `color` as a surface of `format` stores it.
uint32_t StoredPixel(Format format, uint32_t color) {
    // The alpha byte of X8R8G8B8 is stored full whatever the caller passes: 0x80FF0000 becomes
    // 0xFFFF0000. A8R8G8B8 pixels are stored with colour multiplied by alpha.
    return format == Format::X8R8G8B8 ? color | 0xFF000000u : PremultiplyArgb(color);
}

// An empty rectangle counts as outside, so ColorFill and StretchRect refuse one instead of doing
// nothing.
bool Inside(const Rect& r, const Surface& s) {
    return !r.Empty() && r.left >= 0 && r.top >= 0 && r.right <= s.width() && r.bottom <= s.height();
}

}  // namespace

// Gives null for an empty back buffer or a format other than the two ARGB ones. The device has to
// be owned by a shared_ptr, as here: effects and batched draws take weak references to it.
std::shared_ptr<SoftwareDevice> SoftwareDevice::Create(const PresentParameters& params,
                                                       const EffectLibrary& effects) {
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
        !ValidArgbFormat(params.backBufferFormat)) {
        return nullptr;
    }
    auto device = std::make_shared<SoftwareDevice>(effects);
    std::lock_guard lock(device->mutex_);
    device->MakeSwapChainLocked(params, device->implicitChain_);
    device->renderTarget_ = device->implicitChain_->GetBackBuffer();
    return device;
}

// hardware_concurrency may return 0 when it can't tell; the clamp turns that into one thread, and
// a 16-thread processor into four.
SoftwareDevice::SoftwareDevice(const EffectLibrary& effects)
    : effects_(effects),
      drawThreads_(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))) {}

// The pool is only dropped here; BandsLocked makes one of the new size when it is next needed. An
// unchanged count returns early and so keeps the pool and its threads.
void SoftwareDevice::SetDrawThreads(int threads) {
    std::lock_guard lock(mutex_);
    threads = std::max(threads, 1);
    if (threads == drawThreads_) return;
    drawThreads_ = threads;
    bandPool_.reset();  // a draw still running keeps its own reference
}

int SoftwareDevice::DrawThreads() const {
    std::lock_guard lock(mutex_);
    return drawThreads_;
}

void SoftwareDevice::SetPixelPaths(PixelPaths paths) {
    std::lock_guard lock(mutex_);
    pixelPaths_ = paths;
}

// Makes the pool on first use, so a device that never draws in bands starts no threads. Null means
// one drawing thread, and callers then work on their own. Call with `mutex_` held, and keep the
// returned reference while using the pool, as SetDrawThreads may drop the device's.
std::shared_ptr<BandPool> SoftwareDevice::BandsLocked() {
    if (!bandPool_ && drawThreads_ > 1) bandPool_ = std::make_shared<BandPool>(drawThreads_);
    return bandPool_;
}

// Resources outside the default pool survive loss and reset. A default one needs a working device
// of its own generation: one made at generation 4 is refused while the device is lost, and still
// refused once Reset has made it 5.
bool SoftwareDevice::UsableLocked(Pool pool, uint64_t generation) const {
    return pool != Pool::Default || (state_ == State::Ok && generation == generation_);
}

bool SoftwareDevice::IsCurrent(Pool pool, uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return UsableLocked(pool, generation);
}

// Call with `mutex_` held and `generation_` already raised: the new back buffer is stamped with
// it. `out` is replaced, and whoever holds the former chain keeps it.
HResult SoftwareDevice::MakeSwapChainLocked(const PresentParameters& params, std::shared_ptr<Chain>& out) {
    out = std::make_shared<Chain>(*this, params);
    out->Rebuild(generation_);
    return kOk;
}

// `out` is emptied first, so a failed call leaves null and not the caller's former texture.
// Textures of the other pools can be made while the device is lost.
HResult SoftwareDevice::CreateTexture(int width, int height, uint32_t usage, Format format, Pool pool,
                                      std::shared_ptr<Texture>& out) {
    out.reset();
    if (width <= 0 || height <= 0 || !ValidArgbFormat(format)) return kInvalidCall;
    if ((usage & kUsageRenderTarget) && pool != Pool::Default) return kInvalidCall;
    std::lock_guard lock(mutex_);
    if (pool == Pool::Default && state_ != State::Ok) return kDeviceLost;
    out =
        std::make_shared<Texture>(std::make_shared<Surface>(width, height, format, pool, usage, generation_));
    return kOk;
}

HResult SoftwareDevice::CreateOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                                    std::shared_ptr<Surface>& out) {
    out.reset();
    if (width <= 0 || height <= 0 || format == Format::Unknown || pool == Pool::Managed) return kInvalidCall;
    // YV12 stores one chroma sample for each 2 x 2 block of pixels, so an odd width or height
    // would leave half a sample.
    if (format == Format::YV12 && (width % 2 != 0 || height % 2 != 0)) return kInvalidCall;
    std::lock_guard lock(mutex_);
    if (pool == Pool::Default && state_ != State::Ok) return kDeviceLost;
    out = std::make_shared<Surface>(width, height, format, pool, kUsageNone, generation_);
    return kOk;
}

HResult SoftwareDevice::CreateVertexBuffer(size_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                           std::shared_ptr<VertexBuffer>& out) {
    out.reset();
    if (length == 0) return kInvalidCall;
    std::lock_guard lock(mutex_);
    if (pool == Pool::Default && state_ != State::Ok) return kDeviceLost;
    out = std::make_shared<VertexBuffer>(length, usage, fvf, pool, generation_);
    return kOk;
}

HResult SoftwareDevice::CreateAdditionalSwapChain(const PresentParameters& params,
                                                  std::shared_ptr<SwapChain>& out) {
    out.reset();
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
        !ValidArgbFormat(params.backBufferFormat)) {
        return kInvalidCall;
    }
    std::lock_guard lock(mutex_);
    if (state_ != State::Ok) return kDeviceLost;
    std::shared_ptr<Chain> chain;
    MakeSwapChainLocked(params, chain);
    out = chain;
    return kOk;
}

HResult SoftwareDevice::CreateEffect(std::string_view name, std::shared_ptr<Effect>& out) {
    out.reset();
    const EffectDefinition* definition = effects_.Find(name);
    if (definition == nullptr) return kNotFound;
    // The effect gets a weak reference, so holding an effect doesn't keep the device alive. Device
    // state isn't looked at: effects can be made while it is lost.
    out = std::make_shared<SoftwareEffect>(weak_from_this(), *definition);
    return kOk;
}

std::shared_ptr<Surface> SoftwareDevice::GetBackBuffer() {
    return implicitChain_->GetBackBuffer();
}

HResult SoftwareDevice::Present() {
    return implicitChain_->Present();
}

void SoftwareDevice::SetRenderStates(const RenderStates& states) {
    std::lock_guard lock(mutex_);
    states_ = states;
}

RenderStates SoftwareDevice::GetRenderStates() const {
    std::lock_guard lock(mutex_);
    return states_;
}

HResult SoftwareDevice::SetRenderTarget(std::shared_ptr<Surface> target) {
    if (!target || !(target->usage() & kUsageRenderTarget) || !ValidArgbFormat(target->format())) {
        return kInvalidCall;
    }
    std::lock_guard lock(mutex_);
    // Checked again in DrawPrimitive and Clear, since the device may be lost or reset after the
    // target is set.
    if (!UsableLocked(target->pool(), target->generation())) return kInvalidCall;
    renderTarget_ = std::move(target);
    return kOk;
}

std::shared_ptr<Surface> SoftwareDevice::GetRenderTarget() const {
    std::lock_guard lock(mutex_);
    return renderTarget_;
}

// Takes any texture, null included; DrawPrimitive checks its pool, generation and format when a
// draw uses it.
HResult SoftwareDevice::SetTexture(std::shared_ptr<Texture> texture) {
    std::lock_guard lock(mutex_);
    texture_ = std::move(texture);
    return kOk;
}

HResult SoftwareDevice::SetStreamSource(std::shared_ptr<VertexBuffer> buffer, uint32_t offset,
                                        uint32_t stride) {
    // Nothing is checked here: DrawPrimitive compares the stride with the vertex format, which may
    // be set after the stream.
    std::lock_guard lock(mutex_);
    stream_ = std::move(buffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    return kOk;
}

HResult SoftwareDevice::SetFVF(uint32_t fvf) {
    if (!(fvf & kFvfXyzRhw)) return kInvalidCall;
    std::lock_guard lock(mutex_);
    fvf_ = fvf;
    return kOk;
}

HResult SoftwareDevice::BeginScene() {
    std::lock_guard lock(mutex_);
    if (inScene_) return kInvalidCall;
    inScene_ = true;
    // Draws and clears wait only on this thread; those from other threads are carried out at once,
    // even during the scene.
    sceneThread_ = std::this_thread::get_id();
    return kOk;
}

HResult SoftwareDevice::EndScene() {
    {
        std::lock_guard lock(mutex_);
        if (!inScene_) return kInvalidCall;
        inScene_ = false;
        sceneThread_ = {};
    }
    // Draws go before the fills: a batched draw may be the one a waiting clear was kept for. Both
    // calls lock `mutex_` themselves and touch surfaces, so the block above has released it.
    DrawBatched();
    WriteDeferredFills();
    return kOk;
}

// Takes the list under the device's lock, then writes each fill under its surface's lock alone.
// The shared pointers in the list keep a cleared surface alive until its fill is written.
void SoftwareDevice::WriteDeferredFills() {
    std::vector<std::shared_ptr<Surface>> surfaces;
    std::shared_ptr<BandPool> bands;
    {
        std::lock_guard lock(mutex_);
        surfaces.swap(deferredFills_);
        // An empty list doesn't start the pool's threads.
        if (!surfaces.empty()) bands = BandsLocked();
    }
    for (const std::shared_ptr<Surface>& surface : surfaces) {
        std::lock_guard surfaceLock(surface->mutex());
        for (const Surface::DeferredFill& fill : surface->TakeDeferredFill())
            FillLocked(*surface, fill.rect, fill.pixel, bands);
    }
}

// Only the bare pointer is kept, and DrawPrimitive reads through it: an effect has to be replaced
// here, by null or another, before it goes away.
void SoftwareDevice::SetActiveEffect(const SoftwareEffect* effect) {
    std::lock_guard lock(mutex_);
    activeEffect_ = effect;
}

// Copies vertices and bound state into a DrawCall under the lock, so the caller may change either
// after the return. The draw then joins the batch or is drawn before returning, after any batched
// draws it depends on.
HResult SoftwareDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    std::unique_lock lock(mutex_);
    if (state_ != State::Ok) return kDeviceLost;
    if (!stream_ || !renderTarget_ || primitiveCount == 0) return kInvalidCall;
    if (!UsableLocked(stream_->pool(), stream_->generation()) ||
        !UsableLocked(renderTarget_->pool(), renderTarget_->generation())) {
        return kInvalidCall;
    }
    const size_t stride = StrideOf(fvf_);
    // The caller's stride has to match the format exactly; padded vertices are refused.
    if (stride == 0 || streamStride_ != stride) return kInvalidCall;
    // A list has three vertices of its own per triangle, the other types share them: two triangles
    // take 6 in a list and 4 otherwise.
    const uint32_t vertexCount =
        type == PrimitiveType::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
    // A draw of a few vertices (the layers' quads) reads them through the stack.
    constexpr size_t kFewVertices = 8;
    // 28 bytes is the longest vertex StrideOf gives, so this holds 224 bytes: a textured, coloured
    // quad as a list needs 6 x 28 = 168. Longer draws go to the heap.
    std::array<std::byte, kFewVertices * 28> fewBytes;
    std::vector<std::byte> manyBytes;
    const size_t first = streamOffset_ + static_cast<size_t>(startVertex) * stride;
    const size_t length = static_cast<size_t>(vertexCount) * stride;
    std::span<std::byte> bytes(fewBytes.data(), std::min(length, fewBytes.size()));
    if (length > fewBytes.size()) {
        manyBytes.resize(length);
        bytes = manyBytes;
    }
    if (!stream_->ReadTo(first, bytes)) return kInvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertices.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        call.vertices[i] = DecodeVertex(bytes.data() + static_cast<size_t>(i) * stride, fvf_);

    // Without texture coordinates in the format a bound texture is ignored, and isn't checked
    // either.
    call.texture = (fvf_ & kFvfTex1) ? texture_ : nullptr;
    if (call.texture && (!UsableLocked(call.texture->pool(), call.texture->surface().generation()) ||
                         call.texture->format() == Format::YV12)) {
        return kInvalidCall;
    }
    call.target = renderTarget_;
    call.states = states_;
    if (activeEffect_ != nullptr) {
        call.effect = EffectCall{activeEffect_->definition().shader, activeEffect_->definition().rows,
                                 activeEffect_->values()};
    }
    // Scalar turns off both kinds of vector path and Vector turns on both; any other setting keeps
    // the general ones and leaves out the effect rows.
    call.vectorPaths = pixelPaths_ != PixelPaths::Scalar;
    call.effectRowPaths = pixelPaths_ == PixelPaths::Vector;
    if (call.effect) call.programPixels = programPixels_;
    // Counted when the draw is accepted, so the total may run ahead of the pixels while draws wait
    // in the batch.
    triangles_ += primitiveCount;
    auto draw = std::make_unique<PrimitiveDraw>(std::move(call));

    // A draw of the scene on the scene's thread waits to be drawn with the draws after it, unless it
    // reads its own target or takes a kept picture straight into it. The device's own lock is not held
    // while a surface is locked or drawn, so that other threads may create resources or lock surfaces
    // meanwhile.
    const bool sceneDraw = inScene_ && sceneThread_ == std::this_thread::get_id() && !draw->ReadsTarget() &&
                           !weak_from_this().expired();
    // The expiry test above matters because BatchLocked marks surfaces with a weak reference to
    // the device: with none to give, a later reader could not ask for the waiting draws.
    lock.unlock();
    if (sceneDraw && !draw->MayTakePictureStraight()) {
        lock.lock();
        if (!batch_.Accepts(*draw)) {
            // The batch that can't take this draw is drawn first, which keeps the draws in order.
            // The lock is let go because DrawBatched needs `batchDrawMutex_` before `mutex_`.
            lock.unlock();
            DrawBatched();
            lock.lock();
        }
        BatchLocked(std::move(draw));
        return kOk;
    }
    // This draw skips the batch, so batched draws that touch its target or a surface it reads have
    // to be finished first: a picture drawn into a texture a moment ago must be there when this
    // draw samples it.
    std::vector<const Surface*> used = {&draw->target()};
    for (const Surface* read : draw->Reads())
        used.push_back(read);
    bool pending = false;
    {
        std::lock_guard relock(mutex_);
        for (const Surface* s : used)
            pending = pending || batch_.Uses(*s);
    }
    if (pending) DrawBatched();
    std::shared_ptr<BandPool> bands;
    {
        std::lock_guard relock(mutex_);
        bands = BandsLocked();
    }
    DrawBatch single;
    single.Add(std::move(draw));
    single.Draw(bands.get(), true);
    return kOk;
}

// Call with `mutex_` held, so that DrawBatched can't take the batch between the marks and the Add.
// The marks come first because the move leaves `draw` empty.
void SoftwareDevice::BatchLocked(std::unique_ptr<PrimitiveDraw> draw) {
    const std::weak_ptr<PendingDraws> self = weak_from_this();
    const std::thread::id thread = std::this_thread::get_id();
    draw->target().MarkPending(self, thread);
    for (Surface* read : draw->Reads())
        read->MarkPending(self, thread);
    batch_.Add(std::move(draw));
}

// Reached through the weak reference BatchLocked leaves on surfaces. The whole batch is drawn, not
// just the draws of one surface, so their order holds.
void SoftwareDevice::DrawPending() {
    DrawBatched();
}

void SoftwareDevice::DrawBatched() {
    // Held until the drawing ends, so batches are drawn one after another in the order they were
    // taken. A second caller waits here and, finding the batch empty, returns with the first one's
    // pixels in place.
    std::lock_guard drawing(batchDrawMutex_);
    DrawBatch batch;
    std::shared_ptr<BandPool> bands;
    {
        std::lock_guard lock(mutex_);
        if (batch_.empty()) return;
        // Leaves an empty batch behind: new draws can gather in it while this one is drawn without
        // `mutex_`.
        batch = std::exchange(batch_, DrawBatch{});
        bands = BandsLocked();
        // Unmarked first: the batch locks its surfaces itself.
        for (Surface* s : batch.Surfaces())
            s->ClearPending();
    }
    batch.Draw(bands.get(), false);
}

// Lets the batch go on growing when it touches none of the surfaces. Call it before locking
// `mutex_` or a surface, since drawing the batch locks both.
void SoftwareDevice::DrawBatchedFor(std::initializer_list<const Surface*> surfaces) {
    {
        std::lock_guard lock(mutex_);
        if (batch_.empty()) return;
        bool uses = false;
        for (const Surface* s : surfaces)
            uses = uses || batch_.Uses(*s);
        if (!uses) return;
    }
    DrawBatched();
}

// An empty list clears the whole target, and rectangles are clipped to it: {-10, -10, 50, 50}
// clears {0, 0, 50, 50}, and one wholly outside changes nothing and still succeeds. Several
// rectangles, or a clear outside the scene's thread, are filled at once.
HResult SoftwareDevice::Clear(std::span<const Rect> rects, uint32_t color) {
    std::shared_ptr<Surface> target;
    bool defer = false;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ok) return kDeviceLost;
        if (!renderTarget_ || !UsableLocked(renderTarget_->pool(), renderTarget_->generation()))
            return kInvalidCall;
        target = renderTarget_;
        defer = inScene_ && sceneThread_ == std::this_thread::get_id();
    }
    // Batched draws into the target belong under the clear, so they are drawn before the fill is
    // put down.
    DrawBatchedFor({target.get()});
    // A clear of one rectangle in the scene's thread waits for the next draw into the target.
    if (defer && rects.size() <= 1 && ValidArgbFormat(target->format())) {
        const Rect r = rects.empty() ? Rect{0, 0, target->width(), target->height()} : rects.front();
        const Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, target->width()),
                           std::min(r.bottom, target->height())};
        if (clipped.Empty()) return kOk;
        {
            std::lock_guard surfaceLock(target->mutex());
            target->DeferFill({clipped, StoredPixel(target->format(), color)});
        }
        // Only a back buffer's fill is written when the scene ends; another surface's waits for its
        // next reader.
        if (!target->backBuffer()) return kOk;
        std::lock_guard lock(mutex_);
        // A surface cleared several times is listed once: WriteDeferredFills takes its fills
        // together.
        if (std::find(deferredFills_.begin(), deferredFills_.end(), target) == deferredFills_.end())
            deferredFills_.push_back(target);
        return kOk;
    }
    if (rects.empty()) return ColorFill(*target, nullptr, color);
    for (const Rect& r : rects) {
        Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, target->width()),
                     std::min(r.bottom, target->height())};
        // ColorFill refuses a rectangle that reaches outside the surface, hence the clipping
        // before the call.
        if (!clipped.Empty()) ColorFill(*target, &clipped, color);
    }
    return kOk;
}

// Null fills the whole surface. Unlike Clear it doesn't clip: a rectangle reaching outside is
// refused and nothing is written.
HResult SoftwareDevice::ColorFill(Surface& surface, const Rect* rect, uint32_t color) {
    DrawBatchedFor({&surface});
    std::shared_ptr<BandPool> bands;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ok) return kDeviceLost;
        if (!UsableLocked(surface.pool(), surface.generation())) return kInvalidCall;
        bands = BandsLocked();
    }
    if (!ValidArgbFormat(surface.format())) return kInvalidCall;
    const Rect r = rect ? *rect : Rect{0, 0, surface.width(), surface.height()};
    if (!Inside(r, surface)) return kInvalidCall;
    const uint32_t p = StoredPixel(surface.format(), color);
    std::lock_guard surfaceLock(surface.mutex());
    // An earlier waiting fill goes in first; left waiting, it would later cover the pixels written
    // here.
    surface.WriteDeferredFill();
    FillLocked(surface, r, p, bands);
    return kOk;
}

// Call with the surface's mutex held: the bands write from pool threads and take no lock of their
// own. They don't overlap, so their order doesn't matter.
void SoftwareDevice::FillLocked(Surface& surface, const Rect& r, uint32_t p,
                                const std::shared_ptr<BandPool>& bands) {
    // A large fill is shared out in bands of rows like a large draw.
    const int bandCount = bands && static_cast<int64_t>(r.Width()) * r.Height() >= kBandedCopyPixels
                              ? bands->threads() * kBandsPerThread
                              : 1;
    if (bandCount == 1) {
        FillPixels(surface, r, p);
        return;
    }
    // Rounded up so that the bands reach the last row: 1080 rows in 16 bands give 68 each, and the
    // last band, starting at row 1020, gets 60.
    const int bandHeight = (r.Height() + bandCount - 1) / bandCount;
    bands->Run(bandCount, [&](int band) {
        const int top = r.top + band * bandHeight;
        const Rect part{r.left, top, r.right, std::min(r.bottom, top + bandHeight)};
        // Rounding up can use up the rows early: 20 rows in 16 bands give 2 each, so bands 10 to
        // 15 have none.
        if (!part.Empty()) FillPixels(surface, part, p);
    });
}

// Null rectangles stand for the whole surface. The source may be YV12, the destination only one of
// the two ARGB formats.
HResult SoftwareDevice::StretchRect(Surface& source, const Rect* sourceRect, Surface& dest,
                                    const Rect* destRect, TextureFilter filter) {
    DrawBatchedFor({&source, &dest});
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ok) return kDeviceLost;
        if (!UsableLocked(source.pool(), source.generation()) ||
            !UsableLocked(dest.pool(), dest.generation())) {
            return kInvalidCall;
        }
    }
    if (!ValidArgbFormat(dest.format()) || source.format() == Format::Unknown) return kInvalidCall;
    const Rect sr = sourceRect ? *sourceRect : Rect{0, 0, source.width(), source.height()};
    const Rect dr = destRect ? *destRect : Rect{0, 0, dest.width(), dest.height()};
    if (!Inside(sr, source) || !Inside(dr, dest)) return kInvalidCall;

    if (&source == &dest) {
        // The rectangles may overlap: the source pixels are read before any is written.
        Surface copy(sr.Width(), sr.Height(), Format::A8R8G8B8, Pool::SystemMem, kUsageNone, 0);
        // One surface has one mutex, so this case locks it once; the scoped_lock below would take
        // it twice.
        std::lock_guard lock(dest.mutex());
        dest.WriteDeferredFill();
        SourceRows rows(source, sr);
        for (int y = 0; y < rows.height(); ++y)
            rows.CopyRow(y, std::span(copy.Row(y), static_cast<size_t>(rows.width())));
        StretchPixels(copy, Rect{0, 0, sr.Width(), sr.Height()}, dest, dr, filter);
        return kOk;
    }
    // scoped_lock takes both mutexes without deadlock, even when another thread copies the
    // opposite way at the same time.
    std::scoped_lock locks(source.mutex(), dest.mutex());
    // The source's fill has to be in place before it is read, and the destination's before it is
    // written, or it would later cover the copied pixels.
    source.WriteDeferredFill();
    dest.WriteDeferredFill();
    StretchPixels(source, sr, dest, dr, filter);
    return kOk;
}

// Copies row by row without scaling, so both sizes have to match. Only the render target's
// generation is checked: the destination has to be in system memory, which outlives a reset.
HResult SoftwareDevice::GetRenderTargetData(Surface& renderTarget, Surface& dest) {
    DrawBatchedFor({&renderTarget, &dest});
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ok) return kDeviceLost;
        if (!UsableLocked(renderTarget.pool(), renderTarget.generation())) return kInvalidCall;
    }
    if (!(renderTarget.usage() & kUsageRenderTarget) || dest.pool() != Pool::SystemMem ||
        renderTarget.width() != dest.width() || renderTarget.height() != dest.height() ||
        !ValidArgbFormat(dest.format())) {
        return kInvalidCall;
    }
    if (&renderTarget == &dest) {
        // Read back into itself: only the alpha of an X8R8G8B8 surface changes.
        std::lock_guard lock(dest.mutex());
        dest.WriteDeferredFill();
        if (dest.format() == Format::X8R8G8B8) {
            for (int y = 0; y < dest.height(); ++y) {
                uint32_t* row = dest.Row(y);
                for (int x = 0; x < dest.width(); ++x)
                    row[x] |= 0xFF000000u;
            }
        }
        return kOk;
    }
    std::scoped_lock locks(renderTarget.mutex(), dest.mutex());
    renderTarget.WriteDeferredFill();
    dest.WriteDeferredFill();
    SourceRows rows(renderTarget, Rect{0, 0, renderTarget.width(), renderTarget.height()});
    for (int y = 0; y < dest.height(); ++y)
        rows.CopyRow(y, std::span(dest.Row(y), static_cast<size_t>(dest.width())));
    return kOk;
}

HResult SoftwareDevice::TestCooperativeLevel() const {
    std::lock_guard lock(mutex_);
    switch (state_) {
        case State::Ok:
            return kOk;
        case State::Lost:
            return kDeviceLost;
        case State::NotReset:
            return kDeviceNotReset;
    }
    return kOk;
}

// Brings a NotReset device back to Ok; a Lost one has to pass through MakeResettable first. A
// working device may be reset too, which also makes its default-pool resources unusable.
HResult SoftwareDevice::Reset(const PresentParameters& params) {
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
        !ValidArgbFormat(params.backBufferFormat)) {
        return kInvalidCall;
    }
    // Waiting draws are finished while their surfaces still belong to the current generation, and
    // before `mutex_` is taken, as DrawBatched's lock order asks.
    DrawBatched();
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) return kDeviceLost;
    // The generation and state have to change before the chain is made: the back buffer takes the
    // new number, and GetBackBuffer below would give null on a device that isn't Ok.
    ++generation_;
    state_ = State::Ok;
    // The old surfaces keep their own deferred fills, written if they are ever read.
    deferredFills_.clear();
    sceneThread_ = {};
    states_ = RenderStates{};
    texture_.reset();
    stream_.reset();
    activeEffect_ = nullptr;
    inScene_ = false;
    MakeSwapChainLocked(params, implicitChain_);
    renderTarget_ = implicitChain_->GetBackBuffer();
    return kOk;
}

// Only the state changes: no surface is freed, but UsableLocked refuses default-pool resources
// from here on, and new ones can't be made until Reset.
void SoftwareDevice::RaiseDeviceLost(bool resettable) {
    std::lock_guard lock(mutex_);
    state_ = resettable ? State::NotReset : State::Lost;
}

// Moves Lost to NotReset and leaves the other states as they are, so calling it on a working
// device does nothing.
void SoftwareDevice::MakeResettable() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) state_ = State::NotReset;
}

// The counts belong to the pool: they are empty before its first use and start again after
// SetDrawThreads changes the number of threads.
BandPool::Counts SoftwareDevice::BandsDrawn() const {
    std::lock_guard lock(mutex_);
    return bandPool_ ? bandPool_->counts() : BandPool::Counts{};
}

uint64_t SoftwareDevice::ProgramPixelsDrawn() const {
    // An atomic read without `mutex_`: the value is a statistic, and relaxed order promises
    // nothing about other memory.
    return programPixels_->load(std::memory_order_relaxed);
}

uint64_t SoftwareDevice::TrianglesDrawn() const {
    std::lock_guard lock(mutex_);
    return triangles_;
}

}  // namespace kav::d3d
