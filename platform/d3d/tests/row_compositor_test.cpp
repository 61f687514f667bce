// Rectangles of texels drawn one to one through the row compositor: each target pixel inside the
// rectangle comes out as the texel copied or laid over it at the vertex alpha, the alpha made full
// where the target or the texture is opaque, for rows drawn one by one and kept together, small
// rectangles and ones large enough to be written past the caches; every pixel outside is untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/d3d/row_compositor.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {
namespace {

// channel x alpha / 255, rounded to nearest.
uint32_t Scale(uint32_t channel, uint32_t alpha) {
    return (2 * channel * alpha + 255) / 510;
}

uint32_t ScaleAll(uint32_t pixel, uint32_t alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Scale((pixel >> shift) & 0xFF, alpha) << shift;
    return out;
}

// Premultiplied texels of every alpha from 0 to 255 along a row; their colours stay within the alpha.
uint32_t Texel(int x, int y) {
    const auto a = static_cast<uint32_t>(x * 7 + y * 3) % 256;
    const uint32_t r = a * static_cast<uint32_t>(x % 5) / 4, g = a * static_cast<uint32_t>(y % 3) / 2,
                   b = a / 3;
    return a << 24 | r << 16 | g << 8 | b;
}

// The target before the draw: an opaque pattern of its own.
uint32_t Before(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 40503 + y * 2654435761u) % 0x1000000u;
}

struct Case {
    const char* name;
    Format target;
    Format texture;
    RowOp op;
    bool opaqueTexture;  // the texture is declared opaque
    uint32_t alpha;
    int width, rows;  // of the rectangle drawn
    bool streamed;    // the caller says nothing reads the rows again soon
};

// What the pixel becomes, worked out from the texel and the pixel before it.
uint32_t Expected(const Case& c, uint32_t texel, uint32_t before) {
    const bool opaqueTexel = c.opaqueTexture || c.texture == Format::X8R8G8B8;
    if (opaqueTexel) texel |= 0xFF000000u;
    const uint32_t source = ScaleAll(texel, c.alpha);
    uint32_t out = source;
    if (c.op == RowOp::Over) {
        const uint32_t keep = 255 - (source >> 24);
        out = source + ScaleAll(before, keep);
    }
    if (c.target == Format::X8R8G8B8) out |= 0xFF000000u;
    return out;
}

TEST(RowCompositor, DrawsEachPixelAsItsTexelMeetsTheTarget) {
    // 600 x 120 pixels hold 288,000 bytes, more than a processor's own cache keeps of them.
    const Case cases[] = {
        {"translucent texels copied into an opaque target", Format::X8R8G8B8, Format::A8R8G8B8, RowOp::Copy,
         false, 255, 37, 3, false},
        {"translucent texels copied into an opaque target, written past the caches", Format::X8R8G8B8,
         Format::A8R8G8B8, RowOp::Copy, false, 255, 37, 3, true},
        {"translucent texels copied into an opaque target, large", Format::X8R8G8B8, Format::A8R8G8B8,
         RowOp::Copy, false, 255, 600, 120, false},
        {"translucent texels copied into a target with alpha", Format::A8R8G8B8, Format::A8R8G8B8,
         RowOp::Copy, false, 255, 37, 3, true},
        {"translucent texels copied at half alpha into an opaque target", Format::X8R8G8B8, Format::A8R8G8B8,
         RowOp::Copy, false, 128, 37, 3, true},
        {"translucent texels laid over an opaque target", Format::X8R8G8B8, Format::A8R8G8B8, RowOp::Over,
         false, 255, 37, 3, true},
        {"texels declared opaque laid over a target with alpha", Format::A8R8G8B8, Format::A8R8G8B8,
         RowOp::Over, true, 255, 37, 3, true},
        {"opaque-format texels copied into a target with alpha, large", Format::A8R8G8B8, Format::X8R8G8B8,
         RowOp::Copy, false, 255, 600, 120, false},
    };
    constexpr int kW = 620, kH = 130;
    constexpr int kX = 3, kY = 2, kTexelX = 1, kTexelY = 4;
    for (const Case& c : cases) {
        Surface target(kW, kH, c.target, Pool::SystemMem, kUsageNone, 0);
        Surface texture(kW, kH, c.texture, Pool::SystemMem, kUsageNone, 0);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                target.Row(y)[x] = Before(x, y);
                // An opaque texture's unused byte holds anything.
                texture.Row(y)[x] = c.texture == Format::X8R8G8B8 || c.opaqueTexture
                                        ? (Texel(x, y) & 0xFFFFFFu) | (static_cast<uint32_t>(x) % 256) << 24
                                        : Texel(x, y);
            }
        }
        {
            RowCompositor rows(target, texture, c.op, c.target == Format::X8R8G8B8, c.opaqueTexture,
                               c.streamed);
            for (int row = 0; row < c.rows; ++row)
                rows.Draw(kX, kY + row, kTexelX, kTexelY + row, c.width, c.alpha);
        }
        int wrong = 0;
        for (int y = 0; y < kH && wrong < 5; ++y) {
            for (int x = 0; x < kW && wrong < 5; ++x) {
                const bool inside = x >= kX && x < kX + c.width && y >= kY && y < kY + c.rows;
                const uint32_t expected =
                    inside ? Expected(c, texture.Row(y - kY + kTexelY)[x - kX + kTexelX], Before(x, y))
                           : Before(x, y);
                if (target.Row(y)[x] != expected) {
                    ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is " << std::hex
                                  << target.Row(y)[x] << ", not " << expected;
                    ++wrong;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kav::d3d
