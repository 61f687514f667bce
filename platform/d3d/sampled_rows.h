#pragma once
// Rows of the two pictures of a transition read with the linear filter at places both pictures share,
// mixed by the progress: the building blocks of the transitions that distort both pictures alike
// (effects/distortions.cpp). Integer arithmetic with 8-bit weights, rounded as MixTexels and MixPixels
// round, eight pixels at a time where the processor has AVX2 (there the mix of the two pictures is one
// rounding multiply, a level off MixPixels in about one mix of 8,000); texels outside the pictures are
// addressed as the sampler addresses them.
#include <cstdint>

#include "platform/d3d/look_rows.h"

namespace kav::d3d {

// Two pictures of one size and layout, read at the same places and mixed.
struct MixedPictures {
    LookPicture incoming;
    LookPicture outgoing;
    TextureAddress addressU = TextureAddress::Clamp;
    TextureAddress addressV = TextureAddress::Clamp;
    uint32_t k = 0;  // the incoming picture's weight, 0..255
};

// out[i] := texel column c + i of both pictures, each mixed from its texel rows y and y + 1 by wy
// (0..256), then the outgoing one mixed into the incoming one by k.
void MixColumns(const MixedPictures& pictures, int c, int y, uint32_t wy, int count, uint32_t* out);

// out[i] := both pictures read between texel columns c + i and c + i + 1 at the weight wx (0..256) of
// the right one, each mixed from its texel rows y and y + 1 by wy first, then the outgoing one mixed into
// the incoming one by k: the rows of both pictures moved by one shift, as MixColumns, ResampleRow and
// MixRows round them.
void MixShifted(const MixedPictures& pictures, int c, int y, uint32_t wx, uint32_t wy, int count,
                uint32_t* out);

// out[i] := `row` read at `at` + i x `step` texels (fixed point with 32 fractional bits; position 0 is
// row[0]): the texel left of the place mixed with the one right of it by the place's fraction rounded
// to 1/256. Every place lies at 0 or after, and `row` holds the texel after the last place and eight
// more.
void ResampleRow(const uint32_t* row, int64_t at, int64_t step, int count, uint32_t* out);

// sums (as AddChannels adds them) += the pixels ResampleRow gives.
void ResampleAdding(const uint32_t* row, int64_t at, int64_t step, int count, uint16_t* sums);

// out[i] := outgoing[i] mixed into incoming[i] by k (0..255), as MixPixels mixes them.
void MixRows(const uint32_t* outgoing, const uint32_t* incoming, uint32_t k, int count, uint32_t* out);

// Where each pixel of a row reads both pictures: the texel left above its place and the weights of
// the texel right of it and of the one below, 0..256.
struct RowPlaces {
    int32_t* x;
    int32_t* y;
    int32_t* wx;
    int32_t* wy;
};

// out[i] := both pictures read at place i, the outgoing one mixed into the incoming one by k.
void MixPlaces(const MixedPictures& pictures, const RowPlaces& places, int count, uint32_t* out);

// sums[4 i ..] += the four channels of row[i], in an order of the sums' own (MeanChannels reads it).
void AddChannels(const uint32_t* row, int count, uint16_t* sums);
// out[i] := the channels summed from n rows by AddChannels, each divided by n (a power of two up to
// 256), rounded.
void MeanChannels(const uint16_t* sums, int n, int count, uint32_t* out);

// Whether the processor runs the eight-pixel paths above (else each runs a pixel at a time). The
// environment variable KAV_NARROW_ROWS=1 asks for the pixel-at-a-time paths on any processor, so that
// they can be checked where the wide ones would run.
bool WideSampledRows();

}  // namespace kav::d3d
