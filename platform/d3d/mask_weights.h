#pragma once
// The weights of the incoming picture in the mask transitions, a row at a time, from the grey of the
// mask picture ("mask_Input") wherever the quad lays it: stretched, shrunk or texel for texel. Each
// grey comes out bit for bit as the pixel program reads it (the sampler's places, addressing and float
// arithmetic in the same order), so a hard mask picks the picture of every pixel exactly as the
// program does. The sampling is split in two: the mask's texels are mixed along the row once for each
// mask row the draw reads (per column: the two texels and their weight, found once for the draw), and
// each target row only mixes its two mask rows, four pixels at a time.
#include <cstdint>
#include <vector>

#include "platform/d3d/look_rows.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

// The soft edge of the soft mask transitions, as a share of the progress: a pixel of grey g shows the
// incoming picture at (t x (1 + edge) - g) / edge, held to 0 .. 1.
inline constexpr float kMaskEdge = 0.2f;

class MaskWeights {
  public:
    // `mask` is a 32-bit ARGB surface of at least one texel, unchanged while this object reads it
    // (without its lock, as the pixel program does). `darkFirst`: dark mask pixels show the incoming
    // picture first (else light ones); `soft`: a soft edge instead of a hard one.
    MaskWeights(const Surface& mask, const LookSampling& sampling, bool darkFirst, bool soft);

    const Surface& mask() const { return mask_; }

    // For 0 < t < 1: weights[x - x0] := the weight 0 .. 255 of the incoming picture at pixel x of row y,
    // columns x0 .. x1 of the triangle `setup`: 255 where the grey lies below t and 0 elsewhere for a
    // hard mask, the soft edge's weight rounded to a level for a soft one. False, with nothing written,
    // when the mask's rows do not run along the target's (a turned quad).
    bool Row(const TriangleSetup& setup, int y, int x0, int x1, float t, uint8_t* weights);

    // The grey 0 .. 1 the pixel program reads at the same pixels (already turned round when light
    // pixels come first), with the same conditions; what Row weighs.
    bool Greys(const TriangleSetup& setup, int y, int x0, int x1, float* greys);

  private:
    // One mask row mixed along the target's columns: at each column the texel left of the sample
    // (its red and alpha, 0 .. 1), and the texel mixed with its right neighbour at the column's weight.
    struct Line {
        int row = -1;  // the mask row, -1 when not made
        std::vector<float> red, alpha, mixedRed, mixedAlpha;
    };

    // Finds the columns of x0 .. x1 of row y, keeping those found before when they still hold.
    void PlaceColumns(const TriangleSetup& setup, int y, int x0, int x1);
    // Line of mask row `row`, made when missing; never the one of mask row `keep`.
    const Line& LineOf(int row, int keep);
    // The greys of columns x0 .. x1 of the current row into greys_.
    void MixRows(const Line& top, const Line& bottom, float ay, bool centre, int x0, int x1);

    // Owned by the drawing thread of one band, like the EffectRows that holds it.
    const Surface& mask_;
    LookSampling sampling_;
    bool darkFirst_;
    bool soft_;
    uint32_t opaque_;  // 0xFF000000 for an X8R8G8B8 mask
    // The columns placed: first_ .. first_ + count - 1, of the plane u; `fixed` when u does not
    // change down the columns, so that they hold for every row.
    int first_ = 0;
    int last_ = -1;
    bool fixed_ = false;
    double planeA0_ = 0, planeAx_ = 0;
    std::vector<int32_t> left_, right_;  // the addressed texel columns of each target column
    std::vector<float> weight_;          // the weight of the right texel
    std::vector<uint32_t> centre_;       // ~0 where the sample falls on the left texel's centre
    Line lines_[2];
    std::vector<float> greys_;
};

}  // namespace kav::d3d
