#include "platform/d3d/software_device.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/d3d/band_pool.h"
#include "platform/d3d/effect_rows.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/row_compositor.h"
#include "platform/d3d/scaled_rows.h"
#include "platform/d3d/software_effect.h"
#include "platform/d3d/stretch.h"
#include "platform/d3d/whole_texture_draw.h"

namespace kav::d3d {

class SoftwareDevice::Chain final : public SwapChain {
  public:
    Chain(SoftwareDevice& device, PresentParameters params) : device_(device), params_(std::move(params)) {}

    std::shared_ptr<Surface> GetBackBuffer() override {
        std::lock_guard lock(device_.mutex_);
        if (backBuffer_ && !device_.UsableLocked(Pool::Default, backBuffer_->generation())) return nullptr;
        return backBuffer_;
    }

    HResult Present() override {
        device_.WriteDeferredFills();
        std::lock_guard lock(device_.mutex_);
        if (device_.state_ != State::Ok) return kDeviceLost;
        if (!backBuffer_ || !device_.UsableLocked(Pool::Default, backBuffer_->generation()))
            return kInvalidCall;
        if (params_.presenter) {
            std::lock_guard surfaceLock(backBuffer_->mutex());
            backBuffer_->WriteDeferredFill();
            const std::shared_ptr<BandPool> pool = device_.BandsLocked();
            // Nothing reads the back buffer after a present before drawing it anew: the presenter may
            // take its pixels.
            params_.presenter->PresentDiscarding(*backBuffer_,
                                                 [&pool](int count, const std::function<void(int)>& work) {
                                                     if (pool) {
                                                         pool->Run(count, work);
                                                     } else {
                                                         for (int band = 0; band < count; ++band)
                                                             work(band);
                                                     }
                                                 });
        }
        return kOk;
    }

    const PresentParameters& parameters() const override { return params_; }

