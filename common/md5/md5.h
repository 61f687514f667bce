#pragma once
// MD5 digests (RFC 1321) of bytes, streams and files, and the short file stamps that tell whether a
// file has changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace kav::common {

using Md5Digest = std::array<uint8_t, 16>;

// Incremental digest: feed pieces with Update, finish once with Final (which clears the work state).
class Md5 {
  public:
    Md5();
    void Update(std::span<const std::byte> data);
    void Update(std::string_view data);
    Md5Digest Final();

  private:
    void Reset();
    void Transform(const uint8_t block[64]);

    std::array<uint32_t, 4> state_{};
    uint64_t bitCount_ = 0;
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
};

Md5Digest Md5Of(std::span<const std::byte> data);
Md5Digest Md5Of(std::string_view data);

// The file's whole content, read through a memory map; a file that cannot be opened or mapped (an
// empty file among them) gives the digest of empty input.
Md5Digest FileMD5(const std::filesystem::path& path);
// 32 lower-case hexadecimal digits, first byte first.
std::string MD5ToHex(const Md5Digest& digest);
bool SameMD5(const Md5Digest& a, const Md5Digest& b);
// The digest of the stream's whole content, from its start.
Md5Digest StreamMD5(std::istream& stream);
// The file read whole into memory; throws std::system_error when it cannot be read.
Md5Digest FileMD5ViaStream(const std::filesystem::path& path);
bool MD5StreamsEqual(std::istream& a, std::istream& b);
// Both files through FileMD5ViaStream (an unreadable file throws).
bool MD5FilesEqual(const std::filesystem::path& a, const std::filesystem::path& b);
std::string FileMD5Hex(const std::filesystem::path& path);
// FileMD5Hex of both files compared: two unreadable files count as equal.
bool FilesHaveSameMD5(const std::filesystem::path& a, const std::filesystem::path& b);

// Kind 0: last-write time (UTC) at the two-second resolution of DOS file times, as
// "yyyy<d>mm<d>dd,hh<t>mm<t>ss" with the date and time separators; empty when the file is not found.
// Kind 1: the size in bytes as decimal text; "0" when the file does not exist. Kind 2: FileMD5Hex.
// Any other kind: empty.
std::string GetFileStamp(const std::filesystem::path& path, int kind, char dateSeparator = '-',
                         char timeSeparator = ':');

}  // namespace kav::common
