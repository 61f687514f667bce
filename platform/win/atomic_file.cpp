/*
 * Replaces a file in one step: the data goes into a temporary file beside the target, which is
 * flushed and then renamed over it. AtomicFileWriter's constructor clears leftovers and creates
 * and locks the temporary file, Write appends to it, Commit puts it in place, and the destructor
 * removes it if no commit happened. The lock on the open descriptor is what tells a living
 * writer's file from an abandoned one.
 */
#include "platform/win/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace kav::win {
namespace {

// Reads errno, so call it straight after the failed call, before another one can overwrite the
// value.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The constructor builds names from these two constants and IsAtomicTemporaryName recognises them
// by the same two.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryTail = 6;  // the X's of the mkstemp pattern

}  // namespace

// Makes a rename in the folder durable, as far as possible: failures are ignored. An empty path,
// the parent of a bare file name, means the current folder.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// In "a.txt.tmp-Ab12Cd" (16 characters) the mark must start at 16 - 6 - 5 = 5. A name with nothing
// before the mark is refused.
bool IsAtomicTemporaryName(const std::filesystem::path& name) {
    const std::string text = name.filename().string();
    if (text.size() <= kTemporaryMark.size() + kTemporaryTail) return false;
    const size_t mark = text.size() - kTemporaryTail - kTemporaryMark.size();
    if (text.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
    for (size_t i = text.size() - kTemporaryTail; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Sweeps leftovers of every target in the folder, not just one. A listing error ends the sweep,
// and the count so far is returned.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!IsAtomicTemporaryName(path)) continue;
        // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps the open from waiting on a FIFO
        // that happens to have a matching name.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info {};
        // A living writer holds its lock until the file is renamed or removed.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(path.c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::optional<std::filesystem::perms> mode)
    : target_(std::move(target)) {
    RemoveStaleTemporaries(target_.parent_path());
    for (;;) {
        // mkstemp writes the chosen name over the X's, so the string must be modifiable and made
        // afresh for each try.
        std::string pattern =
            target_.string() + std::string(kTemporaryMark) + std::string(kTemporaryTail, 'X');
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) ThrowErrno("cannot create a temporary file beside " + target_.string());
        tempPath_ = pattern;
        ::flock(fd_, LOCK_EX);
        // Another writer's clean-up may have taken the file between its making and the lock.
        struct stat mine {
        }, named{};
        // Equal inode and device show that the name still leads to the locked file. Otherwise
        // Commit would have no file of its own to rename, so another is made.
        if (::fstat(fd_, &mine) == 0 && ::stat(tempPath_.c_str(), &named) == 0 &&
            mine.st_ino == named.st_ino && mine.st_dev == named.st_dev)
            break;
        ::close(fd_);
    }
    // An explicit mode wins, then the permissions of the file being replaced, then 0644; the mask
    // drops the file-type bits.
    mode_t bits = 0644;
    struct stat existing {};
    if (mode) {
        bits = static_cast<mode_t>(*mode);
    } else if (::stat(target_.c_str(), &existing) == 0) {
        bits = existing.st_mode & 07777;
    }
    ::fchmod(fd_, bits);
}

AtomicFileWriter::~AtomicFileWriter() {
    // Removed before the lock goes with the descriptor.
    if (!committed_) ::unlink(tempPath_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated.
void AtomicFileWriter::Write(std::span<const std::byte> data) {
    const auto* bytes = reinterpret_cast<const char*>(data.data());
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, bytes, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write " + tempPath_.string());
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
}

void AtomicFileWriter::Write(std::string_view text) {
    Write(std::as_bytes(std::span(text.data(), text.size())));
}

// Flushing comes before the rename so that the target's name does not reach data still unwritten
// after a crash. A failure up to the rename leaves the old target, and the destructor removes the
// temporary file.
void AtomicFileWriter::Commit() {
    if (::fsync(fd_) != 0) ThrowErrno("cannot flush " + tempPath_.string());
    // Renamed while still open and locked, so that no clean-up takes it for a dead writer's.
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) ThrowErrno("cannot replace " + target_.string());
    committed_ = true;
    // Cleared before closing, so the destructor does not close the descriptor again, even when the
    // next line throws.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) ThrowErrno("cannot close " + target_.string());
    SyncDirectory(target_.parent_path());
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view data) {
    AtomicFileWriter writer(target);
    writer.Write(data);
    writer.Commit();
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::byte> data) {
    AtomicFileWriter writer(target);
    writer.Write(data);
    writer.Commit();
}

}  // namespace kav::win
