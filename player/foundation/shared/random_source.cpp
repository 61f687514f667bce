/*
 * Builds a new generator for each draw, so no state is kept between calls.
 */
#include "player/foundation/shared/random_source.h"

#include <random>

namespace kav::foundation {

int ReseededRandomSource::RandomRange(int from, int to) {
    if (to <= from) return from;
    std::mt19937 generator{std::random_device{}()};
    // The distribution includes both its ends, hence to - 1.
    return std::uniform_int_distribution<int>(from, to - 1)(generator);
}

}  // namespace kav::foundation
