/*
 * Compares digests and stamps with known values, from the one-shot call outwards. The published
 * vectors settle that call first, and its result then serves as the yardstick for piecewise
 * feeding and for a long file. The files are made in a temporary folder of each test. An
 * unreadable path has two expected outcomes: the mapped reader gives the digest of empty input,
 * the stream reader throws.
 */
#include "common/md5/md5.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <sstream>

#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// The lengths matter too: 62 characters leave no room in their block for the padding byte and the
// 8-byte length, so a second block is needed, while 80 fill one block and start another.
const std::pair<std::string, std::string> kRfc1321Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, PassesTheRfc1321TestSuite) {
    for (const auto& [input, hex] : kRfc1321Vectors)
        EXPECT_EQ(MD5ToHex(Md5Of(input)), hex) << input;
}

TEST(Md5, GivesTheSameDigestWhateverThePieces) {
    std::string text;
    // The step of 7 is odd, so the text runs through all 256 byte values before it repeats, zero
    // and those above 127 included.
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>(i * 7 + 3);
    const Md5Digest whole = Md5Of(text);
    // Sizes around the 64-byte block fill the buffer over several calls (63), exactly (64) or past
    // its end (65). The total stays 1000 bytes, 15 blocks and 40 bytes over; with 999 the last
    // piece is a single byte.
    for (size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
        Md5 md5;
        for (size_t at = 0; at < text.size(); at += piece)
            md5.Update(std::string_view(text).substr(at, piece));
        EXPECT_TRUE(SameMD5(md5.Final(), whole)) << piece;
    }
    // Final clears the state: the same object digests anew.
    Md5 md5;
    md5.Update("garbage");
    md5.Final();
    md5.Update("abc");
    EXPECT_EQ(MD5ToHex(md5.Final()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, FilesAndStreams) {
    TempDir dir;
    WriteFileText(dir / "abc.txt", "abc");
    WriteFileText(dir / "abc2.txt", "abc");
    WriteFileText(dir / "empty.txt", "");
    // 200000 bytes are exactly 3125 blocks, so "tail" alone makes up the unfinished last block.
    WriteFileText(dir / "long.bin", std::string(200000, 'x') + "tail");

    EXPECT_EQ(FileMD5Hex(dir / "abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(FileMD5Hex(dir / "long.bin"), MD5ToHex(Md5Of(std::string(200000, 'x') + "tail")));
    EXPECT_EQ(FileMD5Hex(dir / "missing"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(FileMD5Hex(dir / "empty.txt"), FileMD5Hex(dir / "missing"));
    EXPECT_EQ(FileMD5Hex(dir.path()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(FilesHaveSameMD5(dir / "missing", dir / "empty.txt"));
    EXPECT_TRUE(FilesHaveSameMD5(dir / "abc.txt", dir / "abc2.txt"));
    EXPECT_FALSE(FilesHaveSameMD5(dir / "abc.txt", dir / "empty.txt"));

    EXPECT_EQ(MD5ToHex(FileMD5ViaStream(dir / "abc.txt")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(MD5FilesEqual(dir / "abc.txt", dir / "abc2.txt"));
    EXPECT_FALSE(MD5FilesEqual(dir / "abc.txt", dir / "long.bin"));
    EXPECT_THROW(FileMD5ViaStream(dir / "missing"), std::system_error);
    EXPECT_THROW(MD5FilesEqual(dir / "missing", dir / "abc.txt"), std::system_error);

    std::istringstream a("message digest"), b("message digest"), c("message digesT");
    a.get();  // the whole stream counts, wherever it stands
    EXPECT_EQ(MD5ToHex(StreamMD5(a)), "f96b697d7cb7938d525a2f31aaf161d0");
    // The line above read a to its end: unless the comparison went back to the start, a would
    // count as empty here and differ from b.
    EXPECT_TRUE(MD5StreamsEqual(a, b));
    EXPECT_FALSE(MD5StreamsEqual(b, c));
}

TEST(GetFileStamp, KindsOfStamp) {
    TempDir dir;
    WriteFileText(dir / "f.txt", "hello");
    struct utimbuf times {};
    // An odd second makes the rounding visible, as an even one would come out unchanged either
    // way.
    times.actime = times.modtime = 1700000001;  // 2023-11-14 22:13:21 UTC
    ASSERT_EQ(utime((dir / "f.txt").c_str(), &times), 0);

    struct Case {
        std::filesystem::path path;
        int kind;
        std::string stamp;
    };
    // Only kind 0 tells a missing file from an empty one: by size both give "0", and by digest
    // both give that of empty input.
    const Case cases[] = {
        {dir / "f.txt", 0, "2023-11-14,22:13:20"},  // two-second resolution
        {dir / "f.txt", 1, "5"},
        {dir / "f.txt", 2, "5d41402abc4b2a76b9719d911017c592"},
        {dir / "f.txt", 3, ""},
        {dir / "f.txt", -1, ""},
        {dir / "missing", 0, ""},
        {dir / "missing", 1, "0"},
        {dir / "missing", 2, "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileStamp(c.path, c.kind), c.stamp) << c.path << " " << c.kind;
    // The comma between date and time is fixed; only the separators within each can be chosen.
    EXPECT_EQ(GetFileStamp(dir / "f.txt", 0, '/', '.'), "2023/11/14,22.13.20");
}

}  // namespace
}  // namespace kav::common
