/*
 * Packs a project into one uncompressed tar file that ends with a fixed trailer, and unpacks such
 * a file into a project folder. Export collects the side folder's files and those the document
 * refers to, rewrites the references to flat member names and writes a hidden part file, which is
 * renamed to the package when complete. Import checks each member before unpacking it into a
 * staging folder, and only a complete folder takes the project's name. The helpers throw; the two
 * entry functions turn a cancel or an error into a PackageResult, while guards remove the
 * unfinished file or folder.
 */
#include "player/mainwindow/package/project_package.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/win/atomic_file.h"
#include "platform/win/detailed_text.h"
#include "platform/win/gettext.h"
#include "platform/win/guid.h"
#include "player/mainwindow/project/project_file.h"
#include "player/mainwindow/project/project_text.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;

namespace {

using win::N_;

// Also the most that is copied between two looks at the stop token.
constexpr std::size_t kChunk = 64 * 1024;

// The catalog's text of `key` in the language shown, its "%1", "%2" .. replaced by `details` in turn.
std::string WithDetails(const char* key, std::initializer_list<std::string> details) {
    return win::FillDetails(win::_(key), details);
}

// A refusal or failure with the text the operator sees: `key` is marked for the catalog with N_().
struct PackageError : std::runtime_error {
    // The text is translated when the error is thrown, so what() can be shown to the operator as
    // it is.
    explicit PackageError(const char* key, std::initializer_list<std::string> details = {})
        : std::runtime_error(WithDetails(key, details)) {}
};
// Not derived from std::exception, so a handler for errors cannot take a cancel for a failure.
struct PackageCancelled {};

struct ArchiveDeleter {
    void operator()(archive* a) const {
        if (a == nullptr) return;
        archive_read_free(a);
    }
};
struct WriteArchiveDeleter {
    void operator()(archive* a) const {
        if (a != nullptr) archive_write_free(a);
    }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string ArchiveText(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// Closes a file descriptor once.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Removes a folder or file unless released.
struct RemoveGuard {
    fs::path path;
    ~RemoveGuard() {
        // An empty path is the released state. Errors are ignored below because the guard may run
        // while another exception is under way.
        if (path.empty()) return;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// --- export

struct ExportMember {
    std::string name;
    fs::path source;  // empty for the project text
};

// Gives `wanted` or, when taken, the first free numbered form, and records it in `used`. Three
// files called "a.png" become "a.png", "1_a.png" and "2_a.png"; the number goes in front so that
// the extension stays.
std::string UniqueName(const std::string& wanted, std::set<std::string>& used) {
    std::string name = wanted.empty() ? std::string("file") : wanted;
    for (int n = 1; used.contains(name); ++n)
        name = std::to_string(n) + "_" + wanted;
    used.insert(name);
    return name;
}

// One file reached through a link, ".." or a relative path gives one key, so it is packed once.
// When the path cannot be resolved, the key is only tidied as text.
fs::path KeyOf(const fs::path& path) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : key;
}

// The size goes into the header ahead of the data, so the caller has to follow with exactly `size`
// bytes through WriteBytes.
void WriteMember(archive* a, const std::string& name, std::uint64_t size) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        throw PackageError(N_("The package cannot be written: %1"), {ArchiveText(a)});
}

void WriteBytes(archive* a, const char* data, std::size_t size) {
    if (size == 0) return;
    // A count below `size` is a failure too, not only a negative one.
    if (archive_write_data(a, data, size) != static_cast<la_ssize_t>(size))
        throw PackageError(N_("The package cannot be written: %1"), {ArchiveText(a)});
}

// Ends the written archive with the package trailer and puts it on disk, so that the rename over an
// older package never leaves a name that points at data not yet written.
void AppendTrailerAndSync(const fs::path& part, const fs::path& package) {
    // Opened without O_CREAT and with O_APPEND: the part file must exist already, and the trailer
    // lands behind its last byte. The archive therefore has to be closed before this runs.
    FdCloser out{::open(part.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC)};
    if (out.fd < 0) throw PackageError(N_("Cannot write %1"), {package.string()});
    for (std::size_t done = 0; done < kPackageTrailer.size();) {
        const ssize_t n = ::write(out.fd, kPackageTrailer.data() + done, kPackageTrailer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw PackageError(N_("Cannot write %1"), {package.string()});
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(out.fd) != 0) throw PackageError(N_("Cannot write %1"), {package.string()});
    // The descriptor is taken from the guard first, so a failing close() is reported but not tried
    // a second time.
    const int fd = std::exchange(out.fd, -1);
    if (::close(fd) != 0) throw PackageError(N_("Cannot write %1"), {package.string()});
}

}  // namespace

bool IsImportStagingName(std::string_view name) {
    constexpr std::string_view suffix = ".part";
    // The length test keeps the subtraction below from wrapping: ".part" alone starts and ends as
    // asked, but has 5 characters where 6 are the least.
    if (name.size() < 1 + suffix.size() || name.front() != '.' || !name.ends_with(suffix)) return false;
    return kav::win::IsGuidText(name.substr(1, name.size() - 1 - suffix.size()));
}

// Must not run during an import into the same root, since the staging folder in use has such a
// name too. A root that does not exist gives 0.
int RemoveImportDebris(const fs::path& projectRoot) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(projectRoot, ec)) {
        if (!IsImportStagingName(entry.path().filename().string())) continue;
        // Only folders an import made: a link of that name is removed itself, not followed.
        std::error_code ignored;
        if (fs::remove_all(entry.path(), ignored) > 0) ++removed;
    }
    return removed;
}

// A kill between the two renames leaves a lone backup and a complete staging folder. The old
// project then gets its name back and the new one is dropped, so the import has to be repeated.
InterruptedImports RecoverInterruptedImports(const fs::path& projectRoot) {
    InterruptedImports found;
    found.restoredBackups = RestoreLoneBackups(projectRoot);
    found.removedStagingFolders = RemoveImportDebris(projectRoot);
    return found;
}

// Accepts a single path component only, because the import joins the name to its staging folder.
// 255 bytes is the usual Linux limit for a file name.
bool IsSafeMemberName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed and would be refused as control characters.
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

PackageResult ExportProjectPackage(const Json& document, const fs::path& baseFolder,
                                   const fs::path& sideFolder, const fs::path& package, std::stop_token stop,
                                   const PackageProgress& progress) {
    PackageResult result;
    result.file = package;
    // In the package's own folder, so that the final rename stays within one file system:
    // "a.pkgqy" is written as ".a.pkgqy.part".
    const fs::path part = package.parent_path() / ("." + package.filename().string() + ".part");
    RemoveGuard partGuard{part};
    try {
        // The project text's name is taken from the start, so a side file of the same name is
        // packed with a number in front.
        std::set<std::string> used{std::string(kPackageProjectName)};
        std::map<fs::path, std::string> nameOf;
        std::vector<ExportMember> members;
        std::uint64_t total = 0;
        std::error_code ec;
        if (!sideFolder.empty() && fs::is_directory(sideFolder, ec)) {
            for (const auto& item : fs::directory_iterator(sideFolder)) {
                // Only the top level of the side folder is packed; subfolders and links are passed
                // over.
                if (!item.is_regular_file() || item.is_symlink()) continue;
                const std::string name = UniqueName(item.path().filename().string(), used);
                nameOf[KeyOf(item.path())] = name;
                members.push_back({name, item.path()});
                total += item.file_size();
            }
        }
        // References are rewritten in a copy, so the open document keeps its own paths.
        Json packed = document;
        ForEachFileReference(packed, [&](Json& value) {
            fs::path source(value.get<std::string>());
            if (source.is_relative()) source = baseFolder / source;
            const fs::path key = KeyOf(source);
            // Already packed, from the side folder or for an earlier reference: this one shares
            // the member.
            if (auto it = nameOf.find(key); it != nameOf.end()) {
                value = it->second;
                return;
            }
            std::error_code missing;
            // A missing file does not end the export. Its path is reported in `missing`, and the
            // reference keeps the bare file name.
            if (!fs::is_regular_file(source, missing)) {
                result.missing.push_back(source.string());
                value = source.filename().string();
                return;
            }
            const std::string name = UniqueName(source.filename().string(), used);
            nameOf[key] = name;
            members.push_back({name, source});
            total += fs::file_size(source);
            value = name;
        });
        // The one added is the project text, which is not in `members` but counts against the
        // limit on import.
        if (members.size() + 1 > kMaxPackageMembers)
            throw PackageError(N_("The project names more than %1 files; a package holds at most that many."),
                               {std::to_string(kMaxPackageMembers - 1)});

        std::unique_ptr<archive, WriteArchiveDeleter> a(archive_write_new());
        archive_write_set_format_pax_restricted(a.get());
        if (archive_write_open_filename(a.get(), part.c_str()) != ARCHIVE_OK)
            throw PackageError(N_("Cannot write %1: %2"), {package.string(), ArchiveText(a.get())});
        const std::string text = ProjectFileText(packed);
        WriteMember(a.get(), std::string(kPackageProjectName), text.size());
        WriteBytes(a.get(), text.data(), text.size());
        // Counts file bytes only, as `total` does, without the project text. A single file of
        // 200000 bytes reports 32, 65, 98 and 100 percent after its four chunks.
        std::uint64_t done = 0;
        std::vector<char> buffer(kChunk);
        for (const ExportMember& member : members) {
            std::ifstream in(member.source, std::ios::binary);
            if (!in) throw PackageError(N_("Cannot read %1"), {member.source.string()});
            // Measured again because the header needs the size at this moment. A file that shrinks
            // afterwards gives a short read and ends the export; bytes added later are not packed.
            const std::uint64_t size = fs::file_size(member.source);
            WriteMember(a.get(), member.name, size);
            std::uint64_t left = size;
            while (left > 0) {
                if (stop.stop_requested()) throw PackageCancelled{};
                const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
                in.read(buffer.data(), static_cast<std::streamsize>(want));
                if (in.gcount() != static_cast<std::streamsize>(want))
                    throw PackageError(N_("File changed while it was packed: %1"), {member.source.string()});
                WriteBytes(a.get(), buffer.data(), want);
                left -= want;
                done += want;
                if (progress && total > 0) progress(static_cast<int>(done * 100 / total));
            }
        }
        // Closing writes the tar end blocks and whatever is still buffered, so write errors can
        // first show here, and the trailer may only follow it.
        if (archive_write_close(a.get()) != ARCHIVE_OK)
            throw PackageError(N_("Cannot write %1: %2"), {package.string(), ArchiveText(a.get())});
        AppendTrailerAndSync(part, package);
        // Replaces an older package in one step; until here that package is untouched.
        fs::rename(part, package);
        partGuard.path.clear();
        win::SyncDirectory(package.parent_path());
        if (progress) progress(100);
        result.ok = true;
    } catch (const PackageCancelled&) {
        result.cancelled = true;
        result.message = "Export cancelled.";
    } catch (const std::exception& error) {
        // Takes file system errors as well: an exception leaving the worker thread would end the
        // program.
        result.message = error.what();
    }
    return result;
}

namespace {

// Checks the trailer and the total size before the archive is opened.
void CheckPackageFile(const fs::path& package) {
    std::error_code ec;
    const std::uint64_t size = fs::file_size(package, ec);
    if (ec) throw PackageError(N_("Cannot read the package %1"), {package.string()});
    // Also keeps the unsigned subtraction for the seek below from wrapping.
    if (size < kPackageTrailer.size())
        throw PackageError(N_("Not a program package: %1"), {package.string()});
    std::ifstream in(package, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - kPackageTrailer.size()));
    std::array<char, kPackageTrailer.size()> tail{};
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Export writes the trailer last, so a package that was cut short fails here, before anything
    // is unpacked.
    if (!in || std::string_view(tail.data(), tail.size()) != kPackageTrailer)
        throw PackageError(N_("Not a program package: %1"), {package.string()});
}

// Copies the data of the current member to a new file `target`, at most `declared` bytes.
void UnpackMember(archive* a, const fs::path& target, std::uint64_t declared, std::stop_token stop) {
    // O_EXCL refuses a name that exists already. On a file system that ignores case, this stops a
    // second member whose name differs only in case, which the import's set of names lets through.
    FdCloser out{::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) throw PackageError(N_("Cannot create %1"), {target.string()});
    std::vector<char> buffer(kChunk);
    std::uint64_t written = 0;
    for (;;) {
        if (stop.stop_requested()) throw PackageCancelled{};
        const la_ssize_t got = archive_read_data(a, buffer.data(), buffer.size());
        if (got < 0) throw PackageError(N_("The package is damaged: %1"), {ArchiveText(a)});
        if (got == 0) break;
        written += static_cast<std::uint64_t>(got);
        // Tested before the chunk is written, so the file on disk never grows beyond the size that
        // the free space was checked for.
        if (written > declared)
            throw PackageError(N_("The package is damaged: a member is longer than it says."));
        for (la_ssize_t off = 0; off < got;) {
            const ssize_t n = ::write(out.fd, buffer.data() + off, static_cast<std::size_t>(got - off));
            if (n < 0) throw PackageError(N_("Cannot write %1"), {target.string()});
            off += n;
        }
    }
    if (written != declared)
        throw PackageError(N_("The package is damaged: a member is shorter than it says."));
    // On disk before the folder takes the project's name.
    if (::fsync(out.fd) != 0) throw PackageError(N_("Cannot write %1"), {target.string()});
}

std::string ReadProjectId(const fs::path& project) {
    const std::optional<Json> document = ReadProjectFile(project);
    if (!document || !document->is_object()) throw PackageError(N_("The package holds no readable project."));
    const auto it = document->find("Proid");
    // The id becomes the name of a folder under the project root, so no other text is accepted.
    if (it == document->end() || !it->is_string() || !kav::win::IsGuidText(it->get<std::string>()))
        throw PackageError(N_("The package's project id is not a GUID."));
    return it->get<std::string>();
}

}  // namespace

