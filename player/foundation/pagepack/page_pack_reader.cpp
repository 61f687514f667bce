/*
 * Opens a pack and checks it from the end of the file backwards, then serves pages as byte ranges.
 * The order matters: the trailer shows that the file is a pack, the head gives the count, and the
 * checked count sizes the directory. Reads of file content pass through ReadRange, which tests
 * them against the size noted at opening. The two path-based functions at the end open the pack
 * anew on each call and treat damage differently: ReadPagePackInfo returns false,
 * LoadPackPageStream lets the exception through.
 */
#include "player/foundation/pagepack/page_pack_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "player/foundation/pagepack/page_geometry.h"

namespace kav::foundation {

std::optional<PagePackFile> PagePackFile::Open(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return PagePackFile(fd, static_cast<uint64_t>(info.st_size));
}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
PagePackFile::PagePackFile(PagePackFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

PagePackFile& PagePackFile::operator=(PagePackFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak; the self-assignment test
        // above keeps this from closing the one being moved.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

PagePackFile::~PagePackFile() {
    if (fd_ >= 0) ::close(fd_);
}

void PagePackFile::ReadRange(uint64_t offset, uint64_t count, std::vector<std::byte>& out) const {
    // Written as a subtraction because offset + count could wrap round. In a file of 100 bytes,
    // offset 90 leaves 10, so a count of 11 is refused.
    if (offset > size_ || count > size_ - offset)
        throw PagePackError("range of " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                            " lies outside the page pack");
    out.resize(count);
    uint64_t done = 0;
    // pread may return fewer bytes than asked for, so reading goes on from where it stopped. The
    // offset is passed each time, so no shared file position is changed.
    while (done < count) {
        const ssize_t n = ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "reading page pack");
        }
        // The file shrank under us: treat like any range outside the file.
        if (n == 0) throw PagePackError("page pack ended early");
        done += static_cast<uint64_t>(n);
    }
}

bool IsPagePackFile(const PagePackFile& file) {
    if (file.size() < kPagePackTrailerSize) return false;
    std::vector<std::byte> last;
    file.ReadRange(file.size() - kPagePackTrailerSize, kPagePackTrailerSize, last);
    return IsPagePackTrailer(last);
}

void ReadPagePackHead(const PagePackFile& file, TinerFile_head& head) {
    if (file.size() < kPagePackTailSize) throw PagePackError("page pack too short for its head");
    std::vector<std::byte> bytes;
    // In a file of 200 bytes the head starts at 165 and the trailer at 193.
    file.ReadRange(file.size() - kPagePackTailSize, kPagePackHeadSize, bytes);
    head = DecodePagePackHead(std::span<const std::byte, kPagePackHeadSize>(bytes.data(), kPagePackHeadSize));
}

void ReadPagePackDirectory(const PagePackFile& file, std::vector<TinerFileinfo>& directory) {
    // The vector's incoming size is the request: it decides how many entries are read.
    const uint64_t length = uint64_t{directory.size()} * kPagePackEntrySize;
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (file.size() < kPagePackTailSize || length > file.size() - kPagePackTailSize)
        throw PagePackError("page pack directory does not fit in the file");
    std::vector<std::byte> bytes;
    // With 3 entries in a file of 200 bytes, the 24 bytes start at 141 and end at 165, where the
    // head begins.
    file.ReadRange(file.size() - kPagePackTailSize - length, length, bytes);
    directory = DecodePagePackDirectory(bytes);
}

void CopyFileRangeToStream(std::vector<std::byte>& stream, const PagePackFile& file, uint64_t start,
                           uint64_t size) {
    file.ReadRange(start, size, stream);
}

PagePackReader::PagePackReader(PagePackFile file, TinerFile_head head, std::vector<TinerFileinfo> directory)
    : file_(std::move(file)), head_(head), directory_(std::move(directory)) {}

std::optional<PagePackReader> PagePackReader::Open(const std::filesystem::path& path) {
    auto file = PagePackFile::Open(path);
    if (!file || !IsPagePackFile(*file)) return std::nullopt;
    TinerFile_head head;
    ReadPagePackHead(*file, head);
    // Has to come before the vector below is made: a negative count would be cast to an enormous
    // size, and an oversized one would allocate memory for entries the file cannot hold.
    if (auto fault = FindPageCountFault(file->size(), head.Count)) throw PagePackError(*fault);
    std::vector<TinerFileinfo> directory(static_cast<size_t>(head.Count));
    ReadPagePackDirectory(*file, directory);
    if (auto fault = FindDirectoryFault(file->size(), directory)) throw PagePackError(*fault);
    return PagePackReader(std::move(*file), head, std::move(directory));
}

void PagePackReader::ReadPage(int64_t page, std::vector<std::byte>& out) const {
    if (page < 1 || page > head_.Count)
        throw std::out_of_range("page " + std::to_string(page) + " is not in 1.." +
                                std::to_string(head_.Count));
    // Pages count from 1, the directory from 0. The entry was checked in Open, so its range lies
    // inside the page data.
    const TinerFileinfo& entry = directory_[static_cast<size_t>(page - 1)];
    CopyFileRangeToStream(out, file_, entry.position, entry.size);
}

std::vector<std::byte> PagePackReader::ReadPage(int64_t page) const {
    std::vector<std::byte> out;
    ReadPage(page, out);
    return out;
}

bool ReadPagePackInfo(const std::filesystem::path& path, TinerFile_head& head) {
    std::optional<PagePackReader> reader;
    // Only PagePackError becomes false; a std::system_error from a failed read still reaches the
    // caller.
    try {
        reader = PagePackReader::Open(path);
    } catch (const PagePackError&) {
        return false;
    }
    if (!reader) return false;
    const TinerFile_head& stored = reader->head();
    // Saved before head is overwritten, because the caller's own size is put back when the
    // rotation code is unknown.
    const int32_t width = head.Width;
    const int32_t height = head.Height;
    head = stored;
    if (stored.rotate >= 0 && stored.rotate <= 3) {
        // A stored 300 x 200 with rotation 2 comes back as 200 x 300; with rotation 0 or 1 it
        // stays as it is.
        const PageSize inner = LayoutSize(PageSize{stored.Width, stored.Height}, stored.rotate);
        head.Width = inner.width;
        head.Height = inner.height;
    } else {
        head.Width = width;
        head.Height = height;
    }
    return true;
}

bool LoadPackPageStream(const std::filesystem::path& path, int64_t page, std::vector<std::byte>& stream) {
    auto reader = PagePackReader::Open(path);
    if (!reader) return false;
    // The page number is checked before the stream is touched, so an invalid page leaves its
    // contents as they were.
    reader->ReadPage(page, stream);
    return true;
}

}  // namespace kav::foundation
