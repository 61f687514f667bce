/*
 * Turns a high-refresh catalog entry into a four-line text and a record, then lays the record's
 * slots out as a gray table text. BuildScanChText writes the lines in a fixed order and hands them
 * to ParseScanChText, which goes by position and not by label, so the two must keep the same
 * order. BuildRowOrderText works from the filled record alone and places the bits in a grid of
 * groups by columns before printing it.
 */
#include "config/model/tables/scan_channel.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "config/model/tables/table_text.h"

namespace kav::cfg {

namespace {

// The value after the first "=" (the whole line without one), braces removed.
std::string LineValue(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
    return RemoveChars(line, "{}");
}

// Empty pieces are converted too, so a doubled or trailing comma is not skipped.
std::vector<std::uint32_t> ParseList(std::string_view text) {
    std::vector<std::uint32_t> values;
    for (const auto& piece : SplitPieces(text, ","))
        values.push_back(static_cast<std::uint32_t>(TextToInt(piece)));
    return values;
}

// Undoes the packing of BuildRowOrderText: 0xB7 prints as "[11 - 07]".
std::string Entry(int value, bool first) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s[%.2d - %.2d]", first ? "" : ", ", (value & 0xF0) >> 4,
                  value & 0x0F);
    return buffer;
}

}  // namespace

// Too few lines leave ScanCh untouched, but a conversion error part way through leaves the fields
// already parsed overwritten. Lines after the fourth are ignored.
int ParseScanChText(std::string_view Text, tag_Scan_CH& ScanCh) {
    const auto lines = SplitPieces(RemoveChars(Text, " "), "\r\n");
    if (lines.size() < 4) return 0;
    ScanCh.max_T_num = static_cast<std::uint32_t>(TextToInt(LineValue(lines[0])));
    ScanCh.bit_vlaue = ParseList(LineValue(lines[1]));
    ScanCh.bit_T = ParseList(LineValue(lines[2]));
    ScanCh.bit_OE = ParseList(LineValue(lines[3]));
    return 1;
}

bool BuildScanChText(pugi::xml_node entry, tag_Scan_CH& ScanCh, std::string& Text) {
    struct Line {
        const char* element;
        std::string_view label;
        std::string_view def;
    };
    static constexpr std::array<Line, 4> kLines = {{
        {"T_Num", "Gray = ", kDefaultTNum},
        {"BI_Table", "BI_Table = ", kDefaultBITable},
        {"ST_Table", "ST_TABLE = ", kDefaultSTTable},
        {"OE_Table", "OE_TABLE = ", kDefaultOETable},
    }};
    Text.clear();
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        // An empty entry node takes all four defaults. A child that exists but has no text counts
        // as present and contributes an empty value, not the default.
        const pugi::xml_node child = entry ? entry.child(kLines[i].element) : pugi::xml_node();
        if (i > 0) Text += "\r\n";
        Text += kLines[i].label;
        Text += child ? std::string(child.text().get()) : std::string(kLines[i].def);
    }
    return ParseScanChText(Text, ScanCh) == 1;
}

// Places the bits from the last list element to the first, spreading the slots of a bit evenly
// over the groups. With the default lists, N = 16 and HighBitFirst, bit 11 (16 slots) fills column
// 0; bit 10 (8 slots) takes rows 0, 2, 4 and so on of column 1, and bit 9 the odd rows between
// them.
void BuildRowOrderText(std::uint32_t N, const tag_Scan_CH& ScanCh, std::string& Text, bool HighBitFirst) {
    constexpr int kColumns = 256;
    if (N == 0) N = 1;
    const std::uint32_t M = ScanCh.max_T_num;
    // Columns needed, rounded up: 48 slots in 16 groups give 3, and 50 would give 4.
    const std::uint32_t S = M / N + (M % N != 0 ? 1 : 0);
    std::vector<std::array<int, kColumns>> grid(N);
    for (auto& row : grid)
        row.fill(-1);

    int column = HighBitFirst ? 0 : static_cast<int>(S) - 1;
    const int direction = HighBitFirst ? 1 : -1;
    auto inside = [&] { return column >= 0 && column < kColumns; };
    std::uint32_t placed = 0;
    // Slots that would leave the grid end the placing: such tables do not fit N groups of S columns.
    bool done = M == 0 || !inside();
    // Lists of unequal length are cut to the shortest, so the three reads below stay in range.
    const std::size_t bits = std::min({ScanCh.bit_vlaue.size(), ScanCh.bit_T.size(), ScanCh.bit_OE.size()});
    for (std::size_t b = bits; b-- > 0 && !done;) {
        const std::uint32_t T = ScanCh.bit_T[b];
        const int value = static_cast<int>(ScanCh.bit_OE[b] | (ScanCh.bit_vlaue[b] << 4));
        // A bit without slots is passed over before N / T would divide by zero.
        if (T == 0) continue;
        const std::uint32_t rem = T % N;
        const std::uint32_t step = N / T;
        std::uint32_t row = 0;
        std::uint32_t e = 0;
        for (std::uint32_t j = 0; j < T && !done; ++j) {
            // A multiple of N fills whole columns from row 0. It does not look for free cells, so
            // it relies on the current column being empty.
            if (rem == 0) {
                grid[row][column] = value;
                if (++row == N) {
                    row = 0;
                    column += direction;
                }
            } else if (j == 0) {
                // The first slot takes the first free cell from row 0 on, moving to the next
                // column when this one is full.
                while (grid[row][column] >= 0) {
                    if (++row == N) {
                        row = 0;
                        column += direction;
                        if (!inside()) break;
                    }
                }
                if (!inside()) break;
                grid[row][column] = value;
                e = row;
            } else {
                // Later slots follow at N / T rows from the first: 4 slots in 16 groups starting
                // at row 1 land on rows 1, 5, 9 and 13.
                e += step;
                if (e >= N) {
                    e = 0;
                    row = 0;
                    column += direction;
                    if (!inside()) break;
                }
                grid[e][column] = value;
            }
            // Stops at max_T_num slots even when the bit lists ask for more.
            if (++placed == M || !inside()) done = true;
        }
        if (!inside()) done = true;
    }

    const int columns = std::min<int>(static_cast<int>(S), kColumns);
    for (std::uint32_t r = 0; r < N; ++r) {
        // Column 0 is written without a separator, every other column with ", " before it, so that
        // a line whose first column is empty begins with the separator.
        for (int c = 0; c < columns; ++c) {
            if (grid[r][c] >= 0) Text += Entry(grid[r][c], c == 0);
        }
        Text += r + 1 < N ? ";\r\n" : "\r\n";
    }
    Text += "\r\n";
}

}  // namespace kav::cfg
