/*
 * Keeps a whole archive in memory as raw bytes, lists its items through libarchive, and opens the
 * same bytes afresh for each extraction. Loading tries one or more formats; the first whose entire
 * listing reads without a failure sets the item list, the format and the loaded flag, on which
 * lookups and extraction depend. Extraction finds an item's position in the list and walks the
 * archive to that position again, so the list must keep the archive's own order. Unpacked data
 * leaves in chunks through a callback, to memory or to a file, and is counted against a budget
 * derived from the archive's size.
 */
#include "config/model/firmware/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace kav::cfg {
namespace {

// Lets a unique_ptr own the libarchive handle, so the many early returns below release it without
// a call of their own.
struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

std::string Upper(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    return Upper(a) == Upper(b);
}

// The reader of one format; for the compressed-stream formats also the filter its data must show.
struct FormatSetup {
    bool supported = false;
    // -1 asks for no filter; libarchive's filter codes start at 0, hence the test for >= 0 in
    // TryFormat.
    int requiredFilter = -1;
};

// Registers on the handle just the readers that one format needs, so a successful open also tells
// which format it was. Must run before the archive is opened; TryFormat and ExtractItem both call
// it so that they read the bytes the same way.
FormatSetup Setup(archive* a, TD7zFileType type) {
    // For formats that are one compressed stream without a directory: the raw reader presents the
    // decompressed stream as a single item. It accepts nearly any data, so the filter code is
    // returned for TryFormat to check.
    auto raw = [&](int (*filter)(archive*), int code) {
        filter(a);
        archive_read_support_format_raw(a);
        return FormatSetup{true, code};
    };
    switch (type) {
        case dftZip:
            archive_read_support_format_zip(a);
            return {true};
        case dftBZ2:
            return raw(archive_read_support_filter_bzip2, ARCHIVE_FILTER_BZIP2);
        case dftRar:
            archive_read_support_format_rar(a);
            archive_read_support_format_rar5(a);
            return {true};
        case dftZ:
            return raw(archive_read_support_filter_compress, ARCHIVE_FILTER_COMPRESS);
        case dftLzh:
            archive_read_support_format_lha(a);
            return {true};
        case dft7z:
            archive_read_support_format_7zip(a);
            return {true};
        case dftCab:
            archive_read_support_format_cab(a);
            return {true};
        case dftLzma:
            return raw(archive_read_support_filter_lzma, ARCHIVE_FILTER_LZMA);
        case dftXar:
            archive_read_support_format_xar(a);
            return {true};
        case dftIso:
            archive_read_support_format_iso9660(a);
            return {true};
        case dftRpm:
            // An RPM is a cpio archive, usually compressed, behind a package header: one filter
            // removes the header, the others undo the compression. Requiring the RPM filter keeps
            // a bare cpio file from passing as an RPM.
            archive_read_support_filter_rpm(a);
            archive_read_support_filter_all(a);
            archive_read_support_format_cpio(a);
            return {true, ARCHIVE_FILTER_RPM};
        case dftDeb:
            archive_read_support_format_ar(a);
            return {true};
        case dftCpio:
            archive_read_support_format_cpio(a);
            return {true};
        case dftTar:
            archive_read_support_format_tar(a);
            return {true};
        case dftGZip:
            return raw(archive_read_support_filter_gzip, ARCHIVE_FILTER_GZIP);
        default:
            return {};  // no libarchive reader for this format
    }
}

// Searches the whole chain, since several filters can be stacked, as with the compression inside
// an RPM. The chain is known only once the archive is open.
bool HasFilter(archive* a, int code) {
    for (int i = 0; i < archive_filter_count(a); ++i)
        if (archive_filter_code(a, i) == code) return true;
    return false;
}

std::string ToBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A root item name that stays inside a folder it is extracted to.
bool SafeRootName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The colon matters on Windows, where joining a folder with a name such as "C:x" drops the
    // folder in favour of the drive.
    return name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

// The comparison is exact, so the caller passes upper case, as LoadFromFile does. Some formats in
// the table have no reader in Setup; for ".ISO" the set holds dftUdf and dftIso, and loading
// passes over the first and opens with the second.
TD7zFileTypes FileTypesFromExtension(std::string_view ext) {
    struct Row {
        std::initializer_list<std::string_view> exts;
        std::initializer_list<TD7zFileType> types;
    };
    static const Row rows[] = {
        {{".ZIP", ".JAR", ".XPI"}, {dftZip}},
        {{".BZ2", ".BZIP2", ".TBZ2", ".TBZ"}, {dftBZ2}},
        {{".RAR", ".R00", ".RFCG"}, {dftRar}},
        {{".ARJ"}, {dftArj}},
        {{".Z", ".TAZ"}, {dftZ}},
        {{".LZH", ".LHA"}, {dftLzh}},
        {{".7Z"}, {dft7z}},
        {{".CAB"}, {dftCab}},
        {{".NSIS"}, {dftNsis}},
        {{".LZMA", ".LZMA86"}, {dftLzma}},
        {{".EXE"}, {dftNsis, dftPe}},
        {{".PE", ".DLL", ".SYS"}, {dftPe}},
        {{".ELF"}, {dftElf}},
        {{".MACHO"}, {dftMacho}},
        {{".UDF"}, {dftUdf}},
        {{".XAR"}, {dftXar}},
        {{".MUB"}, {dftMub}},
        {{".HFS", ".CD"}, {dftHfs}},
        {{".DMG"}, {dftDmg}},
        {{".MSI", ".DOC", ".XLS", ".PPT"}, {dftCompound}},
        {{".WIM", ".SWM"}, {dftWim}},
        {{".ISO"}, {dftUdf, dftIso}},
        {{".BKF"}, {dftBkf}},
        {{".CHM", ".CHI", ".CHQ", ".CHW", ".HXS", ".HXI", ".HXR", ".HXQ", ".HXW", ".LIT"}, {dftChm}},
        {{".001"}, {dftSplit}},
        {{".RPM"}, {dftRpm}},
        {{".DEB"}, {dftDeb}},
        {{".CPIO"}, {dftCpio}},
        {{".TAR"}, {dftTar}},
        {{".GZ", ".GZIP", ".TGZ", ".TPZ"}, {dftGZip}},
    };
    TD7zFileTypes set;
    // Goes through all rows without stopping at a match, so an extension listed in two rows would
    // get the formats of both.
    for (const auto& row : rows) {
        if (std::find(row.exts.begin(), row.exts.end(), ext) == row.exts.end()) continue;
        for (TD7zFileType t : row.types)
            set.set(static_cast<std::size_t>(t));
    }
    return set;
}

// A folder path must end in a backslash: for "a\" the item "a\b.bin" leaves "b.bin" and matches,
// while "a\b\c" leaves "b\c" and does not. Without the final backslash, "a" would also match "ab".
// Unlike Find, this comparison respects case.
bool IsItemInPath(std::string_view path, std::string_view item) {
    if (path.empty()) return true;
    if (path == kArchiveRoot) return item.find('\\') == std::string_view::npos;
    if (item.substr(0, path.size()) != path) return false;
    return item.substr(path.size()).find('\\') == std::string_view::npos;
}

bool TD7zipFile::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        loaded_ = false;
        error_ = "cannot open " + file.string();
        return false;
    }
    std::error_code ec;
    // When the size cannot be determined, file_size returns the largest value of its type, so such
    // a file is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxArchiveFileBytes) {
        loaded_ = false;
        error_ = file.string() + " is larger than " + std::to_string(kMaxArchiveFileBytes >> 20) +
                 " MB; it is not read";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The table holds upper-case extensions, so ".rfcg" has to be converted before the lookup.
    return LoadFromBytes(std::move(bytes), FileTypesFromExtension(Upper(file.extension().string())));
}

