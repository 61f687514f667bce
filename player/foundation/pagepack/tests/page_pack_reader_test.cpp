/*
 * Checks what the page pack reader returns, refuses and leaves alone. A file without the exact
 * trailer is no pack and gives false or an empty optional, a file with the trailer but impossible
 * counts or offsets raises PagePackError, and a page number outside 1 to Count is a range error.
 * Hand-made damaged packs are followed by sweeps that cut or alter a small sample pack at each
 * byte. The last tests cover pages holding pictures and the conversion to PNG.
 */
#include "player/foundation/pagepack/page_pack_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>

#include <numeric>
#include <string>
#include <vector>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/pagepack/tests/page_pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using test::Bytes;
using test::FileBytes;
using test::Le32;
using test::WriteBytes;

// The pattern repeats every 251 bytes, which does not divide 64 KiB, so data taken from the wrong
// block does not match by chance. The seed makes pages differ from one another.
std::vector<std::byte> Filled(size_t size, unsigned seed) {
    std::vector<std::byte> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>((i * 31 + seed) % 251);
    return bytes;
}

TEST(PagePackReader, ReadsBackHeadAndEveryPage) {
    kav::testing::TempDir dir;
    const auto path = dir / "pages.txfpic";
    // Pages that start inside and run across 64 KiB boundaries.
    const std::vector<std::vector<std::byte>> pages{Filled(65530, 1), Filled(70000, 2), Filled(3, 3),
                                                    Filled(1, 4)};
    const TinerFile_head head{4, 320, 240, 1, 0, 0, 777};
    // Page 2 runs from 65530 to 135530 and so crosses the boundaries at 65536 and 131072; the two
    // tiny pages follow directly after it.
    WritePagePackFile(path, head, pages);

    auto reader = PagePackReader::Open(path);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->head(), head);
    ASSERT_EQ(reader->pageCount(), 4);
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(reader->ReadPage(page), pages[page - 1]) << page;

    // The target starts with other content to show that a load replaces it and does not append.
    std::vector<std::byte> stream = Bytes("old");
    ASSERT_TRUE(LoadPackPageStream(path, 2, stream));
    EXPECT_EQ(stream, pages[1]);
}

TEST(PagePackReader, PageOutsideOneToCountIsARangeError) {
    kav::testing::TempDir dir;
    const auto path = dir / "two.wpic";
    const std::vector<std::vector<std::byte>> pages{Bytes("a"), Bytes("b")};
    WritePagePackFile(path, TinerFile_head{0, 1, 1, 0, 0, 0, 0}, pages);
    std::vector<std::byte> stream;
    // 0 and 3 lie just outside the valid 1 to 2, and 1 << 40 does not fit in 32 bits, so the page
    // number has to be checked at its full width.
    for (int64_t page : {int64_t{0}, int64_t{3}, int64_t{-1}, int64_t{1} << 40})
        EXPECT_THROW(LoadPackPageStream(path, page, stream), std::out_of_range) << page;
    EXPECT_TRUE(LoadPackPageStream(path, 2, stream));
}

