/*
 * Works out in what order, and how often, the bit planes of a gray depth are shown, then expands
 * that order into table rows for every scan row. The constructor runs two steps whose order
 * matters: BuildBitTable chooses bitSplit and fills bitTable through InsertBit, and BuildRows then
 * reads bitTable, bitTableLen and bitSplit to fill stable. Either step can throw
 * std::out_of_range, and then no object comes into being.
 */
#include "config/model/scan/scan_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "config/model/common/enums.h"
#include "config/model/common/numbers.h"

namespace kav::cfg {
namespace {

std::int64_t R(double x) {
    return RoundHalfUp(x);
}

// count(a): the planes below a shown once each, plus the repeats of the planes a .. bits-1.
std::int64_t PlaneCount(std::uint32_t a, std::uint32_t bits) {
    // With a = 8 and bits = 12 the result is 8 + 1 + 2 + 4 + 8 = 23. From a = 15 upward it no
    // longer changes.
    const std::uint32_t first = std::min<std::uint32_t>(a, 15);
    std::int64_t count = first;
    for (std::uint32_t b = first; b < bits; ++b)
        count += R(std::pow(2.0, static_cast<double>(b - first)));
    return count;
}

}  // namespace

TScanTable::TScanTable(std::uint32_t nscan, std::uint32_t nbits, std::uint32_t nrefreshRate)
    : scan(nscan),
      refreshRate(nrefreshRate),
      bits(nbits),
      bitTable(BitTableCapacity, 0),
      stable(ScanTableDepth) {
    BuildBitTable();
    BuildRows();
}

void TScanTable::InsertBit(std::uint32_t position, std::uint8_t value) {
    if (bitTableLen >= BitTableCapacity) throw std::out_of_range("scan table: bit-plane sequence too long");
    std::uint32_t p = position;
    // A position past the end wraps to the front: with 22 entries, 24 becomes 24 - 22 - 1 = 1. A
    // position equal to the length appends.
    if (p > bitTableLen) p = p - bitTableLen - 1;
    p = std::min(p, bitTableLen);
    for (std::uint32_t i = bitTableLen; i > p; --i)
        bitTable[i] = bitTable[i - 1];
    bitTable[p] = value;
    ++bitTableLen;
}

void TScanTable::BuildBitTable() {
    // A sequence shorter than 512 / scan keeps scan times its length below ScanTableDepth. For 16
    // scan rows the limit is 32, so 12 bits split at 8, the first count (23) under it.
    const std::int64_t limit = std::min<std::int64_t>(scan == 0 ? 0 : 512 / scan, 32);
    bitSplit = bits;
    for (std::uint32_t a = 0; a < bits; ++a) {
        Fmax = PlaneCount(a, bits);
        if (Fmax < limit) {
            bitSplit = a;
            break;
        }
    }

    bitTableLen = 0;
    for (std::uint32_t v = 0; v <= bitSplit; ++v)
        InsertBit(bitTableLen, static_cast<std::uint8_t>(v));

    // Interleave: the high end of the sequence moves between the low planes, the length staying put.
    const std::uint32_t length = bitTableLen;
    for (std::uint32_t e = 0; e < length / 2; ++e) {
        // Setting the length back drops the entry that was just copied forward: 0 1 2 3 4 becomes
        // 0 4 1 2 3, then 0 4 1 3 2.
        InsertBit(2 * e + 1, bitTable[length - 1]);
        bitTableLen = length;
    }

    // Planes above the split are spread evenly, 2^(b - bitSplit) times each.
    std::uint32_t offset = 0;
    for (std::uint32_t b = bitSplit + 1; b < bits; ++b) {
        const auto c = static_cast<std::uint32_t>(R(std::pow(2.0, static_cast<double>(b - bitSplit))));
        const double step = static_cast<double>(bitTableLen) / static_cast<double>(c);
        for (std::uint32_t d = 0; d < c; ++d) {
            // d * step is measured on the sequence as it was before this plane, so + d makes up
            // for the copies already inserted.
            const auto position = static_cast<std::uint32_t>(R(d * step + d)) + offset;
            InsertBit(position, static_cast<std::uint8_t>(b));
        }
        offset += 2;
    }
}

void TScanTable::BuildRows() {
    stableLen = 0;
    auto add = [this](std::uint32_t row, std::uint32_t bit, std::uint32_t oe) {
        if (stableLen >= ScanTableDepth) {
            throw std::out_of_range("scan table: " + std::to_string(scan) + " scan rows at " +
                                    std::to_string(bits) + " bits need more than " +
                                    std::to_string(ScanTableDepth) + " rows");
        }
        stable[stableLen++] = {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(bit),
                               static_cast<std::uint8_t>(oe)};
    };

    // Factor 1 bypasses bitTable: the planes go out in ascending order, giving scan * bits rows.
    if (refreshRate == 1) {
        for (std::uint32_t n = 0; n < scan; ++n) {
            for (std::uint32_t k = 0; k < bits; ++k)
                add(n, k, k);
        }
        return;
    }
    // Leaves the table empty and keeps the division below from dividing by zero.
    if (refreshRate == 0) return;
    const double step = static_cast<double>(bitTableLen) / static_cast<double>(refreshRate);
    for (std::uint32_t c = 0; c < refreshRate; ++c) {
        // Neighbouring parts round the same product, so they meet without gap or overlap: 27
        // entries in 4 parts are cut at 7, 14 and 20.
        const std::int64_t from = R(step * c);
        const std::int64_t to = R(step * (c + 1));
        for (std::uint32_t n = 0; n < scan; ++n) {
            for (std::int64_t t = from; t < to; ++t) {
                const std::uint8_t bit = bitTable[static_cast<std::size_t>(t)];
                add(n, bit, std::min<std::uint32_t>(bit, bitSplit));
            }
        }
    }
}

std::uint32_t DisplayModeRefreshFactor(int displayMode) {
    switch (displayMode) {
        case Display_Video:
            return 6;
        case Display_Recommended:
            return 3;
        case Display_Text:
            return 1;
        default:
            return 4;
    }
}

}  // namespace kav::cfg