bool TD7zipFile::LoadFromBytes(std::vector<uint8_t> bytes, TD7zFileTypes types) {
    bytes_ = std::move(bytes);
    loaded_ = false;
    error_ = "not an archive of the expected format";
    for (int t = 0; t < kArchiveFormatCount; ++t) {
        // An empty set skips nothing. A set with formats in it is binding: the others are not
        // tried even if none of the selected ones opens the data.
        if (types.any() && !types.test(static_cast<std::size_t>(t))) continue;
        if (TryFormat(static_cast<TD7zFileType>(t))) return true;
        // The error text doubles as the signal to stop, because another format would not help with
        // encrypted data. The word "encrypted" must therefore stay in the message that TryFormat
        // sets.
        if (error_.find("encrypted") != std::string::npos) return false;
    }
    return false;
}

bool TD7zipFile::LoadFromBytes(std::vector<uint8_t> bytes, TD7zFileType type) {
    bytes_ = std::move(bytes);
    loaded_ = false;
    error_ = "not an archive of the expected format";
    return TryFormat(type);
}

// Reads the complete listing before accepting a format. The callers clear loaded_ and set a
// general error first; this method replaces them on success and sets a more exact error only for
// encryption.
bool TD7zipFile::TryFormat(TD7zFileType type) {
    items_.clear();
    current_ = std::string(kArchiveRoot);
    ArchivePtr a(archive_read_new());
    const FormatSetup setup = Setup(a.get(), type);
    if (!setup.supported) return false;
    if (archive_read_open_memory(a.get(), bytes_.data(), bytes_.size()) != ARCHIVE_OK) return false;
    // Without this check the raw reader would take uncompressed or foreign data for a compressed
    // stream with one item.
    if (setup.requiredFilter >= 0 && !HasFilter(a.get(), setup.requiredFilter)) return false;
    std::vector<Item> items;
    archive_entry* entry = nullptr;
    int r = ARCHIVE_OK;
    // Only ARCHIVE_OK continues the loop, so even a libarchive warning ends it and, through the
    // check for ARCHIVE_EOF below, rejects the format.
    while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_is_encrypted(entry)) {
            error_ = "the archive is encrypted; encrypted archives are not supported";
            return false;
        }
        const char* name = archive_entry_pathname(entry);
        Item item{ToBackslashes(name ? name : ""), archive_entry_filetype(entry) == AE_IFDIR};
        // The final backslash is how GetItems and DirectoryExists recognise a folder; a directory
        // "a/b" is stored as "a\b\".
        if (item.folder && (item.path.empty() || item.path.back() != '\\')) item.path += '\\';
        items.push_back(std::move(item));
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK) return false;
    }
    if (r != ARCHIVE_EOF) return false;
    // The members are set only now, so a listing that broke off halfway never becomes visible.
    items_ = std::move(items);
    format_ = type;
    loaded_ = true;
    error_.clear();
    return true;
}