TEST(PagePackReader, NoPackLeavesTheTargetUntouched) {
    kav::testing::TempDir dir;
    struct Case {
        const char* name;
        std::string content;  // nothing written when empty and name says missing
        bool write;
    };
    // The last two files are 47 bytes long, enough for one entry, head and trailer (43), so it is
    // the trailer and not the length that rules them out.
    const Case cases[] = {{"missing", "", false},
                          {"empty", "", true},
                          {"shorter than the trailer", "Zarur", true},
                          {"lower case trailer", std::string(40, 'x') + "zaruroz", true},
                          {"one byte off", std::string(40, 'x') + "Zarurox", true}};
    for (const Case& c : cases) {
        const auto path = dir / c.name;
        // The flag tells a file that does not exist from one of zero length, since both cases have
        // empty content.
        if (c.write) kav::testing::WriteFileText(path, c.content);
        std::vector<std::byte> stream = Bytes("keep");
        QImage png(3, 3, QImage::Format_ARGB32);
        EXPECT_FALSE(LoadPackPageStream(path, 1, stream)) << c.name;
        EXPECT_FALSE(LoadPackPagePng(path, 1, png)) << c.name;
        EXPECT_EQ(stream, Bytes("keep")) << c.name;
        EXPECT_EQ(png.size(), QSize(3, 3)) << c.name;
        // Nines in all fields make any write to the head visible, even a partial one.
        TinerFile_head head{9, 9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(ReadPagePackInfo(path, head)) << c.name;
        EXPECT_EQ(head, (TinerFile_head{9, 9, 9, 9, 9, 9, 9})) << c.name;
    }
}

// A pipe or a folder in place of a pack: opening a pipe for reading would wait for a writer forever.
TEST(PagePackReader, OnlyRegularFilesAreOpened) {
    kav::testing::TempDir dir;
    const auto fifo = dir / "fifo.pack";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A folder can be opened for reading on POSIX systems and fails only when read, so a
    // successful open is not enough to tell a file. None of the three calls may throw here.
    for (const auto& path : {fifo, dir.path()}) {
        std::vector<std::byte> stream;
        EXPECT_FALSE(LoadPackPageStream(path, 1, stream)) << path;
        TinerFile_head head{};
        EXPECT_FALSE(ReadPagePackInfo(path, head)) << path;
        EXPECT_FALSE(PagePackReader::Open(path).has_value()) << path;
    }
}

// Packs whose trailer is right but whose counts or offsets lie.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

// Builds the 28 head bytes around a chosen Count. The cast keeps the bits of a negative value, so
// -1 becomes four FF bytes.
std::string Head(int32_t count) {
    return Le32(static_cast<uint32_t>(count)) + Le32(10) + Le32(10) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
}

class DamagedPackTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPackTest, IsRefusedWithAClearError) {
    kav::testing::TempDir dir;
    const auto path = dir / "damaged.ppic";
    kav::testing::WriteFileText(path, GetParam().bytes);
    EXPECT_THROW(PagePackReader::Open(path), PagePackError);
    std::vector<std::byte> stream = Bytes("keep");
    // Damage throws, whereas a file that is no pack returns false; in both cases the target keeps
    // its content.
    EXPECT_THROW(LoadPackPageStream(path, 1, stream), PagePackError);
    EXPECT_EQ(stream, Bytes("keep"));
    // The element sees no usable pack and renders it anew.
    TinerFile_head head{9, 9, 9, 9, 9, 9, 9};
    // ReadPagePackInfo turns the same damage into false instead of an exception, and leaves the
    // head as it was.
    EXPECT_FALSE(ReadPagePackInfo(path, head));
    EXPECT_EQ(head.Count, 9);
}

// Each pack breaks one rule. CountOneTooMany needs 16 directory bytes but only 12 precede the
// head. PageIntoTheDirectory ends at 2 + 3 = 5, past the 4 page bytes. HugeCount times 8 does not
// fit in 32 bits, and the fields of OffsetOverflow read as -1 when signed, so their sum would slip
// under an upper limit. SecondEntryLies has a correct first entry and a second ending at 9 of 8
// bytes, so checking the first alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Packs, DamagedPackTest,
    ::testing::Values(DamagedCase{"TrailerOnly", "Zaruroz"},
                      DamagedCase{"ShortHead", std::string(20, '\0') + "Zaruroz"},
                      DamagedCase{"NegativeCount", "page" + Le32(0) + Le32(4) + Head(-1) + "Zaruroz"},
                      DamagedCase{"ZeroCount", "page" + Head(0) + "Zaruroz"},
                      DamagedCase{"HugeCount", "page" + Le32(0) + Le32(4) + Head(0x7FFFFFFF) + "Zaruroz"},
                      DamagedCase{"CountOneTooMany", "page" + Le32(0) + Le32(4) + Head(2) + "Zaruroz"},
                      DamagedCase{"PageBeyondTheEnd", "page" + Le32(0) + Le32(4000) + Head(1) + "Zaruroz"},
                      DamagedCase{"PageIntoTheDirectory", "page" + Le32(2) + Le32(3) + Head(1) + "Zaruroz"},
                      DamagedCase{"OffsetOverflow",
                                  "page" + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Head(1) + "Zaruroz"},
                      DamagedCase{"SecondEntryLies",
                                  "pagepage" + Le32(0) + Le32(4) + Le32(4) + Le32(5) + Head(2) + "Zaruroz"}),
    [](const auto& info) { return info.param.name; });

