#pragma once
// Writes that never leave half a file: the data goes to a temporary file in the target's folder,
// is flushed to disk, and only then renamed over the target. A writer holds a lock on its temporary
// file while it lives; temporaries of writers that died (a killed save) are unlocked and are removed
// by the next write in the same folder.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace kav::win {

class AtomicFileWriter {
  public:
    // Opens a temporary file beside `target`. Without a `mode` the file keeps the mode of the target it
    // replaces (0644 for a new file). Throws std::system_error when it cannot.
    explicit AtomicFileWriter(std::filesystem::path target,
                              std::optional<std::filesystem::perms> mode = std::nullopt);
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

// True for names of the temporary files these writers make ("<target>.tmp-XXXXXX").
bool IsAtomicTemporaryName(const std::filesystem::path& name);

// Removes the temporary files in `folder` whose writer is gone; the number removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Flushes the names in folder `dir` (made, renamed or removed entries) to disk; errors are ignored.
void SyncDirectory(const std::filesystem::path& dir);

// Replaces `target` with `data` atomically. Throws std::system_error on failure.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view data);
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::byte> data);

}  // namespace kav::win