// A linear search that returns the first match, so of several items whose names differ only in
// case the earliest is used. The result is also the number of headers ExtractItem has to step
// over.
int TD7zipFile::Find(std::string_view path) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i].path, path)) return static_cast<int>(i);
    return -1;
}

// An empty path lists the items of all folders and leaves the current folder as it was. Folders
// come back without their final backslash, and only those the archive lists as entries of their
// own appear: "a\b.bin" alone does not produce "a".
std::vector<std::string> TD7zipFile::GetItems(std::string sPath, int iFilter) {
    if (sPath == ".") {
        sPath = current_;
    } else if (sPath == "..") {
        std::string cur = current_.empty() ? std::string(kArchiveRoot) : current_;
        if (cur == kArchiveRoot) {
            sPath = cur;
        } else {
            // Removing the final backslash first makes the search find the one before it: "a\b\"
            // becomes "a\b" and then "a\", while "a\" becomes "a" with no backslash left and leads
            // to the root.
            cur.pop_back();
            const auto cut = cur.find_last_of('\\');
            sPath = cut == std::string::npos ? std::string(kArchiveRoot) : cur.substr(0, cut + 1);
        }
    }
    if (!sPath.empty()) {
        if (sPath.back() != '\\') sPath += '\\';
        current_ = sPath;
    }
    std::vector<std::string> out;
    if (!sPath.empty() && sPath != kArchiveRoot) {
        out.push_back(".");
        out.push_back("..");
    }
    for (const auto& item : items_) {
        std::string path = item.path;
        // Must be determined before the backslash is removed. IsItemInPath needs the path without
        // it, or a folder would look like something inside itself.
        const bool folder = !path.empty() && path.back() == '\\';
        if (folder) path.pop_back();
        if (!IsItemInPath(sPath, path)) continue;
        if (iFilter == 0 || (iFilter == 1 && !folder) || (iFilter == 2 && folder)) out.push_back(path);
    }
    return out;
}