    void Rebuild(uint64_t generation) {
        backBuffer_ = std::make_shared<Surface>(params_.backBufferWidth, params_.backBufferHeight,
                                                params_.backBufferFormat, Pool::Default, kUsageRenderTarget,
                                                generation);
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

size_t StrideOf(uint32_t fvf) {
    size_t stride = 0;
    if (fvf & kFvfXyzRhw) stride += 16;
    if (fvf & kFvfDiffuse) stride += 4;
    if (fvf & kFvfTex1) stride += 8;
    return stride;
}

RasterVertex DecodeVertex(const std::byte* p, uint32_t fvf) {
    RasterVertex v;
    std::memcpy(&v.x, p, 4);
    std::memcpy(&v.y, p + 4, 4);
    std::memcpy(&v.z, p + 8, 4);
    std::memcpy(&v.rhw, p + 12, 4);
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

int AddressIndex(int i, int size, TextureAddress mode) {
    if (mode == TextureAddress::Clamp) return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// One row of texels drawn one to one: premultiplied texel scaled by the vertex alpha, then copied or
// laid over the target.
// `rows`, when given, draws the columns whose texels lie inside the texture with vector code.
void FixedSpan(uint32_t* row, int y, int x0, int x1, const Surface& src, int texelOffsetX, int texelY,
               uint32_t alpha, TextureAddress addressU, TextureAddress addressV, bool over, bool opaqueTarget,
               RowCompositor* rows) {
    const int w = src.width();
    const int sourceRow = AddressIndex(texelY, src.height(), addressV);
    const uint32_t* texels = src.Row(sourceRow);
    const uint32_t forceAlpha = src.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    const uint32_t targetAlpha = opaqueTarget ? 0xFF000000u : 0u;
    auto one = [&](uint32_t t, uint32_t& d) {
        t |= forceAlpha;
        if (alpha != 255) t = ScalePixel(t, alpha);
        d = (over ? OverPixel(t, d) : t) | targetAlpha;
    };
    // Columns whose texel lies inside the texture need no addressing.
    const int inLow = std::max(x0, -texelOffsetX);
    const int inHigh = std::min(x1, w - 1 - texelOffsetX);
    for (int x = x0; x <= x1 && x < inLow; ++x)
        one(texels[AddressIndex(x + texelOffsetX, w, addressU)], row[x]);
    const uint32_t* t = texels + texelOffsetX;
    if (rows != nullptr && inHigh >= std::max(x0, inLow)) {
        const int first = std::max(x0, inLow);
        rows->Draw(first, y, first + texelOffsetX, sourceRow, inHigh - first + 1, alpha);
    } else {
        for (int x = std::max(x0, inLow); x <= inHigh; ++x)
            one(t[x], row[x]);
    }
    for (int x = std::max(x0, inHigh + 1); x <= x1; ++x) {
        one(texels[AddressIndex(x + texelOffsetX, w, addressU)], row[x]);
    }
}

// Draws of at least this many pixels are drawn in bands; smaller ones are not worth waking threads.
constexpr int64_t kBandedPixels = 256 * 256;
// The same for draws that only copy or scale their picture and for fills: a pixel costs them a few
// times less, while the hand-over to the band threads costs the same (a 480 x 270 copy is drawn in
// less time than the threads take to wake up).
constexpr int64_t kBandedCopyPixels = 512 * 512;

// Bands of a large draw per drawing thread.
constexpr int kBandsPerThread = 4;

// Draws that fill their target's deferred clear go through it this many rows at a time, the fill
// and then the draw, so that the rows are still in the cache when they are drawn.
constexpr int kFillChunkRows = 16;

// Triangle i of a draw of `type` from its vertices.
std::array<const RasterVertex*, 3> TriangleOf(PrimitiveType type, std::span<const RasterVertex> vertices,
                                              uint32_t i) {
    switch (type) {
        case PrimitiveType::TriangleList:
            return {&vertices[3 * i], &vertices[3 * i + 1], &vertices[3 * i + 2]};
        case PrimitiveType::TriangleStrip:
            return {&vertices[i], &vertices[i + 1], &vertices[i + 2]};
        case PrimitiveType::TriangleFan:
            return {&vertices[0], &vertices[i + 1], &vertices[i + 2]};
    }
    return {&vertices[0], &vertices[0], &vertices[0]};
}

// `color` as a surface of `format` stores it.
uint32_t StoredPixel(Format format, uint32_t color) {
    return format == Format::X8R8G8B8 ? color | 0xFF000000u : PremultiplyArgb(color);
}

bool Inside(const Rect& r, const Surface& s) {
    return !r.Empty() && r.left >= 0 && r.top >= 0 && r.right <= s.width() && r.bottom <= s.height();
}

}  // namespace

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

SoftwareDevice::SoftwareDevice(const EffectLibrary& effects)
    : effects_(effects),
      drawThreads_(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))) {}

void SoftwareDevice::SetDrawThreads(int threads) {
    std::lock_guard lock(mutex_);
    threads = std::max(threads, 1);
    if (threads == drawThreads_) return;
    drawThreads_ = threads;
    bandPool_.reset();  // a draw still running keeps its own reference
}

void SoftwareDevice::SetPixelPaths(PixelPaths paths) {
    std::lock_guard lock(mutex_);
    pixelPaths_ = paths;
}

std::shared_ptr<BandPool> SoftwareDevice::BandsLocked() {
    if (!bandPool_ && drawThreads_ > 1) bandPool_ = std::make_shared<BandPool>(drawThreads_);
    return bandPool_;
}

bool SoftwareDevice::UsableLocked(Pool pool, uint64_t generation) const {
    return pool != Pool::Default || (state_ == State::Ok && generation == generation_);
}

bool SoftwareDevice::IsCurrent(Pool pool, uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return UsableLocked(pool, generation);
}

HResult SoftwareDevice::MakeSwapChainLocked(const PresentParameters& params, std::shared_ptr<Chain>& out) {
    out = std::make_shared<Chain>(*this, params);
    out->Rebuild(generation_);
    return kOk;
}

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
    if (!UsableLocked(target->pool(), target->generation())) return kInvalidCall;
    renderTarget_ = std::move(target);
    return kOk;
}

std::shared_ptr<Surface> SoftwareDevice::GetRenderTarget() const {
    std::lock_guard lock(mutex_);
    return renderTarget_;
}

HResult SoftwareDevice::SetTexture(std::shared_ptr<Texture> texture) {
    std::lock_guard lock(mutex_);
    texture_ = std::move(texture);
    return kOk;
}

HResult SoftwareDevice::SetStreamSource(std::shared_ptr<VertexBuffer> buffer, uint32_t offset,
                                        uint32_t stride) {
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
    WriteDeferredFills();
    return kOk;
}

void SoftwareDevice::WriteDeferredFills() {
    std::vector<std::shared_ptr<Surface>> surfaces;
    std::shared_ptr<BandPool> bands;
    {
        std::lock_guard lock(mutex_);
        surfaces.swap(deferredFills_);
        if (!surfaces.empty()) bands = BandsLocked();
    }
    for (const std::shared_ptr<Surface>& surface : surfaces) {
        std::lock_guard surfaceLock(surface->mutex());
        for (const Surface::DeferredFill& fill : surface->TakeDeferredFill())
            FillLocked(*surface, fill.rect, fill.pixel, bands);
    }
}

void SoftwareDevice::SetActiveEffect(const SoftwareEffect* effect) {
    std::lock_guard lock(mutex_);
    activeEffect_ = effect;
}

HResult SoftwareDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    std::unique_lock lock(mutex_);
    if (state_ != State::Ok) return kDeviceLost;
    if (!stream_ || !renderTarget_ || primitiveCount == 0) return kInvalidCall;
    if (!UsableLocked(stream_->pool(), stream_->generation()) ||
        !UsableLocked(renderTarget_->pool(), renderTarget_->generation())) {
        return kInvalidCall;
    }
    const size_t stride = StrideOf(fvf_);
    if (stride == 0 || streamStride_ != stride) return kInvalidCall;
    const uint32_t vertexCount =
        type == PrimitiveType::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
    // A draw of a few vertices (the layers' quads) keeps them on the stack.
    constexpr size_t kFewVertices = 8;
    std::array<std::byte, kFewVertices * 28> fewBytes;
    std::array<RasterVertex, kFewVertices> fewVertices;
    std::vector<std::byte> manyBytes;
    std::vector<RasterVertex> manyVertices;
    const size_t first = streamOffset_ + static_cast<size_t>(startVertex) * stride;
    const size_t length = static_cast<size_t>(vertexCount) * stride;
    std::span<std::byte> bytes(fewBytes.data(), std::min(length, fewBytes.size()));
    std::span<RasterVertex> vertices(fewVertices.data(), std::min<size_t>(vertexCount, kFewVertices));
    if (vertexCount > kFewVertices || length > fewBytes.size()) {
        manyBytes.resize(length);
        manyVertices.resize(vertexCount);
        bytes = manyBytes;
        vertices = manyVertices;
    }
    if (!stream_->ReadTo(first, bytes)) return kInvalidCall;
    for (uint32_t i = 0; i < vertexCount; ++i)
        vertices[i] = DecodeVertex(bytes.data() + static_cast<size_t>(i) * stride, fvf_);

