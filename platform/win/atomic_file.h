#pragma once
// Writes that never leave half a file: the data goes to a temporary file in the target's folder,
// is flushed to disk, and only then renamed over the target.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace kav::win {

class AtomicFileWriter {
  public:
    // Opens a temporary file beside `target`. Throws std::system_error when it cannot.
    explicit AtomicFileWriter(std::filesystem::path target,
                              std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
    // Without Commit(), the temporary file is removed and the target is left as it was.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::span<const std::byte> data);
    void Write(std::string_view text);
    // Flushes, syncs and renames over the target. Throws std::system_error on failure.
    void Commit();

    const std::filesystem::path& temporaryPath() const { return tempPath_; }

  private:
    std::filesystem::path target_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
    bool committed_ = false;
};

// Replaces `target` with `data` atomically. Throws std::system_error on failure.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view data);
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::byte> data);

}  // namespace kav::win
