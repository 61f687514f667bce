/*
 * Builds the table that tells each output sample along one axis which source samples it mixes and
 * in what shares. The first pass handles one output at a time: it weighs the samples around the
 * centre, rounds them to integers summing to kFilterOne and trims zero ends. Rows differ in
 * length, so only afterwards is the widest known, and a second pass packs them into one flat array
 * with that stride.
 */
#include "player/video/video/scaling_filter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kav::playcontrol {

FilterTaps MakeFilterTaps(double scale, int outputs, int size) {
    FilterTaps filter;
    if (outputs <= 0 || size <= 0) return filter;
    const double reach = std::max(scale, 1.0);
    std::vector<std::vector<int>> each(static_cast<size_t>(outputs));
    filter.first.resize(static_cast<size_t>(outputs));
    std::vector<double> real;
    for (int out = 0; out < outputs; ++out) {
        const double centre = (out + 0.5) * scale - 0.5;
        // Samples strictly within reach of the centre, those outside the source counted as its edge.
        const int low = static_cast<int>(std::floor(centre - reach)) + 1;
        // Both ends are exclusive: with scale 2, output 0 has centre 0.5 and reach 2, so low is -1
        // and high is 2.
        const int high = static_cast<int>(std::ceil(centre + reach)) - 1;
        const int first = std::clamp(low, 0, size - 1), last = std::clamp(high, 0, size - 1);
        real.assign(static_cast<size_t>(last - first + 1), 0.0);
        double sum = 0;
        for (int i = low; i <= high; ++i) {
            const double weight = std::max(0.0, 1.0 - std::abs(i - centre) / reach);
            // Samples outside add to the edge's slot: weights 1/4, 3/4, 3/4, 1/4 for -1..2 become
            // 1, 3/4, 1/4 for 0..2.
            real[static_cast<size_t>(std::clamp(i, 0, size - 1) - first)] += weight;
            sum += weight;
        }
        // Rounded to the fixed point, the rounding's remainder given to the largest weight: a flat
        // picture keeps its levels exactly.
        std::vector<int>& fixed = each[static_cast<size_t>(out)];
        fixed.resize(real.size());
        int total = 0;
        for (size_t t = 0; t < real.size(); ++t) {
            // At scale 4/3, 0.375, 0.875, 0.125 over 1.375 round to 4468, 10426, 1489, one short
            // of 16384, so the middle becomes 10427.
            fixed[t] = static_cast<int>(std::lround(real[t] / sum * kFilterOne));
            total += fixed[t];
        }
        *std::max_element(fixed.begin(), fixed.end()) += kFilterOne - total;
        // Samples whose weight rounded to nothing at either end are left out.
        size_t from = 0, to = fixed.size();
        // Neither loop needs a bounds check: the weights sum to kFilterOne, so one is not zero.
        while (fixed[from] == 0)
            ++from;
        while (fixed[to - 1] == 0)
            --to;
        fixed = std::vector<int>(fixed.begin() + static_cast<ptrdiff_t>(from),
                                 fixed.begin() + static_cast<ptrdiff_t>(to));
        filter.first[static_cast<size_t>(out)] = first + static_cast<int>(from);
        filter.taps = std::max(filter.taps, static_cast<int>(fixed.size()));
    }
    filter.weights.assign(static_cast<size_t>(outputs) * static_cast<size_t>(filter.taps), 0);
    for (int out = 0; out < outputs; ++out) {
        const std::vector<int>& fixed = each[static_cast<size_t>(out)];
        for (size_t t = 0; t < fixed.size(); ++t)
            filter.weights[static_cast<size_t>(out) * static_cast<size_t>(filter.taps) + t] =
                static_cast<int16_t>(fixed[t]);
    }
    return filter;
}

}  // namespace kav::playcontrol
