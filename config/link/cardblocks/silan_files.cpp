/*
 * Reads the text files of a Silan parameter folder and turns them, with the row and RS items of
 * the display parameters, into blocks ready to send. LoadSilanBlocks drives the work: bit.txt is
 * parsed once and combined with each item list by BuildSilanBitBlock, and the plain value files go
 * through ParseSilanValueList. Malformed text raises TSilanFileError with the file name and a line
 * number counted from 1. An exception leaves LoadSilanBlocks without a result, so its caller never
 * receives a half-filled set.
 */
#include "config/link/cardblocks/silan_files.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/model/regulon/silan_param_file.h"

namespace kav::link {
namespace {

// Strips spaces and tabs only; a carriage return would count as text. Text of nothing but blanks
// becomes empty.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The hexadecimal value of the whole text; nothing when it is empty or holds another character.
std::optional<uint32_t> Hex(std::string_view text) {
    uint32_t value = 0;
    // Eight digits are the most that fit 32 bits. A prefix such as 0x fails as well: parsing stops
    // at the x, so the end check below does not hold.
    if (text.empty() || text.size() > 8) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The lines up to the last non-blank one.
std::size_t UsedLines(const std::vector<std::string>& lines) {
    // Trailing blank lines are ignored this way, while a blank line between values is still within
    // the count and is rejected by the parsers.
    std::size_t n = lines.size();
    while (n > 0 && Trim(lines[n - 1]).empty())
        --n;
    return n;
}

// Returns at least one field, even for an empty line, so callers may use front() directly. "1A,
// 2B," gives 1A and 2B, while an empty field between two commas is kept.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        // At the last field comma is npos and the difference is a very large length, which substr
        // limits to the end of the line.
        fields.push_back(Trim(std::string_view(line).substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A comma ending the line leaves no further field.
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    return fields;
}

}  // namespace

TSilanFileError::TSilanFileError(const std::string& file, std::size_t line, const std::string& what)
    : std::runtime_error(file + ", line " + std::to_string(line) + ": " + what), file_(file), line_(line) {}

std::vector<uint8_t> ParseSilanValueList(const std::vector<std::string>& lines, const std::string& fileName,
                                         std::size_t limit) {
    std::vector<uint8_t> out;
    const std::size_t n = UsedLines(lines);
    if (n == 0) return out;
    // The untrimmed length of the first line fixes the digit count for the whole file. The odd
    // lengths 5 and 9 leave room for a comma, so "1234" and "1234," both select four digits.
    const std::size_t firstLength = lines[0].size();
    std::size_t digits = 0;
    if (firstLength == 4 || firstLength == 5)
        digits = 4;
    else if (firstLength == 8 || firstLength == 9)
        digits = 8;
    else
        throw TSilanFileError(fileName, 1, "the first line must hold 4 or 8 hexadecimal digits");
    const std::size_t width = digits / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& line = lines[i];
        if (Trim(line).empty()) throw TSilanFileError(fileName, i + 1, "the value is missing");
        if (line.size() < digits) throw TSilanFileError(fileName, i + 1, "the value is too short");
        const auto value = Hex(std::string_view(line).substr(0, digits));
        if (!value) throw TSilanFileError(fileName, i + 1, "'" + line + "' is not a hexadecimal value");
        const std::string rest = Trim(std::string_view(line).substr(digits));
        if (!rest.empty() && rest != ",")
            throw TSilanFileError(fileName, i + 1, "extra text after the value");
        // Values are stored low byte first: 1234 gives 34 12, and 12345678 gives 78 56 34 12.
        for (std::size_t b = 0; b < width; ++b)
            out.push_back(static_cast<uint8_t>(*value >> (8 * b)));
    }
    // A limit of 0 means no limit. Cutting comes after parsing, so a bad line beyond the limit
    // still raises an error.
    if (limit != 0 && out.size() > limit) out.resize(limit);
    return out;
}

TSilanBitTable ParseSilanBitTable(const std::vector<std::string>& lines, const std::string& fileName) {
    TSilanBitTable table;
    const std::size_t n = UsedLines(lines);
    if (n == 0) return table;
    const auto header = SplitFields(lines[0]);
    if (header.size() > table.header.size())
        throw TSilanFileError(fileName, 1, "more than five header values");
    for (std::size_t f = 0; f < header.size(); ++f) {
        const auto value = Hex(header[f]);
        if (!value || *value > 0xFF) {
            throw TSilanFileError(
                fileName, 1,
                "header value " + std::to_string(f + 1) + " '" + header[f] + "' is not a hexadecimal byte");
        }
        table.header[f] = static_cast<uint8_t>(*value);
    }
    for (std::size_t i = 1; i < n; ++i) {
        const auto fields = SplitFields(lines[i]);
        const std::string& first = fields.front();
        if (first.empty()) throw TSilanFileError(fileName, i + 1, "the value is missing");
        const auto value = Hex(first);
        if (!value || first.size() > 4) {
            throw TSilanFileError(fileName, i + 1, "'" + first + "' is not a hexadecimal value of 16 bits");
        }
        // The number of digits written decides the size, not the value. "00FF" adds the two bytes
        // FF 00, "FF" and "0FF" add one byte, and "1FF" is rejected because three digits must fit
        // a byte.
        if (first.size() > 3) {
            table.bitData.push_back(static_cast<uint8_t>(*value));
            table.bitData.push_back(static_cast<uint8_t>(*value >> 8));
        } else {
            if (*value > 0xFF) throw TSilanFileError(fileName, i + 1, "'" + first + "' does not fit a byte");
            table.bitData.push_back(static_cast<uint8_t>(*value));
        }
    }
    return table;
}

std::vector<uint8_t> BuildSilanBitBlock(const TSilanBitTable& table, const std::vector<uint16_t>& items) {
    constexpr std::size_t kRepeatAt = 128, kItemsAt = 256, kBitsAt = 384;
    // Starting at 384 bytes plus the bit data keeps the three fixed areas present and zero-filled,
    // even for an empty table.
    std::vector<uint8_t> block(kBitsAt + table.bitData.size(), 0);
    std::copy_n(table.header.begin() + 1, 4, block.begin());
    // The repeat count is a byte, so the fill ends at offset 382 at the latest and stays inside
    // the block. A count above 128 reaches into the item area, which is why the items are written
    // afterwards and take precedence.
    std::fill_n(block.begin() + kRepeatAt, table.header[1], table.header[0]);
    const std::size_t n = std::min<std::size_t>(items.size(), kBitsAt - kItemsAt);
    // Only the high byte of an item is sent, so 0x0500 becomes 5. Items after the 128th are left
    // out, as the bit data begins there.
    for (std::size_t i = 0; i < n; ++i)
        block[kItemsAt + i] = static_cast<uint8_t>(items[i] >> 8);
    std::copy(table.bitData.begin(), table.bitData.end(), block.begin() + kBitsAt);
    return block;
}

TSilanBlocks LoadSilanBlocks(const std::filesystem::path& configFolder, const cfg::TRxc_DPARA& d) {
    auto lines = [&](const char* name) { return cfg::ReadSilanParamLines(configFolder / name); };
    TSilanBlocks blocks;
    const TSilanBitTable bits = ParseSilanBitTable(lines("bit.txt"), "bit.txt");
    std::vector<uint16_t> rs, rows;
    // Both item lists come from the high-refresh set, whatever refresh kind the sending device
    // uses.
    for (int i = 0; i < d.RSTableItem_HRCount(); ++i)
        rs.push_back(d.GetRSTableItem_HR(i).RSTableItem);
    for (int i = 0; i < d.RowOrderItem_HRCount(); ++i)
        rows.push_back(d.GetRowOrderItem_HR(i).WordItem);
    blocks.rsTable = BuildSilanBitBlock(bits, rs);
    blocks.rowOrder = BuildSilanBitBlock(bits, rows);
    blocks.pm = ParseSilanValueList(lines("pm.dat"), "pm.dat", kSilanPmLimit);
    blocks.dm0 = ParseSilanValueList(lines("dm0.txt"), "dm0.txt", kSilanDm01Limit);
    blocks.dm1 = ParseSilanValueList(lines("dm1.txt"), "dm1.txt", kSilanDm01Limit);
    blocks.dm2 = ParseSilanValueList(lines("dm2.txt"), "dm2.txt", kSilanDm2Limit);
    if (d.Gamma_Type != cfg::GammaType_Normal) {
        // One custom table fills all three channels, and the gamma files are not opened in this
        // case.
        blocks.gamma.fill(GammaTableBytes(d.Custom_GAMR));
    } else {
        const char* names[] = {"gama_R.dat", "gama_G.dat", "gama_B.dat"};
        // The channel index follows the order of names, R, G, B. A limit of 0 keeps each file at
        // its full length.
        for (std::size_t c = 0; c < 3; ++c)
            blocks.gamma[c] = ParseSilanValueList(lines(names[c]), names[c], 0);
    }
    return blocks;
}

}  // namespace kav::link