    std::shared_ptr<Texture> texture = (fvf_ & kFvfTex1) ? texture_ : nullptr;
    if (texture && (!UsableLocked(texture->pool(), texture->surface().generation()) ||
                    texture->format() == Format::YV12)) {
        return kInvalidCall;
    }
    const RenderStates st = states_;
    BlendMode blend = BlendMode::Replace;
    if (st.alphaBlend) {
        if (st.destBlend == Blend::InvSrcAlpha &&
            (st.srcBlend == Blend::SrcAlpha || st.srcBlend == Blend::One)) {
            blend = BlendMode::Over;
        } else if (st.srcBlend == Blend::One && st.destBlend == Blend::One) {
            blend = BlendMode::Add;
        }
    }
    const Sampler sampler(st.magFilter, st.addressU, st.addressV);
    const SoftwareEffect* effect = activeEffect_;
    const LookSampling lookSampling{st.magFilter == TextureFilter::Linear, st.addressU, st.addressV};
    const bool vectorPaths = pixelPaths_ != PixelPaths::Scalar;
    const bool effectRowPaths = pixelPaths_ == PixelPaths::Vector;

    // The device's own lock is not held while drawing, so that other threads may create resources
    // or lock surfaces meanwhile; the target and the picture are locked together (one lock when they
    // are the same surface).
    const std::shared_ptr<Surface> targetRef = renderTarget_;
    const std::shared_ptr<BandPool> bands = BandsLocked();
    triangles_ += primitiveCount;
    lock.unlock();
    // An effect's pictures are read without their locks: no fill may be left deferred in them (one of
    // them being the target, the target's is written here too).
    if (effect != nullptr) {
        for (const std::shared_ptr<Texture>& picture : effect->values().textures) {
            if (!picture) continue;
            std::lock_guard pictureLock(picture->surface().mutex());
            picture->surface().WriteDeferredFill();
        }
    }
    Surface& target = *targetRef;
    std::unique_lock<std::mutex> targetLock(target.mutex(), std::defer_lock);
    std::unique_lock<std::mutex> textureLock;
    if (texture && &texture->surface() != &target) {
        textureLock = std::unique_lock<std::mutex>(texture->surface().mutex(), std::defer_lock);
        std::lock(targetLock, textureLock);
    } else {
        targetLock.lock();
    }
    // The picture's pixels are read as they stand (what it keeps is written below, unless the draw
    // takes it straight into the target); the target's deferred clear, if any, is written by the bands
    // together with their rows.
    std::vector<Surface::DeferredFill> fill;
    const bool readsTarget = texture && &texture->surface() == &target;
    bool opaqueTarget = target.format() == Format::X8R8G8B8;
    // A quad that lies wholly on the clear and writes every pixel it covers takes its rectangle out of
    // the clear instead, which is then never written there; the rest of the clear stays deferred for
    // the quads beside it. Laid over the clear's pixel, it comes out the same as written over it where
    // that pixel is black: transparent black, or opaque black (the drawn pixels then opaque).
    bool onClear = false;
    if (!readsTarget && vectorPaths && primitiveCount == 2 &&
        (blend == BlendMode::Replace || blend == BlendMode::Over)) {
        const auto p = TriangleOf(type, vertices, 0), q = TriangleOf(type, vertices, 1);
        if (const auto quad = MatchRectangle(*p[0], *p[1], *p[2], *q[0], *q[1], *q[2])) {
            const Rect covered = CoveredPixels(*quad, target);
            const uint32_t black = opaqueTarget ? 0x00FFFFFFu : 0xFFFFFFFFu;
            if (blend == BlendMode::Replace) {
                onClear = target.TakeFilledRect(covered).has_value();
            } else if (const auto pixel = target.TakeFilledRect(covered)) {
                onClear = true;
                if ((*pixel & black) == 0 || *pixel == 0xFF000000u) {
                    blend = BlendMode::Replace;
                    opaqueTarget = opaqueTarget || *pixel == 0xFF000000u;
                } else {
                    // Not a black clear: the rectangle is cleared at once and drawn over.
                    FillPixels(target, covered, *pixel);
                }
            }
        }
    }
    if (!readsTarget && !onClear) fill = target.TakeDeferredFill();

