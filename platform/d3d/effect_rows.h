#pragma once
// The rows of an effect whose pixel program has a row form (effect_library.h), drawn a row at a time
// through the pixel library's vector paths wherever its pictures lie on the target texel for texel (a
// mask transition's mask picture may lie anywhere along the rows). Elsewhere the caller runs the pixel
// program on every pixel.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d/choice_runs.h"
#include "platform/d3d/effect_library.h"
#include "platform/d3d/look_rows.h"
#include "platform/d3d/look_segments.h"
#include "platform/d3d/mask_weights.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/row_compositor.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

class EffectRows {
  public:
    // True when rows of `form` can be drawn this way with these values and this blend at all.
    static bool Handles(const RowForm& form, const EffectValues& values, BlendMode blend);
    // What a pixel of `form` drawn this way costs against one of a movement, for sharing a frame's rows
    // out among the band threads.
    static double PixelCost(const RowForm& form);

    // `target` is locked by the caller, and `values` stay unchanged, while this object draws; the
    // effect's pictures are read without their locks, as the pixel program reads them. `form` and
    // `blend` are ones that Handles accepts; `sampling` is the device's sampler. `streamed`: nothing
    // reads the rows drawn again soon (RowCompositor).
    EffectRows(Surface& target, const RowForm& form, const EffectValues& values, BlendMode blend,
               bool opaqueTarget, const LookSampling& sampling, bool streamed = false);

    // Draws columns x0 .. x1 of row y; false, with nothing drawn, where the pictures do not lie on
    // the target texel for texel.
    bool Draw(int y, int x0, int x1, const TriangleSetup& setup);

  private:
    // A picture of the effect placed on one row: its surface and the texel step of the row.
    struct Placed {
        const Surface* surface = nullptr;
        TexelStep step;
    };
    // A run of a movement's row on one page: pixel x shows texel (x + column, row), mixed with texel
    // (x + secondColumn, secondRow) at `weight` of 256 when that is another texel.
    struct MovedRun {
        int x0, x1;
        bool incoming;
        int column, row;
        int secondColumn, secondRow;
        uint32_t weight;
    };
    // A row crosses at most three pages, each a run with an addressed pixel at either end.
    static constexpr int kMovedRuns = 9;
    // Compositors made at their first use, for the rest of the draw.
    struct Compositor {
        const Surface* target;
        const Surface* picture;
        RowOp op;
        bool opaquePicture;
        std::unique_ptr<RowCompositor> rows;
    };

    // The picture of `param` and its step on row y, when it is an ARGB picture other than the target
    // whose texels x0 + step .. x1 + step of its step's row all exist.
    bool Place(Param param, int y, int x0, int x1, const TriangleSetup& setup, Placed& out) const;
    // The incoming ("base_Tex") and the outgoing ("base_Texb") picture of a transition, both placed.
    bool PlaceBoth(int y, int x0, int x1, const TriangleSetup& setup, Placed& in, Placed& out) const;
    // Draws `picture` texel for texel onto the target, at the effect's alpha.
    void DrawPicture(const Placed& picture, int y, int x0, int x1, bool opaquePicture);
    // The colourful forms. The mask page of `param` when it is an ARGB picture of the page's size.
    const Surface* MaskOf(Param param, const Surface& page) const;
    // Places the colour picture on row y in colour_.
    bool PlaceColour(int y, int x0, int x1, const TriangleSetup& setup);
    // Draws `page` coloured where its mask (placed at `maskStep`) covers it with colour_.
    void DrawColoured(const Placed& page, const Surface& mask, const TexelStep& maskStep, int y, int x0,
                      int x1);
    // The same from the page's and the mask's pixels for x0 .. x1 (`page[0]` for x0), read with the
    // alpha bits given (0xFF000000 for an opaque picture).
    void DrawColouredPixels(const uint32_t* page, uint32_t pageAlpha, const uint32_t* mask,
                            uint32_t maskAlpha, int y, int x0, int x1);
    static bool IsArgb(const Surface& s);
    // At the ends of a transition (t <= 0 or t >= 1) only one picture shows: whether it could be
    // drawn; nothing between the ends.
    std::optional<bool> DrawEnd(float t, int y, int x0, int x1, const TriangleSetup& setup);
    bool DrawMovement(int y, int x0, int x1, const TriangleSetup& setup);
    bool DrawFade(int y, int x0, int x1, const TriangleSetup& setup);
    bool DrawMask(int y, int x0, int x1, const TriangleSetup& setup);
    // Runs of the incoming and the outgoing picture, as the row's choice falls.
    bool DrawChoice(int y, int x0, int x1, const TriangleSetup& setup);
    // The row as the segments of its looks where they split so; else its looks resolved, then drawn
    // as runs where they allow and pixel by pixel elsewhere.
    bool DrawLooks(int y, int x0, int x1, const TriangleSetup& setup);
    // Columns x0 .. x1 of row y from looks[0 ..], which are one run: one picture at one weight, the
    // texels stepping one column a pixel, all inside the picture; false when the run is not worth it.
    bool DrawLookRun(const LookTexel* looks, int y, int x0, int x1);
    // One pixel from its look.
    void DrawLookPixel(const LookTexel& look, uint32_t& target) const;
    // The row as the segments of its looks (look_segment_rows.cpp); false, with nothing drawn, where
    // it does not split so.
    bool DrawSegments(int y, int x0, int x1, const TriangleSetup& setup);
    void DrawSegment(const LookSegment& segment, int y, const TriangleSetup& setup);
    // Draws what the compositors keep, before pixels are written without them.
    void FlushCompositors();
    RowCompositor& Rows(Surface& target, const Surface& picture, RowOp op, bool opaqueTarget,
                        bool opaquePicture);

    // Owned by the drawing thread of one band of one DrawPrimitive call.
    Surface& target_;
    RowForm form_;
    const EffectValues& values_;
    RowOp targetOp_;
    bool opaqueTarget_;
    bool streamed_;
    uint32_t alpha_;  // "Alpha" as a level
    std::vector<Compositor> compositors_;
    std::vector<uint8_t> choice_;             // DrawMask: the weights of the row's pixels
    ChoiceRuns choiceRuns_;                   // DrawChoice: the runs of the row
    std::optional<MaskWeights> maskWeights_;  // DrawMask: made at the first row, for the rest of the draw
    Placed colour_;                           // the colourful forms: the colour picture on the current row
    LookSampling sampling_;
    LookPicture lookPictures_[2];      // DrawLooks: the incoming and the outgoing picture
    std::vector<LookTexel> looks_;     // DrawLooks: the row's looks
    SegmentList segments_;             // DrawSegments: the row's segments
    std::vector<uint32_t> mapped_;     // DrawSegments: texel rows mixed for a mapped run
    MovedRun movedRuns_[kMovedRuns];   // DrawMovement: the row's runs
    std::vector<uint32_t> mixedPage_;  // DrawMovement, colourful: a run's page and mask page sampled
    std::vector<uint32_t> mixedMask_;
};

}  // namespace kav::d3d
