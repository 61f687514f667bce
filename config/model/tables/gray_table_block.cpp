/*
 * Parses the gray table text of a high-refresh screen and packs it into the parameter block.
 * SplitGrayTable yields the groups, and ParseGrayTableLine turns one group into entry bytes;
 * FillGrayTableBlock and SumOETimes both go through it, so they see the same entries.
 * BuildHRParamBlock then adds the OE times, which need the unit `u`, and the row order.
 */
#include "config/model/tables/gray_table_block.h"

#include <algorithm>
#include <cmath>

#include "config/model/common/files.h"
#include "config/model/common/shared_data.h"
#include "config/model/tables/scan_description.h"
#include "config/model/tables/table_text.h"

namespace kav::cfg {

int SplitGrayTable(std::string_view Text, std::vector<std::string>& Lines) {
    Lines.clear();
    if (RemoveChars(Text, " \t\r\n").empty()) return 0;
    // Spaces and line breaks go first, so that a closing ';' followed by a line break is still the
    // last character and can be dropped; otherwise an empty group would follow it.
    std::string text = RemoveChars(Text, "\r\n ");
    if (!text.empty() && text.back() == ';') text.pop_back();
    Lines = SplitPieces(ReplaceAll(text, "0x", "$"), ";");
    return static_cast<int>(Lines.size());
}

// `Bytes` starts anew on each call while `OEList` keeps growing, which lets a caller collect the
// codes of all lines in one list.
int ParseGrayTableLine(std::string_view Line, std::vector<std::uint8_t>& Bytes,
                       std::vector<std::uint32_t>& OEList) {
    Bytes.clear();
    int count = 0;
    for (const auto& item : SplitPieces(Line, ",")) {
        // A group whose first column is empty begins with the separator: nothing stands before it.
        if (item.empty()) continue;
        ++count;
        const auto numbers = SplitPieces(RemoveChars(item, "[]"), "-");
        const std::int32_t bit = TextToInt(numbers[0]);
        const std::int32_t oe = numbers.size() > 1 ? TextToInt(numbers[1]) : 0;
        // Both numbers must lie in 0..15 for the byte to keep them apart. "[3-5]" gives 3 x 16 + 5
        // = 53, and "[3]" gives 48 with OE code 0.
        Bytes.push_back(static_cast<std::uint8_t>(bit * 16 + oe));
        const auto code = static_cast<std::uint32_t>(oe);
        if (std::find(OEList.begin(), OEList.end(), code) == OEList.end()) OEList.push_back(code);
    }
    return count;
}

THRParamBlock FillGrayTableBlock(std::span<const std::string> Lines, std::uint32_t& Total,
                                 std::uint32_t& MaxOE) {
    THRParamBlock block{};
    block[kHRGroupCountOffset] = static_cast<std::uint8_t>(Lines.size());
    std::vector<std::uint32_t> oeList;
    std::vector<std::uint8_t> bytes;
    Total = 0;
    std::size_t pos = kHREntriesOffset;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const int count = ParseGrayTableLine(Lines[i], bytes, oeList);
        // There is room for the sizes of 128 groups and for 256 entry bytes. `pos` runs on from
        // group to group without gaps, so the stored sizes are what separates the groups.
        if (kHRGroupSizesOffset + i < kHRRowOrderOffset)
            block[kHRGroupSizesOffset + i] = static_cast<std::uint8_t>(count);
        for (std::uint8_t b : bytes) {
            if (pos < block.size()) block[pos++] = b;
        }
        Total += static_cast<std::uint32_t>(count);
    }
    MaxOE = oeList.empty() ? 0 : *std::max_element(oeList.begin(), oeList.end());
    return block;
}

int BuildOETimeTable(TOETimeTable& Table, double u) {
    // Truncation comes after the scaling, so the fraction of `u` still counts: 2.5 gives 2, 5, 10,
    // 20. The last factor is 2^15, so `u` up to 65535 stays within 32 bits.
    for (std::size_t k = 0; k < Table.size(); ++k)
        Table[k] = static_cast<std::uint32_t>(std::trunc(u * std::ldexp(1.0, static_cast<int>(k))));
    return static_cast<int>(Table.size());
}

std::uint64_t SumOETimes(std::span<const std::string> Lines, const TOETimeTable& Table) {
    std::uint64_t sum = 0;
    std::vector<std::uint32_t> oeList;
    std::vector<std::uint8_t> bytes;
    for (const auto& line : Lines) {
        ParseGrayTableLine(line, bytes, oeList);
        // The low four bits are the OE code, so the index cannot pass the 16 table values.
        for (std::uint8_t b : bytes)
            sum += Table[b & 0x0F];
    }
    return sum;
}

int BuildHRParamBlock(const ScanJson& Scan, std::span<const std::string> Lines, bool Reverse, double u,
                      THRParamBlock& Twin, THRParamBlock& Block) {
    std::uint32_t total = 0;
    std::uint32_t maxOE = 0;
    Block = FillGrayTableBlock(Lines, total, maxOE);
    TOETimeTable table{};
    BuildOETimeTable(table, u);
    for (std::size_t k = 0; k < table.size(); ++k) {
        // Each time is stored low byte first: 500 becomes 0xF4, 0x01, 0, 0.
        for (std::size_t byte = 0; byte < 4; ++byte)
            Block[kHROETableOffset + 4 * k + byte] = static_cast<std::uint8_t>(table[k] >> (8 * byte));
    }
    // Copied once the OE times are in and before the row order is written, so the two blocks can
    // differ in the row order region only.
    Twin = Block;
    const std::int64_t scan = ScanMparaInt(Scan, "Scan", 0);
    const std::int64_t rows = std::min<std::int64_t>(scan, kHREntriesOffset - kHRRowOrderOffset);
    for (std::int64_t i = 0; i < rows; ++i) {
        // The reversal counts back from the full scan and not from the capped `rows`: a scan of 4
        // reads elements 3, 2, 1, 0. The cap is the 128 bytes of the region, and a scan of 0
        // writes no rows.
        const auto element = static_cast<std::size_t>(Reverse ? scan - 1 - i : i);
        Block[kHRRowOrderOffset + i] = static_cast<std::uint8_t>(ScanRowOrd(Scan, element));
        Twin[kHRRowOrderOffset + i] = static_cast<std::uint8_t>(i);
    }
    SaveDebugCopy(Block, SharedData().Paths.ProgramFolder / "Debug" / "RSTable_Data.bin");
    return static_cast<int>(Block.size());
}

}  // namespace kav::cfg