    auto fixedStage = [&](float u, float v, const Color& d) -> Color {
        if (!texture) return Color{d.r * d.a, d.g * d.a, d.b * d.a, d.a};
        const Color t = sampler.Sample(texture.get(), u, v);
        const float inv = t.a > 0 ? 1.0f / t.a : 0.0f;
        const Color ts{t.r * inv, t.g * inv, t.b * inv, t.a};
        Color rgb;
        switch (st.colorOp) {
            case TextureOp::SelectArg1:
                rgb = ts;
                break;
            case TextureOp::SelectArg2:
                rgb = d;
                break;
            case TextureOp::Modulate:
                rgb = Color{ts.r * d.r, ts.g * d.g, ts.b * d.b, 0};
                break;
        }
        float a = t.a;
        switch (st.alphaOp) {
            case TextureOp::SelectArg1:
                a = t.a;
                break;
            case TextureOp::SelectArg2:
                a = d.a;
                break;
            case TextureOp::Modulate:
                a = t.a * d.a;
                break;
        }
        return Color{rgb.r * a, rgb.g * a, rgb.b * a, a};
    };
    auto shade = [&](float u, float v, const Color& d) -> Color {
        if (effect != nullptr) return effect->Shade(u, v, sampler);
        return fixedStage(u, v, d);
    };
    // The layers' usual case has its own integer path: texels drawn one to one, colour from the
    // texture and alpha texture x diffuse, one diffuse colour.
    const bool fastStage = vectorPaths && effect == nullptr && texture &&
                           st.colorOp == TextureOp::SelectArg1 && st.alphaOp == TextureOp::Modulate &&
                           blend != BlendMode::Add;
    // A texture whose picture is still kept (a video's newest), laid whole and one to one for the first
    // time: the picture is written straight into the target, not into the texture, which keeps it.
    DeferredPicture* const keptPicture = texture ? texture->surface().deferredPicture() : nullptr;
    if (fastStage && keptPicture != nullptr && !keptPicture->drawnStraight && !readsTarget &&
        primitiveCount == 2 && (blend == BlendMode::Replace || blend == BlendMode::Over)) {
        const auto p = TriangleOf(type, vertices, 0), q = TriangleOf(type, vertices, 1);
        const auto quad = MatchRectangle(*p[0], *p[1], *p[2], *q[0], *q[1], *q[2]);
        if (const auto rect = quad ? WholeTextureOneToOne(*quad, target, texture->surface()) : std::nullopt) {
            // The clear under it, unless it was taken out above, is written first.
            if (!onClear) {
                for (const Surface::DeferredFill& f : fill)
                    FillPixels(target, f.rect, f.pixel);
            }
            keptPicture->Write(reinterpret_cast<uint8_t*>(target.Row(rect->top) + rect->left),
                               target.pitch());
            keptPicture->drawnStraight = true;
            return kOk;
        }
    }
    if (texture) texture->surface().WriteDeferredFill();
    const bool scaledWanted =
        fastStage && st.addressU == st.addressV && ScaledRows::Handles(target, texture->surface());
    // An effect of a row form is drawn a row at a time where its pictures lie texel for texel.
    const bool effectRowsWanted = effectRowPaths && effect != nullptr &&
                                  EffectRows::Handles(effect->definition().rows, effect->values(), blend);

