#include "platform/d3d/primitive_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/d3d/effect_rows.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/row_compositor.h"
#include "platform/d3d/sampler.h"
#include "platform/d3d/scaled_rows.h"
#include "platform/d3d/whole_texture_draw.h"

namespace kav::d3d {

namespace {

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

// Draws that fill their target's deferred clear go through it this many rows at a time, the fill
// and then the draw, so that the rows are still in the cache when they are drawn.
constexpr int kFillChunkRows = 16;

// What a pixel only copied, scaled or filled costs against one of a movement, for sharing the rows out
// among the bands.
constexpr double kCopiedPixelCost = 0.4;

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

BlendMode BlendOf(const RenderStates& st) {
    if (st.alphaBlend && st.destBlend == Blend::InvSrcAlpha &&
        (st.srcBlend == Blend::SrcAlpha || st.srcBlend == Blend::One)) {
        return BlendMode::Over;
    }
    if (st.alphaBlend && st.srcBlend == Blend::One && st.destBlend == Blend::One) return BlendMode::Add;
    return BlendMode::Replace;
}

}  // namespace

PrimitiveDraw::PrimitiveDraw(DrawCall call) : call_(std::move(call)) {}

std::vector<Surface*> PrimitiveDraw::Reads() const {
    std::vector<Surface*> reads;
    if (call_.texture) reads.push_back(&call_.texture->surface());
    if (call_.effect) {
        for (const std::shared_ptr<Texture>& picture : call_.effect->values.textures) {
            if (picture) reads.push_back(&picture->surface());
        }
    }
    return reads;
}

bool PrimitiveDraw::ReadsTarget() const {
    const std::vector<Surface*> reads = Reads();
    return std::find(reads.begin(), reads.end(), call_.target.get()) != reads.end();
}

bool PrimitiveDraw::MayTakePictureStraight() const {
    return call_.texture && call_.texture->surface().KeepsPictureUndrawn();
}

void PrimitiveDraw::Prepare(bool straight) {
    const RenderStates& st = call_.states;
    const std::span<const RasterVertex> vertices = call_.vertices;
    const Texture* texture = call_.texture.get();
    Surface& target = *call_.target;
    // An effect's pictures are read without their locks while the bands draw: no fill may be left
    // deferred in them.
    if (call_.effect) {
        for (const std::shared_ptr<Texture>& picture : call_.effect->values.textures) {
            if (picture) picture->surface().WriteDeferredFill();
        }
    }
    blend_ = BlendOf(st);
    // The picture's pixels are read as they stand (what it keeps is written below, unless the draw
    // takes it straight into the target); the target's deferred clear, if any, is written by the bands
    // together with their rows.
    const bool readsTarget = texture && &texture->surface() == &target;
    opaqueTarget_ = target.format() == Format::X8R8G8B8;
    const bool vectorPaths = call_.vectorPaths;
    // A quad that lies wholly on the clear and writes every pixel it covers takes its rectangle out of
    // the clear instead, which is then never written there; the rest of the clear stays deferred for
    // the quads beside it. Laid over the clear's pixel, it comes out the same as written over it where
    // that pixel is black: transparent black, or opaque black (the drawn pixels then opaque).
    bool onClear = false;
    if (!readsTarget && vectorPaths && call_.primitiveCount == 2 &&
        (blend_ == BlendMode::Replace || blend_ == BlendMode::Over)) {
        const auto p = TriangleOf(call_.type, vertices, 0), q = TriangleOf(call_.type, vertices, 1);
        if (const auto quad = MatchRectangle(*p[0], *p[1], *p[2], *q[0], *q[1], *q[2])) {
            const Rect covered = CoveredPixels(*quad, target);
            const uint32_t black = opaqueTarget_ ? 0x00FFFFFFu : 0xFFFFFFFFu;
            if (blend_ == BlendMode::Replace) {
                onClear = target.TakeFilledRect(covered).has_value();
            } else if (const auto pixel = target.TakeFilledRect(covered)) {
                onClear = true;
                if ((*pixel & black) == 0 || *pixel == 0xFF000000u) {
                    blend_ = BlendMode::Replace;
                    opaqueTarget_ = opaqueTarget_ || *pixel == 0xFF000000u;
                } else {
                    // Not a black clear: the rectangle is cleared by the bands and drawn over.
                    fill_.push_back(Surface::DeferredFill{covered, *pixel});
                }
            }
        }
    }
    if (!readsTarget && !onClear) fill_ = target.TakeDeferredFill();

    // The layers' usual case has its own integer path: texels drawn one to one, colour from the
    // texture and alpha texture x diffuse, one diffuse colour.
    fastStage_ = vectorPaths && !call_.effect && texture && st.colorOp == TextureOp::SelectArg1 &&
                 st.alphaOp == TextureOp::Modulate && blend_ != BlendMode::Add;
    // A texture whose picture is still kept (a video's newest), laid whole and one to one for the first
    // time: the picture is written straight into the target, not into the texture, which keeps it.
    DeferredPicture* const keptPicture = texture ? texture->surface().deferredPicture() : nullptr;
    if (straight && fastStage_ && keptPicture != nullptr && !keptPicture->drawnStraight && !readsTarget &&
        call_.primitiveCount == 2 && (blend_ == BlendMode::Replace || blend_ == BlendMode::Over)) {
        const auto p = TriangleOf(call_.type, vertices, 0), q = TriangleOf(call_.type, vertices, 1);
        const auto quad = MatchRectangle(*p[0], *p[1], *p[2], *q[0], *q[1], *q[2]);
        if (const auto rect = quad ? WholeTextureOneToOne(*quad, target, texture->surface()) : std::nullopt) {
            // The clear under it, unless it was taken out above, is written first.
            for (const Surface::DeferredFill& f : fill_)
                FillPixels(target, f.rect, f.pixel);
            fill_.clear();
            keptPicture->Write(reinterpret_cast<uint8_t*>(target.Row(rect->top) + rect->left),
                               target.pitch());
            keptPicture->drawnStraight = true;
            rowsFrom_ = rowsTo_ = 0;
            area_ = Rect{};
            pixels_ = 0;
            return;
        }
    }
    if (texture) call_.texture->surface().WriteDeferredFill();
    scaledWanted_ =
        fastStage_ && st.addressU == st.addressV && ScaledRows::Handles(target, texture->surface());
    // An effect of a row form is drawn a row at a time where its pictures lie texel for texel.
    effectRowsWanted_ = call_.effectRowPaths && call_.effect &&
                        EffectRows::Handles(call_.effect->rows, call_.effect->values, blend_);

    // The rows the draw covers, with those of its clear.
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
    rowsFrom_ = static_cast<int>(firstRow);
    rowsTo_ = std::max(rowsFrom_, static_cast<int>(lastRow));
    const double firstColumn =
        std::isfinite(left) ? std::clamp(std::floor(left), 0.0, double(target.width())) : 0;
    const double lastColumn =
        std::isfinite(right) ? std::clamp(std::ceil(right) + 1, 0.0, double(target.width())) : target.width();
    area_ = Rect{static_cast<int>(firstColumn), rowsFrom_,
                 std::max(static_cast<int>(firstColumn), static_cast<int>(lastColumn)), rowsTo_};
    if (vectorPaths && call_.primitiveCount == 2) {
        const auto p = TriangleOf(call_.type, vertices, 0), q = TriangleOf(call_.type, vertices, 1);
        if (const auto quad = MatchRectangle(*p[0], *p[1], *p[2], *q[0], *q[1], *q[2]))
            area_ = CoveredPixels(*quad, target);
    }
    pixels_ = columns * (rowsTo_ - rowsFrom_);
    copies_ = !call_.effect && (fastStage_ || !texture);
    evenCost_ = pixels_ * (copies_ ? kCopiedPixelCost : 1.0);
    cost_ = effectRowsWanted_ ? pixels_ * EffectRows::PixelCost(call_.effect->rows) : evenCost_;
    for (const Surface::DeferredFill& f : fill_) {
        rowsFrom_ = std::min(rowsFrom_, f.rect.top);
        rowsTo_ = std::max(rowsTo_, f.rect.bottom);
        area_ = area_.Empty()
                    ? f.rect
                    : Rect{std::min(area_.left, f.rect.left), std::min(area_.top, f.rect.top),
                           std::max(area_.right, f.rect.right), std::max(area_.bottom, f.rect.bottom)};
        const double filled = static_cast<double>(f.rect.Width()) * f.rect.Height();
        pixels_ += filled;
        cost_ += filled * kCopiedPixelCost;
        evenCost_ += filled * kCopiedPixelCost;
    }
}

void PrimitiveDraw::DrawRows(int from, int to, bool streamed) const {
    from = std::max(from, rowsFrom_);
    to = std::min(to, rowsTo_);
    if (from >= to) return;
    Surface& target = *call_.target;
    // With a deferred clear, a few rows of it and then the same rows drawn.
    if (fill_.empty()) {
        DrawBand(from, to, streamed);
        return;
    }
    for (int top = from; top < to; top += kFillChunkRows) {
        const int bottom = std::min(to, top + kFillChunkRows);
        for (const Surface::DeferredFill& f : fill_) {
            const Rect part{f.rect.left, std::max(top, f.rect.top), f.rect.right,
                            std::min(bottom, f.rect.bottom)};
            if (!part.Empty()) FillPixels(target, part, f.pixel);
        }
        DrawBand(top, bottom, streamed);
    }
}

void PrimitiveDraw::DrawBand(int top, int bottom, bool streamed) const {
    const RenderStates& st = call_.states;
    const std::span<const RasterVertex> vertices = call_.vertices;
    const Texture* texture = call_.texture.get();
    const EffectCall* effect = call_.effect ? &*call_.effect : nullptr;
    Surface& target = *call_.target;
    const BlendMode blend = blend_;
    const bool opaqueTarget = opaqueTarget_;
    const bool fastStage = fastStage_;
    const bool vectorPaths = call_.vectorPaths;
    const Sampler sampler(st.magFilter, st.addressU, st.addressV);
    const LookSampling lookSampling{st.magFilter == TextureFilter::Linear, st.addressU, st.addressV};

    auto fixedStage = [&](float u, float v, const Color& d) -> Color {
        if (!texture) return Color{d.r * d.a, d.g * d.a, d.b * d.a, d.a};
        const Color t = sampler.Sample(texture, u, v);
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
        if (effect != nullptr) return effect->shader->Shade(PixelInput{u, v, effect->values, sampler});
        return fixedStage(u, v, d);
    };

    // Made at the first row drawn one to one, for the rest of the band.
    std::optional<RowCompositor> rows;
    std::optional<EffectRows> effectRows;
    std::optional<ScaledRows> scaled;
    uint64_t programPixels = 0;
    // Counted once for the band.
    struct CountOnLeaving {
        const std::shared_ptr<std::atomic<uint64_t>>& counter;
        const uint64_t& pixels;
        ~CountOnLeaving() {
            if (counter && pixels != 0) counter->fetch_add(pixels, std::memory_order_relaxed);
        }
    } count{call_.programPixels, programPixels};
    auto span = [&](int y, int x0, int x1, const TriangleSetup& setup) {
        uint32_t* row = target.Row(y);
        if (fastStage && setup.flatColour) {
            const Surface& src = texture->surface();
            if (const auto step = TexelForTexel(setup, y, src.width(), src.height())) {
                if (!rows && RowCompositor::Handles(target, src))
                    rows.emplace(target, src, blend == BlendMode::Over, opaqueTarget, streamed);
                FixedSpan(row, y, x0, x1, src, step->column, step->row, ToByte(setup.flat.a), st.addressU,
                          st.addressV, blend == BlendMode::Over, opaqueTarget, rows ? &*rows : nullptr);
                return;
            }
            // Scaled along the rows and columns: the library's filters.
            if (scaledWanted_ && std::abs(setup.u.ay) < 1e-9 && std::abs(setup.v.ax) < 1e-9) {
                if (!scaled)
                    scaled.emplace(target, src, blend == BlendMode::Over, opaqueTarget, st.magFilter,
                                   st.addressU);
                scaled->Draw(y, x0, x1, setup.u.a0 + setup.u.ay * y, setup.u.ax, setup.v.a0 + setup.v.ay * y,
                             ToByte(setup.flat.a));
                return;
            }
        }
        if (effectRowsWanted_) {
            if (!effectRows)
                effectRows.emplace(target, effect->rows, effect->values, blend, opaqueTarget, lookSampling,
                                   streamed);
            if (effectRows->Draw(y, x0, x1, setup)) return;
        }
        if (effect != nullptr) programPixels += static_cast<uint64_t>(x1 - x0 + 1);
        if (vectorPaths && effect != nullptr) {
            // The effect's program compiled into its row loop: the same pixels, no call per pixel.
            effect->shader->ShadeSpan(ShadeSpanArgs{effect->values, sampler, setup.u, setup.v, y, x0, x1, row,
                                                    blend, opaqueTarget});
            return;
        }
        for (int x = x0; x <= x1; ++x) {
            detail::BlendInto(row[x], shade(setup.u.At(x, y), setup.v.At(x, y), setup.DiffuseAt(x, y)), blend,
                              opaqueTarget);
        }
    };

    auto triangle = [&](uint32_t i) { return TriangleOf(call_.type, vertices, i); };
    // The layers' quads: two triangles of one rectangle are drawn as whole rows.
    if (vectorPaths && call_.primitiveCount == 2) {
        const auto p = triangle(0), q = triangle(1);
        if (RasterizeRectangle(target, *p[0], *p[1], *p[2], *q[0], *q[1], *q[2], span, top, bottom)) return;
    }
    for (uint32_t i = 0; i < call_.primitiveCount; ++i) {
        const auto p = triangle(i);
        RasterizeTriangle(target, *p[0], *p[1], *p[2], span, top, bottom);
    }
}

}  // namespace kav::d3d
