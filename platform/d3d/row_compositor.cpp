#include "platform/d3d/row_compositor.h"

#include <pixman.h>

#include <cstddef>

#include "platform/d3d/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kav::d3d {

namespace {

pixman_format_code_t PixmanFormat(Format format) {
    return format == Format::X8R8G8B8 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
}

// Sets the alpha of `count` pixels to full.
void SetFullAlpha(uint32_t* pixels, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), full));
    }
#endif
    for (; i < count; ++i)
        pixels[i] |= 0xFF000000u;
}

}  // namespace

void RowCompositor::Release::operator()(pixman_image* image) const {
    if (image != nullptr) pixman_image_unref(image);
}

bool RowCompositor::Handles(const Surface& target, const Surface& texture) {
    const auto argb = [](Format f) { return f == Format::A8R8G8B8 || f == Format::X8R8G8B8; };
    return &target != &texture && argb(target.format()) && argb(texture.format()) && target.width() > 0 &&
           target.height() > 0 && texture.width() > 0 && texture.height() > 0;
}

RowCompositor::RowCompositor(Surface& target, const Surface& texture, bool over, bool opaqueTarget,
                             bool streamed)
    : RowCompositor(target, texture, over ? RowOp::Over : RowOp::Copy, opaqueTarget, false, streamed) {}

RowCompositor::RowCompositor(Surface& target, const Surface& texture, RowOp op, bool opaqueTarget,
                             bool opaqueTexture, bool streamed)
    : op_(op),
      opaqueTarget_(opaqueTarget),
      opaqueTexture_(opaqueTexture || texture.format() == Format::X8R8G8B8),
      streamed_(streamed) {
    // The target is drawn as premultiplied ARGB whatever its format, as the scalar rows do; an opaque
    // target's alpha is set afterwards, while the row is still in the cache.
    target_.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width(), target.height(), target.Row(0),
                                           target.pitch()));
    // Read only: the library never writes a source image.
    const pixman_format_code_t textureFormat =
        opaqueTexture ? PIXMAN_x8r8g8b8 : PixmanFormat(texture.format());
    texture_.reset(pixman_image_create_bits(textureFormat, texture.width(), texture.height(),
                                            const_cast<uint32_t*>(texture.Row(0)), texture.pitch()));
}

RowCompositor::~RowCompositor() {
    Flush();
}

void RowCompositor::Draw(int x, int y, int texelX, int texelY, int count, uint32_t alpha) {
    if (count <= 0 || !target_ || !texture_) return;
    Pending& p = pending_;
    if (p.rows > 0 && x == p.x && count == p.count && texelX == p.texelX && y == p.y + p.rows &&
        texelY == p.texelY + p.rows && alpha == p.alpha) {
        ++p.rows;
        return;
    }
    Flush();
    pending_ = Pending{x, y, texelX, texelY, count, 1, alpha};
}

void RowCompositor::Flush() {
    if (pending_.rows > 0) Composite(pending_);
    pending_.rows = 0;
}

namespace {

// Row `y` of `image`, `x` pixels in.
uint32_t* PixelsAt(pixman_image* image, int x, int y) {
    auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    return reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * pixman_image_get_stride(image)) + x;
}

}  // namespace

void RowCompositor::Composite(const Pending& r) {
    // At full alpha, an opaque texel copied or laid over replaces the pixel, and any texel copied into
    // an opaque target replaces it with full alpha: either way the pixel becomes the texel made opaque,
    // in one pass over the row instead of the library's copy and then the alpha set.
    const bool replaces =
        r.alpha == 255 && ((opaqueTexture_ && op_ != RowOp::Add) || (opaqueTarget_ && op_ == RowOp::Copy));
    if (replaces) {
        const auto bytes = static_cast<size_t>(r.count) * static_cast<size_t>(r.rows) * 4;
        const auto copy = streamed_ || bytes >= kStreamedBytes ? CopyOpaqueStreamed : CopyOpaque;
        for (int row = 0; row < r.rows; ++row) {
            copy(PixelsAt(texture_.get(), r.texelX, r.texelY + row), PixelsAt(target_.get(), r.x, r.y + row),
                 static_cast<size_t>(r.count));
        }
        return;
    }
    pixman_image* mask = nullptr;
    if (r.alpha != 255) {
        if (!mask_ || maskAlpha_ != r.alpha) {
            const auto level = static_cast<uint16_t>(r.alpha * 0x101);
            const pixman_color_t colour{level, level, level, level};
            mask_.reset(pixman_image_create_solid_fill(&colour));
            maskAlpha_ = r.alpha;
        }
        mask = mask_.get();
    }
    const pixman_op_t op = op_ == RowOp::Over  ? PIXMAN_OP_OVER
                           : op_ == RowOp::Add ? PIXMAN_OP_ADD
                                               : PIXMAN_OP_SRC;
    pixman_image_composite32(op, texture_.get(), mask, target_.get(), r.texelX, r.texelY, 0, 0, r.x, r.y,
                             r.count, r.rows);
    if (opaqueTarget_) {
        for (int y = r.y; y < r.y + r.rows; ++y)
            SetFullAlpha(PixelsAt(target_.get(), r.x, y), r.count);
    }
}

}  // namespace kav::d3d
