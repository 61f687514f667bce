/*
 * Holds small stateless helpers: rounding, sequence numbers that avoid the escape bytes, version
 * parsing, and sorting, merging and comparing of number arrays. The caller owns the state they
 * work on, such as the NextSeqNum counter and the arrays changed in place.
 */
#include "config/model/common/numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>

#include "config/model/common/text_convert.h"

namespace kav::cfg {

int64_t RoundHalfUp(double x) {
    double whole = std::trunc(x);
    auto result = static_cast<int64_t>(whole);
    // 2.5 gives 2 + 1 = 3, while -2.7 leaves a difference of -0.7 and stays at -2.
    if (x - whole >= 0.5) ++result;
    return result;
}

uint32_t RandomSeqNum(uint32_t from, uint32_t to) {
    // Finding one usable value first guarantees that the redraw loop below can end; an empty range
    // also throws here, before to - 1 is used as a bound.
    uint32_t usable = 0;
    for (uint32_t v = from; v < to && usable == 0; ++v) {
        if (!IsEscapeByte(v)) ++usable;
    }
    if (usable == 0) throw std::invalid_argument("RandomSeqNum: no usable value in range");
    for (;;) {
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<uint32_t> pick(from, to - 1);
        uint32_t value = pick(generator);
        if (!IsEscapeByte(value)) return value;
    }
}

uint32_t NextSeqNum(uint32_t low, uint32_t high, uint32_t& counter) {
    // After at most high - low + 2 steps every value of the cycle has been visited once.
    uint64_t steps = static_cast<uint64_t>(high > low ? high - low : 0) + 2;
    do {
        ++counter;
        // With low 0 and high 255, a counter of 254 steps to 255 and wraps to 1; 0x59 moves on to
        // 0x5C because 0x5A and 0x5B are skipped.
        if (counter >= high) counter = low + 1;
        if (!IsEscapeByte(counter)) return counter;
    } while (--steps > 0);
    throw std::invalid_argument("NextSeqNum: the range holds only escape bytes");
}

int64_t VersionTextToInt(std::string_view text) {
    if (text.size() < 2) return 0;
    return ParseIntText(text.substr(1, 6)).value_or(0);
}

void SortCardinals(TCardinalArray& values, bool descending) {
    if (values.size() < 2) return;
    if (descending) {
        std::sort(values.begin(), values.end(), std::greater<>());
    } else {
        std::sort(values.begin(), values.end());
    }
}

void SortCardinalRange(TCardinalArray& values, size_t start, size_t end, bool descending) {
    if (values.size() < 2 || start >= end || end >= values.size()) return;
    auto first = values.begin() + static_cast<std::ptrdiff_t>(start);
    // The end position is inclusive, so one is added to get the past-the-end iterator: start 1 and
    // end 3 sort three elements.
    auto last = values.begin() + static_cast<std::ptrdiff_t>(end) + 1;
    if (descending) {
        std::sort(first, last, std::greater<>());
    } else {
        std::sort(first, last);
    }
}

void AddUniqueCardinal(TCardinalArray& values, uint32_t value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

void MergeRateStrings(TCardinalArray& values, std::span<const std::string> texts) {
    for (const auto& text : texts) {
        auto value = ParseIntText(text);
        if (!value || *value < 0) continue;
        AddUniqueCardinal(values, static_cast<uint32_t>(*value));
    }
}

uint32_t SumBytes(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return sum;
}

bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // The size test must come first because std::equal reads as many elements of b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace kav::cfg
