#pragma once
// The Silan driver-chip data files of the Config folder and the card blocks made from them. Every
// file is read and checked whole before anything is sent: a value that is missing, malformed or
// followed by more than a comma refuses the file with its name and line.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/model/screen/rxc_dpara.h"

namespace kav::link {

class TSilanFileError : public std::runtime_error {
  public:
    TSilanFileError(const std::string& file, std::size_t line, const std::string& what);
    const std::string& file() const { return file_; }
    std::size_t line() const { return line_; }

  private:
    std::string file_;
    std::size_t line_;
};

// A value-list file ("pm.dat", "dm0.txt", ...): one hexadecimal value a line. The first line's length
// sets the width for the whole file: 4 or 5 characters (four digits, optional comma) 16-bit values,
// 8 or 9 characters 32-bit values. The block is the values little-endian, cut at `limit` bytes (0:
// no limit). Blank lines at the end are ignored. Throws TSilanFileError.
std::vector<uint8_t> ParseSilanValueList(const std::vector<std::string>& lines, const std::string& fileName,
                                         std::size_t limit);

// "bit.txt": a header line of up to five comma-separated hexadecimal bytes H0..H4 (missing trailing
// fields count 0), then lines whose first field adds one byte (up to 3 digits) or two bytes
// little-endian (4 digits). Throws TSilanFileError.
struct TSilanBitTable {
    std::array<uint8_t, 5> header{};
    std::vector<uint8_t> bitData;
};
TSilanBitTable ParseSilanBitTable(const std::vector<std::string>& lines, const std::string& fileName);

// A bit-table block: H1..H4 at 0-3, H0 repeated H1 times from 128, the high bytes of `items` from 256
// (at most 128 of them), the bit data from 384.
std::vector<uint8_t> BuildSilanBitBlock(const TSilanBitTable& table, const std::vector<uint16_t>& items);

// Every Silan block of a screen, read from the Config folder; files that do not exist give empty
// blocks (and an empty bit table).
struct TSilanBlocks {
    std::vector<uint8_t> rsTable;   // unpadded
    std::vector<uint8_t> rowOrder;  // unpadded
    std::vector<uint8_t> pm, dm0, dm1, dm2;
    std::array<std::vector<uint8_t>, 3> gamma;  // red, green, blue
};
// Reads and checks every file first; throws TSilanFileError naming the first bad file and line.
// With a gamma type other than normal the three gamma blocks are the screen's custom red table.
TSilanBlocks LoadSilanBlocks(const std::filesystem::path& configFolder, const cfg::TRxc_DPARA& d);

}  // namespace kav::link
