#pragma once
// The gray table of a high-refresh screen as lines of entry bytes (bit index x 16 + OE code), the OE
// time table, and the 640-byte high-refresh parameter block built from them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/scan/scan_library.h"

namespace kav::cfg {

inline constexpr std::size_t kHRParamBlockSize = 640;
using THRParamBlock = std::array<std::uint8_t, kHRParamBlockSize>;
using TOETimeTable = std::array<std::uint32_t, 16>;

// Regions of the block: group count, OE time table, entries per group, row order, entry bytes.
inline constexpr std::size_t kHRGroupCountOffset = 0;
inline constexpr std::size_t kHROETableOffset = 16;
inline constexpr std::size_t kHRGroupSizesOffset = 128;
inline constexpr std::size_t kHRRowOrderOffset = 256;
inline constexpr std::size_t kHREntriesOffset = 384;

// The groups of a gray table text (spaces, line breaks and one trailing ";" dropped, "0x" read as
// hexadecimal). No lines and 0 for an empty or blank text. Returns the number of lines.
int SplitGrayTable(std::string_view Text, std::vector<std::string>& Lines);

// The entry bytes of one group; OE codes not yet in `OEList` are appended to it. Returns the entry
// count. Empty items (a line that begins with ", ") are skipped; a non-number throws EConvertError.
int ParseGrayTableLine(std::string_view Line, std::vector<std::uint8_t>& Bytes,
                       std::vector<std::uint32_t>& OEList);

// A new block holding the group count, the entries per group and the entry bytes; `Total` is the
// number of entries, `MaxOE` the largest OE code (0 without entries). Groups and entries beyond the
// block's regions are counted but not stored.
THRParamBlock FillGrayTableBlock(std::span<const std::string> Lines, std::uint32_t& Total,
                                 std::uint32_t& MaxOE);

// Value k = trunc(u x 2^k). Returns 16.
int BuildOETimeTable(TOETimeTable& Table, double u);

// The sum of the OE times of every entry of every line.
std::uint64_t SumOETimes(std::span<const std::string> Lines, const TOETimeTable& Table);

// The parameter block (row order of the scan at offset 256, reversed when `Reverse`) and its twin
// (row numbers 0, 1, 2, ... there). Returns 640.
int BuildHRParamBlock(const ScanJson& Scan, std::span<const std::string> Lines, bool Reverse, double u,
                      THRParamBlock& Twin, THRParamBlock& Block);

}  // namespace kav::cfg
