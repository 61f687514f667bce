#pragma once
// The row-scan table rows a receiving card needs for a scan count, a gray depth and a refresh factor:
// the bit-plane sequence of one scan row, then one row per (scan row, bit plane) in display order.
#include <cstdint>
#include <vector>

#include "config/model/common/records.h"

namespace kav::cfg {

class TScanTable {
  public:
    // Builds the table at once. Throws std::out_of_range when the rows would exceed `ScanTableDepth`.
    TScanTable(std::uint32_t nscan, std::uint32_t nbits, std::uint32_t nrefreshRate);

    static constexpr std::uint32_t ScanTableDepth = 512;
    static constexpr std::uint32_t BitTableCapacity = 1024;

    std::uint32_t scan = 0;
    std::uint32_t refreshRate = 0;
    std::uint32_t bits = 0;
    std::int64_t Fmax = 0;
    std::uint32_t bitSplit = 0;  // low bit planes shown once per sequence
    std::vector<std::uint8_t> bitTable;
    std::uint32_t bitTableLen = 0;
    TArray_tag_ScanTableRow stable;  // the rows are the first stableLen entries
    std::uint32_t stableLen = 0;

  private:
    void BuildBitTable();
    void BuildRows();
    void InsertBit(std::uint32_t position, std::uint8_t value);
};

// Refresh factor of a display mode: video 6, recommended 3, text 1, anything else 4.
std::uint32_t DisplayModeRefreshFactor(int displayMode);

}  // namespace kav::cfg
