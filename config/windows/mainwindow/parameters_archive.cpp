/*
 * Packs the parameter files of a program folder into one 7z archive and unpacks such an archive
 * again, using libarchive. Writing gathers the files of both folders in sorted order, builds the
 * complete archive in a memory buffer and only then touches the target path. Reading and unpacking
 * are two separate steps: the first turns the archive into a list of entries and lets each name
 * through only after SafeEntryName has checked and normalised it, the second writes that list to
 * disk. Failures of writing and reading come back as a text in the caller's error string, those of
 * unpacking go to the log.
 */
#include "config/windows/mainwindow/parameters_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <memory>
#include <span>
#include <system_error>

#include <spdlog/spdlog.h>

#include "config/model/common/files.h"
#include "platform/win/atomic_file.h"

namespace kav::cfgwin {
namespace {

namespace fs = std::filesystem;

// libarchive uses one handle type for reading and writing, but each needs its own free function,
// hence two deleters.
struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The lengths are compared first because this form of std::equal would otherwise read past the end
// of a shorter b. The casts are needed because std::tolower is undefined for negative char values.
bool SameTextNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// extension() includes the dot, so "A.SC" matches; a file named just ".sc" has no extension and
// does not.
bool HasScExtension(const fs::path& file) {
    return SameTextNoCase(file.extension().string(), ".sc");
}

// The files under `folder` (recursively) that `take` accepts, as archive names under `top`.
void Collect(const fs::path& programFolder, const char* top, bool (*take)(const fs::path&),
             std::vector<std::pair<fs::path, std::string>>& files) {
    const fs::path folder = programFolder / top;
    std::error_code ec;
    // A missing folder adds no files and is not an error.
    if (!fs::is_directory(folder, ec)) return;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec) || !take(it->path())) continue;
        const fs::path relative = fs::relative(it->path(), folder, ec);
        // The loop step it.increment(ec) sets ec anew, so a failure on one entry skips that entry
        // without ending the walk.
        if (ec) continue;
        files.emplace_back(it->path(), std::string(top) + "/" + relative.generic_string());
    }
    // Directory order is unspecified; sorting by archive name gives the same files the same order
    // each time. The whole vector is sorted, not just the names added here.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

// Output callback of libarchive; client is the vector passed to archive_write_open. Returning the
// full length reports the whole block as taken.
la_ssize_t AppendToVector(archive*, void* client, const void* buffer, size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(client);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    out->insert(out->end(), bytes, bytes + length);
    return static_cast<la_ssize_t>(length);
}

}  // namespace

// For example, "smartscan\Full Color\16_0.sc" becomes "SmartScan/Full Color/16_0.sc", while
// "Config/../x.sc" gives nullopt.
std::optional<std::string> SafeEntryName(const std::string& itemName) {
    std::string name = itemName;
    std::replace(name.begin(), name.end(), '\\', '/');
    // A colon would allow a drive such as "C:" on Windows, a leading slash a path from the root.
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash yields an empty last part: "Config/"
    // reaches start 7, equal to its size, and is refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A top folder alone names no file.
    if (parts.size() < 2) return std::nullopt;
    if (SameTextNoCase(parts[0], kConfigFolderName)) {
        parts[0] = kConfigFolderName;
    } else if (SameTextNoCase(parts[0], kScanFolderName)) {
        parts[0] = kScanFolderName;
    } else {
        return std::nullopt;
    }
    std::string out = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        out += "/" + parts[i];
    return out;
}

