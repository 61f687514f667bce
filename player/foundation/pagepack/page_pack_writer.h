#pragma once
// Writing page packs. A pack is written to a temporary file beside its target and renamed over it
// once the trailer is in, so a reader finds either the old pack, the new one, or none; never half.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/win/atomic_file.h"
#include "player/foundation/pagepack/page_pack_format.h"

namespace kav::foundation {

// Appends the first `byteCount` bytes of `stream` at the end of `file`. The caller records the
// page's directory entry (its running offset and the byte count).
// Throws std::out_of_range when byteCount exceeds the stream.
void AppendStreamToFile(win::AtomicFileWriter& file, std::span<const std::byte> stream, size_t byteCount);

// Appends directory, head and trailer in one write. Throws std::out_of_range for an empty
// directory or one whose length differs from head.Count.
void WritePagePackTrailer(win::AtomicFileWriter& file, const TinerFile_head& head,
                          std::span<const TinerFileinfo> directory);

// Keeps the running offset and the directory for a writer that appends pages one by one:
//   PagePackWriter pack(path);
//   for (...) pack.AppendPage(encodedPage);
//   pack.Finish(head);   // Count is filled in; the pack replaces `path` only now
// A writer destroyed without Finish() leaves `path` as it was.
class PagePackWriter {
  public:
    // Throws std::system_error when the temporary file cannot be created.
    explicit PagePackWriter(std::filesystem::path target);

    // Throws std::length_error when the page would end beyond the 32-bit offsets of the format
    // (packs stay below 4 GiB); the pack so far is kept and can still be finished.
    void AppendPage(std::span<const std::byte> encodedPage);

    // Writes the trailer with head.Count set to the number of pages and renames the pack into place.
    // Throws std::out_of_range when no page was appended, std::system_error when a write fails.
    void Finish(TinerFile_head head);
    // Puts a pack of the pages appended so far in place, with head.Count set to their number, while the
    // writer goes on appending (Finish puts the whole pack in place later). The same throws as Finish.
    void Publish(TinerFile_head head);

    size_t pageCount() const { return directory_.size(); }
    const std::vector<TinerFileinfo>& directory() const { return directory_; }

  private:
    std::filesystem::path target_;
    win::AtomicFileWriter file_;
    uint64_t offset_ = 0;
    std::vector<TinerFileinfo> directory_;
};

// Writes a whole pack from pages held in memory (for one-page packs and tests).
void WritePagePackFile(const std::filesystem::path& target, const TinerFile_head& head,
                       std::span<const std::vector<std::byte>> pages);

}  // namespace kav::foundation
