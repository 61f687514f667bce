#pragma once
// One draw call of the software device with everything it reads taken at the call: the vertices, the
// render states, the texture and the values of the active effect. It is drawn at once, or later with
// the other draws of a batch (draw_batch.h): readied under the locks of its surfaces, in the order of
// the calls, then drawn a band of rows at a time, on any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/texture.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

// The pixel program of an effect pass with the values it had when the draw was called.
struct EffectCall {
    std::shared_ptr<const PixelShader> shader;
    RowForm rows;
    EffectValues values;
};

struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    std::vector<RasterVertex> vertices;
    std::shared_ptr<Surface> target;
    std::shared_ptr<Texture> texture;  // null for a draw without texture coordinates
    RenderStates states;
    std::optional<EffectCall> effect;  // none for the fixed texture stage
    bool vectorPaths = true;           // PixelPaths other than Scalar
    bool effectRowPaths = true;        // PixelPaths::Vector
    // Counts the pixels of an effect's draw that its pixel program shades (none when null).
    std::shared_ptr<std::atomic<uint64_t>> programPixels;
};

class PrimitiveDraw {
  public:
    explicit PrimitiveDraw(DrawCall call);
    PrimitiveDraw(const PrimitiveDraw&) = delete;
    PrimitiveDraw& operator=(const PrimitiveDraw&) = delete;

    Surface& target() const { return *call_.target; }
    // The surfaces the draw reads: the texture's and the effect's pictures (the target's when it
    // reads the target).
    std::vector<Surface*> Reads() const;
    bool ReadsTarget() const;
    // Whether the texture's picture is still kept and laid one to one for the first time, which only a
    // draw made at once takes straight into the target.
    bool MayTakePictureStraight() const;

    // Readies the draw, with the target, the texture and the effect's pictures locked: writes what the
    // pictures keep, takes the target's deferred clear under the draw (to be written by the bands with
    // their rows) and works out the rows. `straight` lets a kept picture be written straight into the
    // target, which draws the whole draw here.
    void Prepare(bool straight);
    // After Prepare: the rows from .. to - 1 that the draw and its clear may write (empty when Prepare
    // drew it), the pixels it writes there, and whether it only copies or scales its picture, or fills.
    int rowsFrom() const { return rowsFrom_; }
    int rowsTo() const { return rowsTo_; }
    // Holds every pixel that the draw and its clear may write: the quad's own pixels for a rectangle
    // drawn as one, else the rows and columns its vertices span.
    const Rect& area() const { return area_; }
    double pixels() const { return pixels_; }
    bool copies() const { return copies_; }
    // What drawing it costs, in pixels of a movement: for sharing the rows out among the bands.
    double cost() const { return cost_; }
    // The same with each pixel that is not only copied costing one of a movement, whatever its effect:
    // what sizes the bands, so that a costly effect is cut into more of them and the others keep theirs.
    double evenCost() const { return evenCost_; }
    // Draws rows from .. to - 1 (within the target) of the clear taken and of the draw. Rows apart may
    // be drawn on several threads at once. `streamed`: nothing reads those rows again soon, so that
    // the pixels copied there are written past the caches.
    void DrawRows(int from, int to, bool streamed) const;

  private:
    void DrawBand(int top, int bottom, bool streamed) const;

    DrawCall call_;
    // Worked out by Prepare; read by DrawRows on any thread afterwards.
    BlendMode blend_ = BlendMode::Replace;
    bool opaqueTarget_ = false;
    bool fastStage_ = false;
    bool scaledWanted_ = false;
    bool effectRowsWanted_ = false;
    std::vector<Surface::DeferredFill> fill_;
    int rowsFrom_ = 0;
    int rowsTo_ = 0;
    Rect area_{};
    double pixels_ = 0;
    double cost_ = 0;
    double evenCost_ = 0;
    bool copies_ = false;
};

}  // namespace kav::d3d
