#pragma once
// Reading archives through libarchive: an archive's items as paths (folders with a trailing
// backslash, the separator of the package format), listing a folder, and extracting single items. The
// receiving-card firmware package (".rfcg") is a RAR archive read this way. Encrypted archives are
// refused: libarchive cannot decrypt them, and no password is built in.
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/limits/expansion_limit.h"

namespace kav::cfg {

// The archive formats by the position the file-type table gives them.
enum TD7zFileType : int {
    dftZip,
    dftBZ2,
    dftRar,
    dftArj,
    dftZ,
    dftLzh,
    dft7z,
    dftCab,
    dftNsis,
    dftLzma,
    dftPe,
    dftElf,
    dftMacho,
    dftUdf,
    dftXar,
    dftMub,
    dftHfs,
    dftDmg,
    dftCompound,
    dftWim,
    dftIso,
    dftBkf,
    dftChm,
    dftSplit,
    dftRpm,
    dftDeb,
    dftCpio,
    dftTar,
    dftGZip,
};
inline constexpr int kArchiveFormatCount = 29;
// Bit n stands for format n; empty means every format.
using TD7zFileTypes = std::bitset<kArchiveFormatCount>;

// The formats an extension (upper case, with its dot) selects; the empty set for an unknown one.
TD7zFileTypes FileTypesFromExtension(std::string_view ext);
// True when the item lies directly in the folder `path` (empty: everywhere; the root text "\\": no
// backslash in the item).
bool IsItemInPath(std::string_view path, std::string_view item);

inline constexpr std::string_view kArchiveRoot = "\\\\";
// The largest archive file read; firmware packages are a few megabytes.
inline constexpr std::uint64_t kMaxArchiveFileBytes = 256ull << 20;

// Used from one thread at a time (the firmware page's); nothing in it is shared.
class TD7zipFile {
  public:
    // Reads the whole file, then tries the formats its extension selects. False (and nothing loaded)
    // when the file cannot be read or no format opens it; LastError() says why.
    bool LoadFromFile(const std::filesystem::path& file);
    // Tries the formats of the set in table order (all of them for an empty set); the first that
    // opens the whole listing wins.
    bool LoadFromBytes(std::vector<uint8_t> bytes, TD7zFileTypes types);
    bool LoadFromBytes(std::vector<uint8_t> bytes, TD7zFileType type);
    bool Loaded() const { return loaded_; }
    const std::string& LastError() const { return error_; }

    // "." the current folder, ".." its parent; another path becomes the current folder. Lists the
    // items directly in it ("." and ".." first below the root): iFilter 0 all, 1 files, 2 folders.
    std::vector<std::string> GetItems(std::string sPath, int iFilter);
    const std::string& GetCurrentDir() const { return current_; }

    // Case is ignored when looking items up. Extraction stops with LastError() set when an item, or
    // all items of one ExtractRootFilesTo, would unpack to more than the archive's expansion limit
    // (common/limits); sizes the archive announces are checked before anything is unpacked.
    bool ExtractItemToBytes(std::string_view name, std::vector<uint8_t>& out);
    // Writes the item into the file (created or replaced); false when the item is missing or cannot
    // be unpacked whole, and then no file of that name is left.
    bool ExtractItemToFile(std::string_view name, const std::filesystem::path& target);
    // Extracts every file of the root into `folder`. Names that could leave the folder (a separator,
    // "..", a drive) are refused: false, and nothing of such an item is written. An archive past its
    // expansion limit is refused whole: false, and none of its files stays.
    bool ExtractRootFilesTo(const std::filesystem::path& folder);
    bool FileExists(std::string_view name) const;
    bool DirectoryExists(std::string name) const;

  private:
    struct Item {
        std::string path;  // backslashes; folders end in one
        bool folder = false;
    };
    int Find(std::string_view path) const;
    bool TryFormat(TD7zFileType type);
    common::ExpansionBudget Budget() const;
    // Unpacks one item in chunks into `sink` (false from it stops), counted against `budget`.
    bool ExtractItem(std::string_view name, common::ExpansionBudget& budget,
                     const std::function<bool(const char*, std::size_t)>& sink);
    bool ExtractItemToFile(std::string_view name, const std::filesystem::path& target,
                           common::ExpansionBudget& budget);

    // The archive as loaded, and its format (each extraction reads it anew from these bytes).
    std::vector<uint8_t> bytes_;
    TD7zFileType format_ = dftZip;
    // The listing and the current folder.
    std::vector<Item> items_;
    std::string current_{kArchiveRoot};
    bool loaded_ = false;
    std::string error_;
    bool limitPassed_ = false;  // the last extraction stopped at the expansion limit
};

}  // namespace kav::cfg