    // Rows top .. bottom - 1 of every triangle.
    auto drawBand = [&](int top, int bottom) {
        // Made at the first row drawn one to one, for the rest of the band.
        std::optional<RowCompositor> rows;
        std::optional<EffectRows> effectRows;
        std::optional<ScaledRows> scaled;
        auto span = [&](int y, int x0, int x1, const TriangleSetup& setup) {
            uint32_t* row = target.Row(y);
            if (fastStage && setup.flatColour) {
                const Surface& src = texture->surface();
                if (const auto step = TexelForTexel(setup, y, src.width(), src.height())) {
                    if (!rows && RowCompositor::Handles(target, src))
                        rows.emplace(target, src, blend == BlendMode::Over, opaqueTarget);
                    FixedSpan(row, y, x0, x1, src, step->column, step->row, ToByte(setup.flat.a), st.addressU,
                              st.addressV, blend == BlendMode::Over, opaqueTarget, rows ? &*rows : nullptr);
                    return;
                }
                // Scaled along the rows and columns: the library's filters.
                if (scaledWanted && std::abs(setup.u.ay) < 1e-9 && std::abs(setup.v.ax) < 1e-9) {
                    if (!scaled)
                        scaled.emplace(target, src, blend == BlendMode::Over, opaqueTarget, st.magFilter,
                                       st.addressU);
                    scaled->Draw(y, x0, x1, setup.u.a0 + setup.u.ay * y, setup.u.ax,
                                 setup.v.a0 + setup.v.ay * y, ToByte(setup.flat.a));
                    return;
                }
            }
            if (effectRowsWanted) {
                if (!effectRows)
                    effectRows.emplace(target, effect->definition().rows, effect->values(), blend,
                                       opaqueTarget, lookSampling);
                if (effectRows->Draw(y, x0, x1, setup)) return;
            }
            if (vectorPaths && effect != nullptr) {
                // The effect's program compiled into its row loop: the same pixels, no call per pixel.
                effect->definition().shader->ShadeSpan(ShadeSpanArgs{
                    effect->values(), sampler, setup.u, setup.v, y, x0, x1, row, blend, opaqueTarget});
                return;
            }
            for (int x = x0; x <= x1; ++x) {
                detail::BlendInto(row[x], shade(setup.u.At(x, y), setup.v.At(x, y), setup.DiffuseAt(x, y)),
                                  blend, opaqueTarget);
            }
        };

        auto triangle = [&](uint32_t i) { return TriangleOf(type, vertices, i); };
        // The layers' quads: two triangles of one rectangle are drawn as whole rows.
        if (vectorPaths && primitiveCount == 2) {
            const auto p = triangle(0), q = triangle(1);
            if (RasterizeRectangle(target, *p[0], *p[1], *p[2], *q[0], *q[1], *q[2], span, top, bottom))
                return;
        }
        for (uint32_t i = 0; i < primitiveCount; ++i) {
            const auto p = triangle(i);
            RasterizeTriangle(target, *p[0], *p[1], *p[2], span, top, bottom);
        }
    };
    // A large draw is shared out in horizontal bands of the rows it covers on the band threads; bands
    // never share a row, so a pixel comes out the same whichever thread draws it.
    double left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
    for (const RasterVertex& v : vertices) {
        left = std::min<double>(left, v.x);
        right = std::max<double>(right, v.x);
        top = std::min<double>(top, v.y);
        bottom = std::max<double>(bottom, v.y);
    }
    const double firstRow =
        std::isfinite(top) ? std::clamp(std::floor(top), 0.0, double(target.height())) : 0;
    const double lastRow = std::isfinite(bottom)
                               ? std::clamp(std::ceil(bottom) + 1, 0.0, double(target.height()))
                               : target.height();
    const double columns = std::isfinite(left) && std::isfinite(right)
                               ? std::clamp(right - left + 1, 0.0, double(target.width()))
                               : 0;
    int rowsFrom = static_cast<int>(firstRow);
    int rowsTo = std::max(rowsFrom, static_cast<int>(lastRow));
    double pixels = columns * (rowsTo - rowsFrom);
    for (const Surface::DeferredFill& f : fill) {
        rowsFrom = std::min(rowsFrom, f.rect.top);
        rowsTo = std::max(rowsTo, f.rect.bottom);
        pixels += static_cast<double>(f.rect.Width()) * f.rect.Height();
    }
    // Rows from .. to - 1: with a deferred clear, a few rows of it and then the same rows drawn.
    auto drawRows = [&](int from, int to) {
        if (fill.empty()) {
            drawBand(from, to);
            return;
        }
        for (int top = from; top < to; top += kFillChunkRows) {
            const int bottom = std::min(to, top + kFillChunkRows);
            for (const Surface::DeferredFill& f : fill) {
                const Rect part{f.rect.left, std::max(top, f.rect.top), f.rect.right,
                                std::min(bottom, f.rect.bottom)};
                if (!part.Empty()) FillPixels(target, part, f.pixel);
            }
            drawBand(top, bottom);
        }
    };
    // More bands than threads, taken in turn: a thread whose bands hold less of the draw takes more.
    const int64_t bandedFrom =
        effect == nullptr && (fastStage || !texture) ? kBandedCopyPixels : kBandedPixels;
    const int bandCount = bands && pixels >= bandedFrom ? bands->threads() * kBandsPerThread : 1;
    if (bandCount == 1) {
        drawRows(0, target.height());
    } else {
        const int bandHeight = (rowsTo - rowsFrom + bandCount - 1) / bandCount;
        bands->Run(bandCount, [&](int band) {
            const int from = rowsFrom + band * bandHeight;
            drawRows(from, std::min(rowsTo, from + bandHeight));
        });
    }
    return kOk;
}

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
        if (std::find(deferredFills_.begin(), deferredFills_.end(), target) == deferredFills_.end())
            deferredFills_.push_back(target);
        return kOk;
    }
    if (rects.empty()) return ColorFill(*target, nullptr, color);
    for (const Rect& r : rects) {
        Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, target->width()),
                     std::min(r.bottom, target->height())};
        if (!clipped.Empty()) ColorFill(*target, &clipped, color);
    }
    return kOk;
}