bool WriteParametersArchive(const fs::path& archivePath, const fs::path& programFolder, std::string& error) {
    std::vector<std::pair<fs::path, std::string>> files;
    Collect(programFolder, kConfigFolderName, &HasScExtension, files);
    std::vector<std::pair<fs::path, std::string>> scans;
    Collect(
        programFolder, kScanFolderName, [](const fs::path&) { return true; }, scans);
    files.insert(files.end(), scans.begin(), scans.end());

    // Declared before the writer so that it is destroyed after it: freeing a writer that is still
    // open can call AppendToVector once more on an early return.
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<archive, WriterFree> writer(archive_write_new());
    // The options apply to the chosen format, so the format comes first, and both must be set
    // before the archive is opened.
    if (archive_write_set_format_7zip(writer.get()) != ARCHIVE_OK ||
        archive_write_set_format_option(writer.get(), "7zip", "compression", "bzip2") != ARCHIVE_OK ||
        archive_write_set_format_option(writer.get(), "7zip", "compression-level", "5") != ARCHIVE_OK ||
        archive_write_open(writer.get(), &bytes, nullptr, &AppendToVector, nullptr) != ARCHIVE_OK) {
        error = archive_error_string(writer.get()) != nullptr ? archive_error_string(writer.get()) : "7z";
        return false;
    }
    for (const auto& [path, name] : files) {
        const auto data = cfg::ReadFileBytes(path);
        if (!data) {
            error = "cannot read " + path.string();
            return false;
        }
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                       &archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size must be known before the header is written, since libarchive accepts only that
        // much data for the entry.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data->size()));
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
            (!data->empty() && archive_write_data(writer.get(), data->data(), data->size()) !=
                                   static_cast<la_ssize_t>(data->size()))) {
            error = archive_error_string(writer.get()) != nullptr ? archive_error_string(writer.get()) : name;
            return false;
        }
    }
    // Closing writes out the rest of the archive, so bytes is complete only afterwards. It is
    // called explicitly because the deleter drops the result.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        error = archive_error_string(writer.get()) != nullptr ? archive_error_string(writer.get()) : "7z";
        return false;
    }
    try {
        win::AtomicFileWriter out(archivePath);
        out.Write(std::as_bytes(std::span(bytes)));
        out.Commit();
    } catch (const std::system_error& e) {
        error = e.what();
        return false;
    }
    return true;
}

std::optional<std::vector<TArchiveEntry>> ReadParametersArchive(const fs::path& archivePath,
                                                                std::string& error) {
    const auto bytes = cfg::ReadFileBytes(archivePath);
    if (!bytes) {
        error = "cannot read " + archivePath.string();
        return std::nullopt;
    }
    // The reader works directly on bytes without copying, so bytes must outlive it.
    std::unique_ptr<archive, ReaderFree> reader(archive_read_new());
    archive_read_support_format_7zip(reader.get());
    if (archive_read_open_memory(reader.get(), bytes->data(), bytes->size()) != ARCHIVE_OK) {
        error = archive_error_string(reader.get()) != nullptr ? archive_error_string(reader.get()) : "not 7z";
        return std::nullopt;
    }
    std::vector<TArchiveEntry> entries;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char* raw = archive_entry_pathname(entry);
        const std::optional<std::string> name = raw != nullptr ? SafeEntryName(raw) : std::nullopt;
        // Folders are passed over without a warning, as extraction creates the ones it needs.
        if (archive_entry_filetype(entry) != AE_IFREG || !name) {
            if (archive_entry_filetype(entry) != AE_IFDIR)
                spdlog::warn("parameters archive: item {} left out", raw != nullptr ? raw : "?");
            archive_read_data_skip(reader.get());
            continue;
        }
        TArchiveEntry out{*name, {}};
        // An entry of 150000 bytes arrives as 65536, 65536 and 18928 bytes; then 0 ends it. A
        // negative count is an error and discards the entries read so far.
        std::array<std::uint8_t, 65536> chunk{};
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader.get(), chunk.data(), chunk.size())) > 0)
            out.data.insert(out.data.end(), chunk.begin(), chunk.begin() + got);
        if (got < 0) {
            error =
                archive_error_string(reader.get()) != nullptr ? archive_error_string(reader.get()) : *name;
            return std::nullopt;
        }
        entries.push_back(std::move(out));
    }
    // The loop stops at any status but ARCHIVE_OK; only ARCHIVE_EOF means that the whole archive
    // was read.
    if (status != ARCHIVE_EOF) {
        error = archive_error_string(reader.get()) != nullptr ? archive_error_string(reader.get()) : "7z";
        return std::nullopt;
    }
    return entries;
}

bool ExtractParametersArchive(const std::vector<TArchiveEntry>& entries, const fs::path& programFolder) {
    bool all = true;
    for (const TArchiveEntry& entry : entries) {
        // The name is joined unchecked, and an absolute one would replace programFolder, so
        // entries must carry names that SafeEntryName returned.
        const fs::path target = programFolder / fs::path(entry.name);
        try {
            fs::create_directories(target.parent_path());
            win::AtomicFileWriter out(target);
            out.Write(std::as_bytes(std::span(entry.data)));
            out.Commit();
        } catch (const std::exception& e) {
            spdlog::error("parameters archive: {} not written: {}", target.string(), e.what());
            all = false;
        }
    }
    return all;
}

}  // namespace kav::cfgwin
