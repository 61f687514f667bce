/*
 * Pins the page pack's file layout down to single bytes: page data, an 8-byte directory entry per
 * page, a head of seven 32-bit fields and the seven characters Zaruroz. The expected bytes are put
 * together in the tests rather than read back through the reader, so a mistake shared by writer
 * and reader cannot hide. Other tests cover the head's round trip, range errors on counts, and a
 * writer that leaves the old file in place when it does not finish.
 */
#include "player/foundation/pagepack/page_pack_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/pagepack/tests/page_pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using test::Bytes;
using test::FileBytes;
using test::Le32;

// A one-page pack byte by byte: page at offset 0, one entry, head, trailer; 43 bytes after the page.
TEST(PagePackLayout, OnePagePackMatchesTheByteTable) {
    kav::testing::TempDir dir;
    const auto path = dir / "one.ppic";
    const std::vector<std::vector<std::byte>> pages{Bytes("PNGDATA")};
    WritePagePackFile(path, TinerFile_head{1, 200, 100, 2, 0, 1, 0}, pages);

    // The explicit lengths are needed because a string made from a bare literal would stop at its
    // first zero byte.
    const std::string expected = std::string("PNGDATA") +
                                 std::string("\x00\x00\x00\x00\x07\x00\x00\x00", 8) +  // position 0, size 7
                                 std::string("\x01\x00\x00\x00\xC8\x00\x00\x00", 8) +  // Count 1, Width 200
                                 std::string("\x64\x00\x00\x00\x02\x00\x00\x00", 8) +  // Height 100, bwidth 2
                                 std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8) +  // rotate 0, effect 1
                                 std::string("\x00\x00\x00\x00", 4) + "Zaruroz";       // realwh 0, trailer
    EXPECT_EQ(FileBytes(path), Bytes(expected));
    // 43 is one entry of 8 bytes, 28 bytes of head and 7 of trailer.
    EXPECT_EQ(FileBytes(path).size(), 7u + 43u);
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> pages;
    TinerFile_head head;  // Count is filled in by the writer
};

class PagePackLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Pages contiguous from offset 0 in page order, then 8 x N directory bytes, head and trailer.
TEST_P(PagePackLayoutTest, NPagePackMatchesTheByteTable) {
    const LayoutCase& c = GetParam();
    kav::testing::TempDir dir;
    const auto path = dir / "pack.wpic";
    std::vector<std::vector<std::byte>> pages;
    for (const auto& page : c.pages)
        pages.push_back(Bytes(page));
    WritePagePackFile(path, c.head, pages);

    std::string expected;
    for (const auto& page : c.pages)
        expected += page;
    // An entry's offset is the sum of the page sizes before it: abc, defgh and i give (0, 3), (3,
    // 5) and (8, 1). An empty page takes no room, so in ab, empty, cd the last two pages both
    // start at 2.
    uint32_t offset = 0;
    for (const auto& page : c.pages) {
        expected += Le32(offset) + Le32(static_cast<uint32_t>(page.size()));
        offset += static_cast<uint32_t>(page.size());
    }
    // Count comes from the number of pages, as the heads passed in hold 0. Negative fields keep
    // their bits in the cast to unsigned, so -1 is stored as four FF bytes.
    expected += Le32(static_cast<uint32_t>(c.pages.size())) + Le32(c.head.Width) + Le32(c.head.Height) +
                Le32(c.head.bwidth) + Le32(c.head.rotate) + Le32(c.head.effect) + Le32(c.head.realwh) +
                "Zaruroz";
    const auto written = FileBytes(path);
    EXPECT_EQ(written, Bytes(expected));
    // The 35 is the head's 28 bytes plus the trailer's 7; three pages of 9 bytes in total give 9 +
    // 24 + 35 = 68.
    EXPECT_EQ(written.size(), offset + 8 * c.pages.size() + 35);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, PagePackLayoutTest,
    ::testing::Values(LayoutCase{"ThreePagesTurned", {"abc", "defgh", "i"}, {0, 100, 300, 1, 2, 0, 0}},
                      LayoutCase{"TwoPagesWithLength", {"first page", "second"}, {0, 64, 32, 3, 1, 0, 900}},
                      LayoutCase{"NegativeHeadFieldsKept", {"x"}, {0, -1, -2, -3, -4, -5, -6}},
                      LayoutCase{"EmptyPageBetween", {"ab", "", "cd"}, {0, 8, 8, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(PagePackLayout, HeadEncodingRoundTripsEveryField) {
    // 1 << 30 and -123456 need more than 16 bits, so a field cut short would not survive the round
    // trip.
    const TinerFile_head head{3, -7, 1 << 30, 2, 3, 1, -123456};
    const auto bytes = EncodePagePackHead(head);
    // Byte 4 is the first of Width, after the four bytes of Count; -7 is FFFFFFF9, whose low byte
    // comes first.
    EXPECT_EQ(bytes[4], std::byte{0xF9});  // -7, little-endian
    EXPECT_EQ(DecodePagePackHead(bytes), head);
}

TEST(PagePackLayout, TailNeedsADirectoryOfTheHeadsCount) {
    const std::vector<TinerFileinfo> none;
    const std::vector<TinerFileinfo> two{{0, 1}, {1, 1}};
    // Count 0 is refused although it agrees with the empty directory, so a tail describes at least
    // one page. The next call has a Count of 3 against two entries.
    EXPECT_THROW(BuildPagePackTail(TinerFile_head{0, 1, 1, 0, 0, 0, 0}, none), std::out_of_range);
    EXPECT_THROW(BuildPagePackTail(TinerFile_head{3, 1, 1, 0, 0, 0, 0}, two), std::out_of_range);
    EXPECT_EQ(BuildPagePackTail(TinerFile_head{2, 1, 1, 0, 0, 0, 0}, two).size(), 2 * 8 + 35u);
}

TEST(PagePackLayout, WriterWithoutPagesFailsAndKeepsTheOldFile) {
    kav::testing::TempDir dir;
    const auto path = dir / "old.tpic";
    kav::testing::WriteFileText(path, "previous");
    {
        // The failed Finish and the writer's destruction after it must both leave the existing
        // file alone.
        PagePackWriter writer(path);
        EXPECT_THROW(writer.Finish(TinerFile_head{}), std::out_of_range);
    }
    EXPECT_EQ(kav::testing::ReadFileText(path), "previous");
    {
        PagePackWriter writer(path);
        writer.AppendPage(Bytes("page"));
        // Abandoned before the trailer: the reader must never see it.
    }
    EXPECT_EQ(kav::testing::ReadFileText(path), "previous");
    // A single entry in the folder means that neither abandoned writer left a temporary file
    // beside old.tpic.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PagePackLayout, AppendStreamWritesOnlyTheCountedBytes) {
    kav::testing::TempDir dir;
    const auto path = dir / "raw";
    win::AtomicFileWriter file(path);
    const auto stream = Bytes("0123456789");
    AppendStreamToFile(file, stream, 4);
    // Asking for 11 of 10 bytes adds nothing, not even the part that exists: the size check below
    // finds only the first 4 bytes and the tail.
    EXPECT_THROW(AppendStreamToFile(file, stream, 11), std::out_of_range);
    // The raw append is given no directory to update, so the entry for the 4 bytes is made by
    // hand.
    const std::vector<TinerFileinfo> directory{{0, 4}};
    WritePagePackTrailer(file, TinerFile_head{1, 2, 3, 0, 0, 0, 0}, directory);
    file.Commit();
    const auto written = FileBytes(path);
    ASSERT_EQ(written.size(), 4u + 43u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()), 4), "0123");
}

TEST(PagePackLayout, TrailerIsExactAndCaseSensitive) {
    struct Case {
        std::string last;
        bool pack;
    };
    // The zero byte in seventh place has an explicit length so that it reaches the comparison.
    // Together with the too short and too long cases it shows that exactly seven bytes are
    // compared, not a prefix or a C string.
    const Case cases[] = {{"Zaruroz", true},  {"zaruroz", false},  {"ZARUROZ", false},
                          {"Zaruro", false},  {"ZarurozX", false}, {std::string("Zaruro\0", 7), false},
                          {"Xaruroz", false}, {"Zarurox", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPagePackTrailer(Bytes(c.last)), c.pack) << c.last;
}

}  // namespace
}  // namespace kav::foundation