HResult SoftwareDevice::ColorFill(Surface& surface, const Rect* rect, uint32_t color) {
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
    surface.WriteDeferredFill();
    FillLocked(surface, r, p, bands);
    return kOk;
}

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
    const int bandHeight = (r.Height() + bandCount - 1) / bandCount;
    bands->Run(bandCount, [&](int band) {
        const int top = r.top + band * bandHeight;
        const Rect part{r.left, top, r.right, std::min(r.bottom, top + bandHeight)};
        if (!part.Empty()) FillPixels(surface, part, p);
    });
}

HResult SoftwareDevice::StretchRect(Surface& source, const Rect* sourceRect, Surface& dest,
                                    const Rect* destRect, TextureFilter filter) {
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
        std::lock_guard lock(dest.mutex());
        dest.WriteDeferredFill();
        SourceRows rows(source, sr);
        for (int y = 0; y < rows.height(); ++y)
            rows.CopyRow(y, std::span(copy.Row(y), static_cast<size_t>(rows.width())));
        StretchPixels(copy, Rect{0, 0, sr.Width(), sr.Height()}, dest, dr, filter);
        return kOk;
    }
    std::scoped_lock locks(source.mutex(), dest.mutex());
    source.WriteDeferredFill();
    dest.WriteDeferredFill();
    StretchPixels(source, sr, dest, dr, filter);
    return kOk;
}

HResult SoftwareDevice::GetRenderTargetData(Surface& renderTarget, Surface& dest) {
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

HResult SoftwareDevice::Reset(const PresentParameters& params) {
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
        !ValidArgbFormat(params.backBufferFormat)) {
        return kInvalidCall;
    }
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) return kDeviceLost;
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

void SoftwareDevice::RaiseDeviceLost(bool resettable) {
    std::lock_guard lock(mutex_);
    state_ = resettable ? State::NotReset : State::Lost;
}

void SoftwareDevice::MakeResettable() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) state_ = State::NotReset;
}

BandPool::Counts SoftwareDevice::BandsDrawn() const {
    std::lock_guard lock(mutex_);
    return bandPool_ ? bandPool_->counts() : BandPool::Counts{};
}

uint64_t SoftwareDevice::TrianglesDrawn() const {
    std::lock_guard lock(mutex_);
    return triangles_;
}

}  // namespace kav::d3d
