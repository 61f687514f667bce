#pragma once
// Reading page packs. Every count and offset read from a pack is checked against the file's size
// before it is used: a damaged pack gives PagePackError, never a read outside the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "player/foundation/pagepack/page_pack_format.h"

namespace kav::foundation {

// A file opened for reading byte ranges at any offset.
class PagePackFile {
  public:
    // Nothing when the file is missing or cannot be opened.
    static std::optional<PagePackFile> Open(const std::filesystem::path& path);

    PagePackFile(PagePackFile&& other) noexcept;
    PagePackFile& operator=(PagePackFile&& other) noexcept;
    PagePackFile(const PagePackFile&) = delete;
    PagePackFile& operator=(const PagePackFile&) = delete;
    ~PagePackFile();

    uint64_t size() const { return size_; }
    // Reads `count` bytes at `offset` into `out` (resized). Throws PagePackError when the range
    // leaves the file, std::system_error when the read fails.
    void ReadRange(uint64_t offset, uint64_t count, std::vector<std::byte>& out) const;

  private:
    PagePackFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    uint64_t size_ = 0;
};

// True when the file's last 7 bytes are "Zaruroz".
bool IsPagePackFile(const PagePackFile& file);
// The 28 bytes that end 7 bytes before the end of the file. Throws PagePackError for a file too
// short to hold them.
void ReadPagePackHead(const PagePackFile& file, TinerFile_head& head);
// Reads directory.size() entries that end 35 bytes before the end of the file (size the vector to
// the head's Count first). Throws PagePackError when they do not fit in the file.
void ReadPagePackDirectory(const PagePackFile& file, std::vector<TinerFileinfo>& directory);
// Replaces `stream` with the file's bytes start..start+size-1.
void CopyFileRangeToStream(std::vector<std::byte>& stream, const PagePackFile& file, uint64_t start,
                           uint64_t size);

// An open pack whose head and directory have been read and checked.
class PagePackReader {
  public:
    // Nothing when the file is missing, cannot be opened or has no trailer. Throws PagePackError
    // when the trailer is there but the head or directory cannot be true for the file.
    static std::optional<PagePackReader> Open(const std::filesystem::path& path);

    const TinerFile_head& head() const { return head_; }
    const std::vector<TinerFileinfo>& directory() const { return directory_; }
    int32_t pageCount() const { return head_.Count; }

    // The encoded bytes of page `page` (1-based). Throws std::out_of_range outside 1..Count.
    std::vector<std::byte> ReadPage(int64_t page) const;
    void ReadPage(int64_t page, std::vector<std::byte>& out) const;

  private:
    PagePackReader(PagePackFile file, TinerFile_head head, std::vector<TinerFileinfo> directory);
    PagePackFile file_;
    TinerFile_head head_;
    std::vector<TinerFileinfo> directory_;
};

// Fills `head` from the pack at `path`, with Width and Height turned back into the area's inner
// size for rotations 2 and 3 (left as they were for codes outside 0..3). Returns false and leaves
// `head` unchanged when the file is missing, no pack, or damaged, so the caller renders it anew.
bool ReadPagePackInfo(const std::filesystem::path& path, TinerFile_head& head);

// Replaces `stream` with the bytes of page `page` (1-based). Leaves it unchanged and returns false
// when the file is missing or no pack; throws std::out_of_range for a page outside 1..Count and
// PagePackError for a damaged pack.
bool LoadPackPageStream(const std::filesystem::path& path, int64_t page, std::vector<std::byte>& stream);

}  // namespace kav::foundation