bool TD7zipFile::ExtractItem(std::string_view name, common::ExpansionBudget& budget,
                             const std::function<bool(const char*, std::size_t)>& sink) {
    // Reset ahead of the early returns, so a missing item is not mistaken for one that passed the
    // limit.
    limitPassed_ = false;
    if (!loaded_) return false;
    const int index = Find(name);
    if (index < 0 || items_[static_cast<std::size_t>(index)].folder) return false;
    ArchivePtr a(archive_read_new());
    Setup(a.get(), format_);
    // libarchive reads straight from bytes_ without copying it, so the vector must not change
    // while the handle is open.
    if (archive_read_open_memory(a.get(), bytes_.data(), bytes_.size()) != ARCHIVE_OK) return false;
    archive_entry* entry = nullptr;
    // Headers 0 to index are read and the data of all but the last is skipped, which leaves the
    // handle at the start of the wanted item's data.
    for (int i = 0; i <= index; ++i) {
        if (archive_read_next_header(a.get(), &entry) != ARCHIVE_OK) return false;
        if (i < index && archive_read_data_skip(a.get()) != ARCHIVE_OK) return false;
    }
    const auto tooLarge = [&] {
        limitPassed_ = true;
        error_ = "the archive unpacks to more than " + std::to_string(budget.limit() >> 20) +
                 " MB; it is not extracted";
        return false;
    };
    // The size the archive announces is checked before anything is unpacked.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0 &&
        !budget.Fits(static_cast<std::uint64_t>(archive_entry_size(entry))))
        return tooLarge();
    std::array<char, 16384> buffer{};
    la_ssize_t n = 0;
    while ((n = archive_read_data(a.get(), buffer.data(), buffer.size())) > 0) {
        // Announced sizes can be missing or too small, so the real output is counted as well, and
        // before the sink sees it: the chunk that passes the limit is not handed on.
        if (!budget.Take(static_cast<std::uint64_t>(n))) return tooLarge();
        if (!sink(buffer.data(), static_cast<std::size_t>(n))) return false;
    }
    // Zero is the regular end of the item, a negative value a read error; in that case the sink
    // has already received part of the data, which the callers discard.
    return n == 0;
}

// Gives each call a fresh allowance; ExtractRootFilesTo instead creates one and passes it along
// for all its items.
common::ExpansionBudget TD7zipFile::Budget() const {
    return common::ExpansionBudget(common::ExpansionLimit(bytes_.size()));
}

bool TD7zipFile::ExtractItemToBytes(std::string_view name, std::vector<uint8_t>& out) {
    out.clear();
    common::ExpansionBudget budget = Budget();
    const bool ok = ExtractItem(name, budget, [&](const char* data, std::size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    });
    // The chunks before a failure were already appended, so they are dropped to leave no partial
    // item with the caller.
    if (!ok) out.clear();
    return ok;
}

bool TD7zipFile::ExtractItemToFile(std::string_view name, const std::filesystem::path& target) {
    common::ExpansionBudget budget = Budget();
    return ExtractItemToFile(name, target, budget);
}

bool TD7zipFile::ExtractItemToFile(std::string_view name, const std::filesystem::path& target,
                                   common::ExpansionBudget& budget) {
    // Comes before the file is opened, because opening truncates: a misspelt item name must not
    // empty an existing target.
    if (!FileExists(name)) return false;
    bool ok = false;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        ok = ExtractItem(name, budget, [&](const char* data, std::size_t size) {
            out.write(data, static_cast<std::streamsize>(size));
            return static_cast<bool>(out);
        });
        // Closing writes out what is still buffered, so a full disk may show only here; hence the
        // state is tested after it. The file must also be closed before remove, which Windows
        // refuses for an open one.
        out.close();
        ok = ok && !out.fail();
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);  // nothing half-written stays
    }
    return ok;
}

// Items in subfolders are passed over without counting as a failure. A refused name or an item
// that cannot be unpacked makes the result false, yet the remaining items are still extracted and
// the finished files stay.
bool TD7zipFile::ExtractRootFilesTo(const std::filesystem::path& folder) {
    if (!loaded_) return false;
    // All items of one extraction share one limit.
    common::ExpansionBudget budget = Budget();
    // Holds finished files only; the one that fails is removed by ExtractItemToFile itself.
    std::vector<std::filesystem::path> written;
    bool ok = true;
    for (const auto& item : items_) {
        if (item.folder || !IsItemInPath(kArchiveRoot, item.path)) continue;
        if (!SafeRootName(item.path)) {
            error_ = "the archive item '" + item.path + "' has a name that is not allowed";
            ok = false;
            continue;
        }
        if (ExtractItemToFile(item.path, folder / item.path, budget)) {
            written.push_back(folder / item.path);
        } else if (limitPassed_) {
            // An archive larger than its limit is refused whole: what it wrote goes again.
            for (const auto& file : written) {
                std::error_code ignored;
                std::filesystem::remove(file, ignored);
            }
            return false;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool TD7zipFile::FileExists(std::string_view name) const {
    if (!loaded_) return false;
    const int index = Find(name);
    return index >= 0 && !items_[static_cast<std::size_t>(index)].folder;
}

// Finds only folders that the archive lists as entries; the name may be given with or without the
// final backslash.
bool TD7zipFile::DirectoryExists(std::string name) const {
    if (!loaded_) return false;
    if (name.empty() || name.back() != '\\') name += '\\';
    const int index = Find(name);
    return index >= 0 && items_[static_cast<std::size_t>(index)].folder;
}

}  // namespace kav::cfg
