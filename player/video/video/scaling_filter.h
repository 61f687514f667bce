#pragma once
// The weights of a picture's samples along one direction of a separable scaling filter: each output
// sample at the centre (output + 1/2) x scale - 1/2 of the source's samples, `scale` source samples
// apart; when enlarging the two samples around the centre mixed linearly, when shrinking a triangle as
// wide as the shrink (every sample closer than `scale` to the centre, weighted by its nearness), so that
// each source sample counts for as much as the next. Samples past the edges are the edge's own.
#include <cstdint>
#include <vector>

namespace kav::playcontrol {

// 1/16384 in the weights: each output's sum exactly this.
inline constexpr int kFilterOne = 1 << 14;

struct FilterTaps {
    int taps = 0;                  // the most samples an output mixes
    std::vector<int> first;        // each output's first source sample, within 0..size - 1
    std::vector<int16_t> weights;  // `taps` of each output's from its first; zero past its own
};

// `outputs` samples from `size` source samples. The first and the last sample an output mixes have
// weights above zero, and none past the source.
FilterTaps MakeFilterTaps(double scale, int outputs, int size);

}  // namespace kav::playcontrol
