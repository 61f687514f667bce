#pragma once
// A planar 4:2:0 picture of studio range scaled to another size and converted into opaque 32-bit pixels
// of the frame's layout in one pass of our own, with the colour arithmetic of the conversion at the
// picture's own size (yuv420_to_bgra.h), so that a picture looks the same drawn either way. The filter
// (scaling_filter.h) is separable: each output row mixes the rows it needs down the picture into rows
// of 1/64 levels, which are then mixed across into whole levels (chroma at one sample for two pixels
// across, one for each row down) and converted, 32 pixels at a time in vector registers. The weights of
// every output row and column are worked out once for the sizes; each four neighbouring pixels mixed
// across take their samples from one window rearranged for their weights. Large pictures are
// written past the caches. Exactly the rows' pixels are written.
#include <cstdint>
#include <vector>

#include "player/video/video/scaling_filter.h"

namespace kav::playcontrol {

class ScaledYuv420ToBgra {
  public:
    // Readies the conversion of `sourceWidth` x `sourceHeight` luma pixels into `width` x `height`
    // (all above zero). False when this pass does not cover the sizes: a processor without the vector
    // instructions, or a picture shrunk across to less than about half its width (a window of samples
    // then holds too few of four neighbouring pixels'); the scaling library draws those.
    bool Prepare(int sourceWidth, int sourceHeight, int width, int height);
    bool Readied(int sourceWidth, int sourceHeight, int width, int height) const;

    // Converts a picture of the readied size, its planes' corners at `planes` (luma, blue and red
    // difference; the chroma rows and columns half the luma's, rounded up), into `width` pixels of
    // `height` rows at `rows`, `pitch` bytes apart.
    void Convert(const uint8_t* const planes[3], const int strides[3], uint8_t* rows, int pitch);

  private:
    // The output's columns in vectors of eight sums: the four pixels of each half taken from one window
    // of eight samples, with their weights by pairs.
    struct Columns {
        int pairs = 0;                 // pairs of taps an output mixes
        bool oneWindow = false;        // every pair's samples within the first pair's windows
        int groups = 0;                // of 32 outputs: four vectors, packed to 32 levels in order
        std::vector<int32_t> windows;  // each vector's two windows' first samples, low half first
        std::vector<uint8_t> picks;    // each vector's 32 bytes: the samples of each pixel's pairs
        std::vector<int16_t> weights;  // each vector's pairs of weights, 16 a pair of taps
    };
    static bool MakeColumns(const FilterTaps& taps, int outputs, bool pixelOrder, Columns& columns);

    // Every field below is owned by whoever converts with this object (the owner of its picture
    // scaler): the tables kept while the sizes stay, the rows reused for each output row.
    bool readied_ = false;
    int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
    FilterTaps lumaRows_, chromaRows_;
    Columns lumaColumns_, chromaColumns_;
    // The one output row being converted, mixed down (1/64 levels, with room for the windows past the
    // last sample); mixed across, it goes straight into the conversion.
    std::vector<int16_t> lumaDown_, blueDown_, redDown_;
    // The rows and weights one output row mixes down.
    std::vector<const uint8_t*> sourceRows_;
    std::vector<int16_t> rowWeights_;
};

}  // namespace kav::playcontrol
