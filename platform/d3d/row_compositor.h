#pragma once
// Rows of texels drawn one to one onto the target through the pixel library's vector paths: each
// premultiplied texel scaled by the vertex alpha, then copied or laid over the target pixel. The same
// arithmetic as the device's scalar rows (channel x alpha / 255 rounded to nearest, then
// source + target x (255 - source alpha) / 255), sixteen bytes or more at a time.
#include <cstdint>
#include <memory>

#include "platform/d3d/surface.h"

extern "C" {
union pixman_image;
}

namespace kav::d3d {

// How a scaled texel meets the target pixel.
enum class RowOp {
    Copy,  // replaces it
    Over,  // is laid over it
    Add,   // is added to it (channels saturate)
};

class RowCompositor {
  public:
    // `target` and `texture` are distinct 32-bit ARGB surfaces, both locked by the caller for as long
    // as this object draws. An opaque target has every pixel drawn given full alpha; an opaque texture
    // is read with full alpha whatever its format. `streamed`: nothing reads the rows drawn again
    // before they have left the caches (no later draw lays anything over them), so that the pixels
    // the texels replace are written past the caches however few rows are drawn together; larger
    // rectangles are written so anyway.
    RowCompositor(Surface& target, const Surface& texture, bool over, bool opaqueTarget,
                  bool streamed = false);
    RowCompositor(Surface& target, const Surface& texture, RowOp op, bool opaqueTarget, bool opaqueTexture,
                  bool streamed = false);
    ~RowCompositor();
    RowCompositor(const RowCompositor&) = delete;
    RowCompositor& operator=(const RowCompositor&) = delete;

    // True for the surfaces this class can draw between.
    static bool Handles(const Surface& target, const Surface& texture);

    // Draws `count` texels of texture row `texelY` from column `texelX` onto target row `y` from
    // column `x`, scaled by `alpha` (0..255). A row that continues the rows drawn before it (the same
    // columns, the next target and texture rows, the same alpha) is kept with them and all are drawn
    // as one rectangle at Flush, at the next row that does not continue them, or when this object
    // goes. A caller that reads or writes those pixels in between flushes first.
    void Draw(int x, int y, int texelX, int texelY, int count, uint32_t alpha);
    void Flush();

  private:
    struct Release {
        void operator()(pixman_image* image) const;
    };
    using Image = std::unique_ptr<pixman_image, Release>;

    // Rows kept to be drawn together.
    struct Pending {
        int x = 0, y = 0, texelX = 0, texelY = 0, count = 0, rows = 0;
        uint32_t alpha = 255;
    };
    void Composite(const Pending& rect);

    // Owned by the drawing thread of one DrawPrimitive call.
    Pending pending_;
    Image target_;
    Image texture_;
    Image mask_;  // solid alpha; made again when the alpha changes
    uint32_t maskAlpha_ = 255;
    RowOp op_;
    bool opaqueTarget_;
    bool opaqueTexture_;
    bool streamed_;
};

}  // namespace kav::d3d
