#pragma once
// The page pack file: encoded page images one after another from offset 0, then one directory
// entry per page, a 28-byte head and the 7-byte trailer "Zaruroz". Little-endian throughout.
// These are pure functions over bytes; page_pack_writer.h and page_pack_reader.h do the file work.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

// Directory entry of one page: the page is the `size` bytes at offset `position` of the file.
struct TinerFileinfo {
    uint32_t position = 0;
    uint32_t size = 0;
    friend bool operator==(const TinerFileinfo&, const TinerFileinfo&) = default;
};

// Head of a pack. Width and Height are the layout size of the pages: the inner size of the area,
// exchanged for rotations 2 and 3. `effect` is the fit mode of a picture pack (0 elsewhere, or
// kPackGrowing); `realwh` is the rendered length along the page direction where a writer defines it
// (0 elsewhere).
struct TinerFile_head {
    int32_t Count = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t bwidth = 0;
    int32_t rotate = 0;
    int32_t effect = 0;
    int32_t realwh = 0;
    friend bool operator==(const TinerFile_head&, const TinerFile_head&) = default;
};

// The `effect` of a pack of a document's first pages, put in place while its writer goes on with the
// rest: the pack is replaced by a longer one, its pages the same, until one without the mark ends it.
inline constexpr int32_t kPackGrowing = -1;

inline constexpr std::string_view kPagePackTrailer = "Zaruroz";
inline constexpr size_t kPagePackTrailerSize = 7;
inline constexpr size_t kPagePackHeadSize = 28;
inline constexpr size_t kPagePackEntrySize = 8;
// Head and trailer together: every pack ends with 8 x Count + this many bytes.
inline constexpr size_t kPagePackTailSize = kPagePackHeadSize + kPagePackTrailerSize;

// A pack whose trailer is present but whose head or directory cannot be true for the file.
class PagePackError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// True when `lastBytes` (the file's last 7 bytes) are exactly the trailer, letter case included.
bool IsPagePackTrailer(std::span<const std::byte> lastBytes);

std::array<std::byte, kPagePackHeadSize> EncodePagePackHead(const TinerFile_head& head);
TinerFile_head DecodePagePackHead(std::span<const std::byte, kPagePackHeadSize> bytes);

// `bytes` holds 8 x n bytes; gives n entries.
std::vector<TinerFileinfo> DecodePagePackDirectory(std::span<const std::byte> bytes);

// Directory, head and trailer in one buffer of 8 x Count + 35 bytes, as they end the file.
// Throws std::out_of_range when the directory is empty or its length differs from head.Count.
std::vector<std::byte> BuildPagePackTail(const TinerFile_head& head,
                                         std::span<const TinerFileinfo> directory);

// Checks a count read from the head against the file size before anything is read by it.
// Gives the fault as text, or nothing when the directory fits in the file.
std::optional<std::string> FindPageCountFault(uint64_t fileSize, int32_t count);

// Checks every directory entry against the page data region (the bytes before the directory).
std::optional<std::string> FindDirectoryFault(uint64_t fileSize, std::span<const TinerFileinfo> directory);

}  // namespace kav::foundation
