#include "platform/d3d/scaled_rows.h"

#include <pixman.h>

#include <algorithm>
#include <cstddef>

#include "platform/d3d/pixel.h"

namespace kav::d3d {

namespace {

// Columns drawn with one transform: short enough that the transform's 16.16 fixed-point scale
// strays by less than a thousandth of a texel over them.
constexpr int kChunk = 64;

}  // namespace

void ScaledRows::Release::operator()(pixman_image* image) const {
    if (image != nullptr) pixman_image_unref(image);
}

bool ScaledRows::Handles(const Surface& target, const Surface& texture) {
    const auto argb = [](Format f) { return f == Format::A8R8G8B8 || f == Format::X8R8G8B8; };
    return &target != &texture && argb(target.format()) && argb(texture.format()) && target.width() > 0 &&
           target.height() > 0 && texture.width() > 0 && texture.height() > 0;
}

ScaledRows::ScaledRows(Surface& target, const Surface& texture, bool over, bool opaqueTarget,
                       TextureFilter filter, TextureAddress address)
    : textureWidth_(texture.width()),
      textureHeight_(texture.height()),
      over_(over),
      opaqueTarget_(opaqueTarget),
      nearest_(filter != TextureFilter::Linear) {
    target_.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width(), target.height(), target.Row(0),
                                           target.pitch()));
    // Read only: the library never writes a source image.
    const pixman_format_code_t format =
        texture.format() == Format::X8R8G8B8 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    texture_.reset(pixman_image_create_bits(format, texture.width(), texture.height(),
                                            const_cast<uint32_t*>(texture.Row(0)), texture.pitch()));
    if (!texture_) return;
    pixman_image_set_filter(texture_.get(), nearest_ ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    pixman_image_set_repeat(texture_.get(),
                            address == TextureAddress::Clamp ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NORMAL);
}

ScaledRows::~ScaledRows() = default;

void ScaledRows::Draw(int y, int x0, int x1, double u0, double du, double v, uint32_t alpha) {
    if (x1 < x0 || !target_ || !texture_) return;
    pixman_image* mask = nullptr;
    if (alpha != 255) {
        if (!mask_ || maskAlpha_ != alpha) {
            const auto level = static_cast<uint16_t>(alpha * 0x101);
            const pixman_color_t colour{level, level, level, level};
            mask_.reset(pixman_image_create_solid_fill(&colour));
            maskAlpha_ = alpha;
        }
        mask = mask_.get();
    }
    // The library samples the source at the transform of a target pixel's centre (i + 0.5, 0.5), where
    // texel k spans k .. k + 1; the device samples at (u * width, v * height) in the same units.
    // Nearest sampling takes the texel below an exact boundary where the device takes the one above:
    // the smallest step up makes them agree.
    const double tw = textureWidth_, th = textureHeight_;
    const double nudge = nearest_ ? 1.0 / 65536.0 : 0.0;
    const double sy = v * th;
    for (int start = x0; start <= x1; start += kChunk) {
        const int count = std::min(kChunk, x1 - start + 1);
        const double scale = tw * du;
        const double offset = tw * (u0 + du * start) - 0.5 * scale + nudge;
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = pixman_double_to_fixed(scale);
        transform.matrix[0][2] = pixman_double_to_fixed(offset);
        transform.matrix[1][2] = pixman_double_to_fixed(sy - 0.5 + nudge);
        pixman_image_set_transform(texture_.get(), &transform);
        pixman_image_composite32(over_ ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, texture_.get(), mask, target_.get(),
                                 0, 0, 0, 0, start, y, count, 1);
    }
    if (opaqueTarget_) {
        uint32_t* bits = pixman_image_get_data(target_.get());
        const int stride = pixman_image_get_stride(target_.get());
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                                static_cast<ptrdiff_t>(y) * stride);
        CopyOpaque(row + x0, row + x0, static_cast<size_t>(x1 - x0 + 1));
    }
}

}  // namespace kav::d3d
