#include "platform/win/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace kav::win {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::filesystem::perms mode)
    : target_(std::move(target)) {
    std::string pattern = target_.string() + ".tmp-XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) ThrowErrno("cannot create a temporary file beside " + target_.string());
    tempPath_ = pattern;
    ::fchmod(fd_, static_cast<mode_t>(mode));
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(tempPath_.c_str());
}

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

void AtomicFileWriter::Commit() {
    if (::fsync(fd_) != 0) ThrowErrno("cannot flush " + tempPath_.string());
    if (::close(fd_) != 0) {
        fd_ = -1;
        ThrowErrno("cannot close " + tempPath_.string());
    }
    fd_ = -1;
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) ThrowErrno("cannot replace " + target_.string());
    committed_ = true;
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
