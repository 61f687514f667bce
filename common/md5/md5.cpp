/*
 * Computes MD5 digests of memory, files and streams, and makes text stamps from a file's time,
 * size or digest. Bytes enter through Update, which gathers them into 64-byte blocks for
 * Transform; Final pads the message, writes out the digest and resets the object. The file helpers
 * treat failure differently: FileMD5 returns the digest of no bytes, while FileMD5ViaStream
 * throws.
 */
#include "common/md5/md5.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace kav::common {
namespace {

// Step i of Transform adds entry i. MD5 fixes these values and their order, so any change yields
// digests that match no other implementation.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Needs n from 1 to 31, since n = 0 would shift by the full 32 bits, which is undefined. The
// shifts in the table run from 4 to 23.
uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

Md5::Md5() {
    Reset();
}

void Md5::Reset() {
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    bitCount_ = 0;
    buffer_.fill(0);
    buffered_ = 0;
}

void Md5::Transform(const uint8_t block[64]) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Words are put together low byte first, whatever the machine's own order: bytes 01 02 03
        // 04 give 0x04030201.
        m[i] = uint32_t{block[i * 4]} | (uint32_t{block[i * 4 + 1]} << 8) |
               (uint32_t{block[i * 4 + 2]} << 16) | (uint32_t{block[i * 4 + 3]} << 24);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Four rounds of 16 steps, each with its own mixing function and its own order of the 16
    // words. In the second round, i = 16 takes word 81 % 16 = 1 and i = 17 takes word 86 % 16 = 6.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Worked out before the four variables move along, as it needs their old values. The sums
        // wrap at 32 bits, as MD5 requires.
        const uint32_t next = b + RotateLeft(a + f + kSines[i] + m[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the previous state, not replacing it, chains each block to those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::Update(std::span<const std::byte> data) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    size_t n = data.size();
    bitCount_ += static_cast<uint64_t>(n) * 8;
    while (n > 0) {
        // The buffer is never full at this point, so each turn takes at least one byte. With an
        // empty buffer, 100 bytes fill one block, which is transformed at once, and leave 36
        // waiting.
        const size_t take = std::min(n, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, p, take);
        buffered_ += take;
        p += take;
        n -= take;
        if (buffered_ == buffer_.size()) {
            Transform(buffer_.data());
            buffered_ = 0;
        }
    }
}

void Md5::Update(std::string_view data) {
    Update(std::as_bytes(std::span(data.data(), data.size())));
}

Md5Digest Md5::Final() {
    // Saved before padding, because the padding goes through Update and would be counted as
    // message.
    const uint64_t bits = bitCount_;
    static constexpr uint8_t kPad[64] = {0x80};
    // Pads to 56 bytes within a block, leaving 8 for the length. With 3 bytes buffered that takes
    // 53; with 60 there is no room left, so 60 more run into the next block. The result lies
    // between 1 and 64, the size of kPad.
    const size_t padLength = buffered_ < 56 ? 56 - buffered_ : 120 - buffered_;
    Update(std::as_bytes(std::span(kPad, padLength)));
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(std::as_bytes(std::span(length, 8)));
    Md5Digest digest;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
    }
    Reset();
    return digest;
}

Md5Digest Md5Of(std::span<const std::byte> data) {
    Md5 md5;
    md5.Update(data);
    return md5.Final();
}

Md5Digest Md5Of(std::string_view data) {
    Md5 md5;
    md5.Update(data);
    return md5.Final();
}

Md5Digest FileMD5(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Md5Of(std::string_view{});
    struct stat st {};
    // The answer for every case that skips the hashing below: not a regular file, empty, or not
    // mappable. Mapping zero bytes fails, so an empty file must not get that far.
    Md5Digest digest = Md5Of(std::string_view{});
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<size_t>(st.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            // The span points into the mapping, so the digest has to be finished before munmap.
            digest = Md5Of(std::span(static_cast<const std::byte*>(map), size));
            ::munmap(map, size);
        }
    }
    ::close(fd);
    return digest;
}

std::string MD5ToHex(const Md5Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

bool SameMD5(const Md5Digest& a, const Md5Digest& b) {
    return a == b;
}

Md5Digest StreamMD5(std::istream& stream) {
    // The error state goes first, since seekg does nothing on a failed stream. The digest then
    // covers the content from its start, wherever the caller had read to.
    stream.clear();
    stream.seekg(0, std::ios::beg);
    std::vector<char> content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Md5Of(std::string_view(content.data(), content.size()));
}

Md5Digest FileMD5ViaStream(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only at the first read, so it is
    // asked about separately.
    if (!in || std::filesystem::is_directory(path, ec)) {
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                                "cannot read " + path.string());
    }
    return StreamMD5(in);
}

bool MD5StreamsEqual(std::istream& a, std::istream& b) {
    return StreamMD5(a) == StreamMD5(b);
}

bool MD5FilesEqual(const std::filesystem::path& a, const std::filesystem::path& b) {
    return FileMD5ViaStream(a) == FileMD5ViaStream(b);
}

std::string FileMD5Hex(const std::filesystem::path& path) {
    return MD5ToHex(FileMD5(path));
}

bool FilesHaveSameMD5(const std::filesystem::path& a, const std::filesystem::path& b) {
    return FileMD5Hex(a) == FileMD5Hex(b);
}

std::string GetFileStamp(const std::filesystem::path& path, int kind, char dateSeparator,
                         char timeSeparator) {
    struct stat st {};
    // A missing file is answered by kind: no text for the time, "0" for the size, and for the
    // digest whatever FileMD5Hex gives.
    const bool found = ::stat(path.c_str(), &st) == 0;
    switch (kind) {
        case 0: {
            if (!found) return {};
            std::time_t t = st.st_mtim.tv_sec;
            std::tm utc{};
            gmtime_r(&t, &utc);
            char text[96];
            // The time is in UTC with its seconds rounded down to an even number, so 37 is written
            // as 36.
            std::snprintf(text, sizeof text, "%04d%c%02d%c%02d,%02d%c%02d%c%02d", utc.tm_year + 1900,
                          dateSeparator, utc.tm_mon + 1, dateSeparator, utc.tm_mday, utc.tm_hour,
                          timeSeparator, utc.tm_min, timeSeparator, utc.tm_sec - utc.tm_sec % 2);
            return text;
        }
        case 1:
            return found ? std::to_string(static_cast<long long>(st.st_size)) : "0";
        case 2:
            return FileMD5Hex(path);
        default:
            return {};
    }
}

}  // namespace kav::common