// The pages take 16, 3 and 6 bytes, so the pack has 25 + 24 + 35 = 84 bytes, few enough for the
// sweeps to try each position.
std::vector<std::byte> SamplePack(const kav::testing::TempDir& dir) {
    const auto path = dir / "sample";
    const std::vector<std::vector<std::byte>> pages{Bytes("first page bytes"), Bytes("2nd"), Bytes("third!")};
    WritePagePackFile(path, TinerFile_head{0, 16, 8, 1, 2, 0, 33}, pages);
    return FileBytes(path);
}

// Whatever the reader accepts lies wholly inside the file.
void ExpectSafe(const std::filesystem::path& path, size_t fileSize, const std::string& what) {
    try {
        auto reader = PagePackReader::Open(path);
        if (!reader) return;
        // A failing ASSERT returns from the enclosing function, which is why this helper returns
        // void. An accepted pack must have at least one page, or the loop below would check
        // nothing.
        ASSERT_GE(reader->pageCount(), 1) << what;
        for (int32_t page = 1; page <= reader->pageCount(); ++page)
            EXPECT_LE(reader->ReadPage(page).size(), fileSize) << what;
    } catch (const PagePackError&) {
    }
}

TEST(PagePackReader, EveryTruncationIsRefused) {
    kav::testing::TempDir dir;
    const auto whole = SamplePack(dir);
    const auto path = dir / "cut";
    for (size_t length = 0; length < whole.size(); ++length) {
        // Cut at the end: the trailer is gone, so it is no pack.
        WriteBytes(path, std::vector<std::byte>(whole.begin(), whole.begin() + length));
        EXPECT_FALSE(PagePackReader::Open(path).has_value()) << "end cut at " << length;
        // Cut at the start: the trailer stays but the counts and offsets no longer fit.
        WriteBytes(path, std::vector<std::byte>(whole.end() - length, whole.end()));
        // Under 7 bytes the trailer itself is cut and the file is no pack. From 7 to 58 bytes the
        // trailer is whole, but head, trailer and three entries need 35 + 24 = 59, so the file
        // counts as damaged.
        if (length < 7) {
            EXPECT_FALSE(PagePackReader::Open(path).has_value()) << "start cut to " << length;
        } else if (length < 35 + 3 * 8) {
            EXPECT_THROW(PagePackReader::Open(path), PagePackError) << "start cut to " << length;
        } else {
            // From 59 bytes on the directory is whole, but the positions in it still count from
            // the uncut start. Either a refusal or pages no larger than the file will do here.
            ExpectSafe(path, length, "start cut to " + std::to_string(length));
        }
    }
}

TEST(PagePackReader, CorruptionAtAnyOffsetIsRefusedOrStaysInsideTheFile) {
    kav::testing::TempDir dir;
    const auto whole = SamplePack(dir);
    const auto path = dir / "corrupt";
    int refused = 0;
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        // The masks flip the lowest bit, the highest bit and all bits of a byte. In the last byte
        // of a little-endian field the second one changes the sign.
        for (std::byte mask : {std::byte{0x01}, std::byte{0x80}, std::byte{0xFF}}) {
            auto bytes = whole;
            bytes[offset] ^= mask;
            WriteBytes(path, bytes);
            try {
                auto reader = PagePackReader::Open(path);
                // A change in one of the 7 trailer bytes makes the file no pack; those 21 variants
                // leave here and are not counted as refused.
                if (!reader) continue;
                for (int32_t page = 1; page <= reader->pageCount(); ++page)
                    EXPECT_LE(reader->ReadPage(page).size(), bytes.size());
            } catch (const PagePackError&) {
                ++refused;
            }
        }
    }
    // Count bytes and the high bytes of positions and sizes cannot change without a refusal.
    EXPECT_GT(refused, 20);
}