// Works in the order check, unpack, read the id, swap. The worker thread runs it, and a stop
// request is seen between chunks of a member; once the swap begins, it can no longer be cancelled.
PackageResult ImportProjectPackage(const fs::path& package, const fs::path& projectRoot, std::stop_token stop,
                                   const PackageProgress& progress, const ImportStepHook& step) {
    PackageResult result;
    try {
        CheckPackageFile(package);
        const std::uint64_t packageSize = fs::file_size(package);
        fs::create_directories(projectRoot);
        // Beside the final folder, so that the swap is a rename within one file system, and in the
        // form IsImportStagingName looks for, so that a later start can remove it after a kill.
        const fs::path staging = projectRoot / ("." + kav::win::NewGuidText() + ".part");
        if (!fs::create_directory(staging)) throw PackageError(N_("Cannot create %1"), {staging.string()});
        // Set up only after create_directory gave true: that is false for a folder that was there
        // before, which must not be removed.
        RemoveGuard stagingGuard{staging};
        if (step) step("made the staging folder");

        std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
        // Only tar is enabled and no compression filter, which the comparison of member sizes with
        // the package size below depends on.
        archive_read_support_format_tar(a.get());
        if (archive_read_open_filename(a.get(), package.c_str(), kChunk) != ARCHIVE_OK)
            throw PackageError(N_("Cannot read the package: %1"), {ArchiveText(a.get())});
        std::set<std::string> names;
        std::uint64_t total = 0;
        archive_entry* entry = nullptr;
        for (;;) {
            const int r = archive_read_next_header(a.get(), &entry);
            if (r == ARCHIVE_EOF) break;
            // After a warning the entry is still usable and goes through the same checks.
            if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
                throw PackageError(N_("The package is damaged: %1"), {ArchiveText(a.get())});
            const char* raw = archive_entry_pathname_utf8(entry);
            // Falls back to the raw name when there is no UTF-8 form. With neither, the name is
            // empty and IsSafeMemberName refuses it.
            if (raw == nullptr) raw = archive_entry_pathname(entry);
            const std::string name = raw != nullptr ? raw : "";
            // A hard link can carry the type of a regular file, so the link fields are tested
            // besides the type.
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_symlink(entry) != nullptr ||
                archive_entry_hardlink(entry) != nullptr)
                throw PackageError(
                    N_("The package holds a link or a folder (\"%1\"); only plain files are accepted."),
                    {name});
            if (!IsSafeMemberName(name))
                throw PackageError(N_("The package holds a file name that leads outside its folder: \"%1\"."),
                                   {name});
            if (!names.insert(name).second) throw PackageError(N_("The package holds \"%1\" twice."), {name});
            if (names.size() > kMaxPackageMembers)
                throw PackageError(N_("The package holds more than %1 files."),
                                   {std::to_string(kMaxPackageMembers)});
            // Without a known size from 0 up, the conversion to unsigned and the limits below
            // would mean nothing.
            if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0)
                throw PackageError(N_("The package does not give the size of \"%1\"."), {name});
            // A package is not compressed: its members together are never larger than the package.
            // Sparse members (holes that unpack to zeros) could be, so they are refused.
            if (archive_entry_sparse_count(entry) > 0)
                throw PackageError(N_("The package holds \"%1\" as a sparse file; it is not imported."),
                                   {name});
            const auto size = static_cast<std::uint64_t>(archive_entry_size(entry));
            // The limit for one member comes first, so `size` is bounded before it enters a sum.
            // In a package of 10240 bytes with 6000 already unpacked, a member of 5000 is refused,
            // since 11000 is more than the package holds.
            if (size > kMaxMemberBytes || total + size > kMaxPackageBytes || total + size > packageSize)
                throw PackageError(
                    N_("\"%1\" in the package is larger than the package can hold (%2 bytes)."),
                    {name, std::to_string(size)});
            total += size;
            // Asked anew for each member, because those before it have used up space.
            const std::filesystem::space_info room = fs::space(staging);
            if (room.available < size)
                throw PackageError(
                    N_("There is not enough free disk space to import the package (\"%1\" needs %2 bytes)."),
                    {name, std::to_string(size)});
            UnpackMember(a.get(), staging / name, size, stop);
            if (step) step("unpacked a file");
            // Measured in package bytes read, as the members' total is not known until the end; it
            // moves once per member.
            if (progress && packageSize > 0)
                progress(static_cast<int>(std::min<std::uint64_t>(
                    100, static_cast<std::uint64_t>(archive_filter_bytes(a.get(), -1)) * 100 / packageSize)));
        }
        // Tested after the loop, so the project file may stand anywhere in the package.
        if (!names.contains(std::string(kPackageProjectName)))
            throw PackageError(N_("The package holds no project file."));
        const std::string id = ReadProjectId(staging / kPackageProjectName);

        // The unpacked folder takes the project's name; the old one is kept as "<id>.bak".
        win::SyncDirectory(staging);
        if (step) step("staged");
        const fs::path target = projectRoot / id;
        // The first step that touches a folder under the project's name; an error or a cancel
        // before it costs only the staging folder.
        PutFolderInPlace(staging, target, BackupFolderOf(target), step);
        // The guard still removes an old folder left under the staging name.
        if (progress) progress(100);
        result.ok = true;
        // The project file in its new folder, not the package as after an export; the dialog
        // passes it on as `returnfilename`.
        result.file = target / kPackageProjectName;
    } catch (const PackageCancelled&) {
        result.cancelled = true;
        result.message = "Import cancelled.";
    } catch (const std::exception& error) {
        result.message = error.what();
    }
    return result;
}

}  // namespace kav::mainwindow