TEST(PagePackReader, InfoTurnsTheLayoutSizeBackForSidewaysRotations) {
    struct Case {
        int32_t rotate;
        int32_t storedWidth, storedHeight;
        int32_t width, height;  // as the element sees them
    };
    // Rotations 2 and 3 are stored with the sides exchanged, so 100 x 200 comes back as 200 x 100.
    // For a rotation outside 0 to 3 the call still succeeds and fills the other fields, but width
    // and height keep the caller's values, here -1 and -2.
    const Case cases[] = {{0, 200, 100, 200, 100}, {1, 200, 100, 200, 100}, {2, 100, 200, 200, 100},
                          {3, 100, 200, 200, 100}, {5, 100, 200, -1, -2},   {-1, 100, 200, -1, -2}};
    kav::testing::TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir / ("rot" + std::to_string(c.rotate));
        const std::vector<std::vector<std::byte>> pages{Bytes("p")};
        WritePagePackFile(path, TinerFile_head{0, c.storedWidth, c.storedHeight, 3, c.rotate, 2, 44}, pages);
        TinerFile_head head{0, -1, -2, 0, 0, 0, 0};
        ASSERT_TRUE(ReadPagePackInfo(path, head));
        EXPECT_EQ(head, (TinerFile_head{1, c.width, c.height, 3, c.rotate, 2, 44})) << c.rotate;
    }
}

// The format has to be named because a buffer has no file extension from which Qt could derive it.
std::vector<std::byte> Encode(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

TEST(PagePackReader, LoadsPngAndBitmapPages) {
    kav::testing::TempDir dir;
    const auto path = dir / "pictures";
    QImage png(5, 4, QImage::Format_ARGB32);
    // An alpha of 128, neither clear nor opaque, shows that partial transparency and the colour
    // beneath it survive the round trip.
    png.fill(qRgba(10, 20, 30, 128));
    QImage bmp(6, 2, QImage::Format_RGB888);
    bmp.fill(QColor(200, 100, 50));
    const std::vector<std::vector<std::byte>> pages{EncodePngRgba(png), Encode(bmp, "BMP"),
                                                    Bytes("not a picture")};
    WritePagePackFile(path, TinerFile_head{0, 5, 4, 0, 0, 0, 0}, pages);

    QImage loaded;
    ASSERT_TRUE(LoadPackPagePng(path, 1, loaded));
    EXPECT_EQ(loaded.size(), QSize(5, 4));
    EXPECT_EQ(loaded.pixel(2, 2), qRgba(10, 20, 30, 128));
    ASSERT_TRUE(ReadPackPagePng(path, 1, loaded));
    EXPECT_EQ(loaded.pixel(4, 3), qRgba(10, 20, 30, 128));
    ASSERT_TRUE(LoadPackPageBitmap(path, 2, loaded));
    EXPECT_EQ(loaded.size(), QSize(6, 2));
    EXPECT_EQ(loaded.pixel(5, 1), qRgb(200, 100, 50));
    // A page that is no picture fails, and the target is left cleared.
    EXPECT_THROW(LoadPackPagePng(path, 3, loaded), PagePackError);
    // This differs from a file that is no pack, where the target picture keeps its size.
    EXPECT_TRUE(loaded.isNull());
}

TEST(PagePackImages, PngPagesAreEightBitRgba) {
    // The source has no alpha channel, so finding RGBA below proves that the encoder converts even
    // an opaque picture.
    QImage opaque(3, 3, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    const auto png = EncodePngRgba(opaque);
    // Bytes 24 and 25 follow the 8-byte PNG signature, the length and type of the IHDR chunk (8
    // bytes) and the width and height (8 bytes).
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], std::byte{8});  // bit depth
    EXPECT_EQ(png[25], std::byte{6});  // colour type RGBA
}

TEST(PagePackImages, BitmapToPngMakesOpaqueOrKeysOutOneColour) {
    QImage bitmap(2, 1, QImage::Format_RGB888);
    bitmap.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));
    bitmap.setPixel(1, 0, qRgb(0x44, 0x55, 0x66));
    const QImage plain = BitmapToPng(bitmap);
    EXPECT_TRUE(plain.hasAlphaChannel());
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(plain.pixel(1, 0)), 255);
    // The key colour has red in the low byte.
    const QImage keyed = BitmapToPng(bitmap, 0x332211u);
    // The first pixel is red 11, green 22, blue 33, which in this order reads 332211, so it alone
    // turns transparent.
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 255);
    // With the bytes the other way round the key means red 33, green 22, blue 11, which matches no
    // pixel, so the first one stays opaque.
    EXPECT_EQ(qAlpha(BitmapToPng(bitmap, 0x112233u).pixel(0, 0)), 255);
}

}  // namespace
}  // namespace kav::foundation
