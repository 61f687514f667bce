/*
 * Checks TextFileToPagePack from end to end: each test writes a small text file to a temporary
 * folder, converts it with Settings, then reads the pack back through PagePackReader or compares
 * its raw bytes. The expected numbers hang on Settings: 164 x 44 less a border of 2 on each side
 * leaves pages of 160 x 40. Changing its size or border means changing the limits in the tests as
 * well. Text is found by its ink, the pixels that are not black.
 */
#include "player/foundation/import/text_file_pack.h"

#include <gtest/gtest.h>

#include <QFile>

#include <system_error>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/richtext/tests/test_fonts.h"
#include "testing/ink.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// A failed open ends only this helper, not the calling test; closing on return makes the bytes
// visible to the conversion.
void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Encodes with a byte order mark in front. U+4F60 splits into 4F and 60 and is written 4F 60 after
// FE FF, or 60 4F after FF FE.
QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar ch : text) {
        const auto hi = static_cast<char>(ch.unicode() >> 8);
        const auto lo = static_cast<char>(ch.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

// Gives no bytes when the file cannot be opened, so a comparison needs a check for emptiness
// first: two missing packs would count as equal.
QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Out_txtfileInfo Settings(const std::filesystem::path& out) {
    Out_txtfileInfo info;
    info.w = 164;
    info.h = 44;
    info.borderwidth = 2;
    info.Txt_Fontname = testing::DejaVuSans().toStdString();
    info.Txt_Fontsize = 12;
    // Red is in the lowest byte here, while QImage has it in the highest, so the pages show this
    // colour as 0xFFFF00.
    info.Txt_FontColor = 0x00FFFF;  // yellow
    info.outfile = out;
    return info;
}

// Reads the pages in order, numbered from 1. A pack that does not open gives an empty list, hence
// the size checks in the tests. One common pixel format lets images be compared directly.
std::vector<QImage> Pages(const std::filesystem::path& pack) {
    std::vector<QImage> pages;
    const auto reader = PagePackReader::Open(pack);
    if (!reader) return pages;
    for (int32_t p = 1; p <= reader->pageCount(); ++p) {
        QImage page;
        LoadPackPageBitmap(pack, p, page);
        pages.push_back(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::NonBlack);
}

// Two Chinese characters make the encodings differ, since plain ASCII has the same bytes in UTF-8
// and GBK. The first line is long enough to wrap, and the CR LF ends give the single-line setting
// something to remove.
const QString kText = QString::fromUtf8(
    "First line \xE4\xBD\xA0\xE5\xA5\xBD and more words to wrap\r\nSecond line\r\nThird line of the text");

TEST(TextFilePack, FiveEncodingsGiveIdenticalPacks) {
    kav::testing::TempDir dir;
    QByteArray gbk = kText.toUtf8();
    // Only these characters need replacing, six UTF-8 bytes by four GBK bytes; the rest of the
    // text is ASCII.
    gbk.replace(QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD"), QByteArray("\xC4\xE3\xBA\xC3"));
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8.txt", kText.toUtf8()},
        {"utf8bom.txt", QByteArray("\xEF\xBB\xBF") + kText.toUtf8()},
        {"utf16le.txt", Utf16(kText, false)},
        {"utf16be.txt", Utf16(kText, true)},
        {"gbk.txt", gbk},
    };
    for (const bool single : {false, true}) {
        // Declared inside the loop, so each mode gets its own reference pack from the first file.
        QByteArray first;
        for (const auto& [name, bytes] : files) {
            WriteBytes(dir.path() / name, bytes);
            Out_txtfileInfo info = Settings(dir.path() / (std::string(name) + ".tpic"));
            info.Txt_single = single;
            ASSERT_TRUE(TextFileToPagePack(dir.path() / name, info));
            // With two pages or more, the comparison covers a page break too.
            EXPECT_GE(info.pagecount, 2) << name;
            const QByteArray pack = FileBytes(info.outfile);
            ASSERT_FALSE(pack.isEmpty()) << name;
            if (first.isEmpty())
                first = pack;
            else
                EXPECT_TRUE(pack == first) << name << " single " << single;
        }
    }
}

// Width and height are given swapped together with Rotate 2, and the page must still come out as
// 160 x 40.
TEST(TextFilePack, PagesAreBitmapsWithTheHead) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "a.txt", kText.toUtf8());
    Out_txtfileInfo info = Settings(dir.path() / "a.tpic");
    info.Rotate = 2;
    info.w = 44;
    info.h = 164;
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "a.txt", info));
    const auto reader = PagePackReader::Open(info.outfile);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->head(), (TinerFile_head{static_cast<int32_t>(info.pagecount), 160, 40, 2, 2, 0, 160}));
    const std::vector<std::byte> page = reader->ReadPage(1);
    // Makes the offsets read below valid, up to 28. In a BMP the bit count stands there, 14 bytes
    // into the header that follows the 14-byte file header.
    ASSERT_GT(page.size(), 30u);
    EXPECT_EQ(static_cast<char>(page[0]), 'B');
    EXPECT_EQ(static_cast<char>(page[1]), 'M');
    EXPECT_EQ(static_cast<int>(page[28]), 24);  // bits per pixel
    const std::vector<QImage> pages = Pages(info.outfile);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].size(), QSize(160, 40));
    // The text is in its colour, hard-edged: every pixel black or yellow.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            // Smoothed glyph edges would show up as shades between the two colours.
            const QRgb p = pages[0].pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0 || p == 0xFFFF00) << x << "," << y;
        }
    // A page left black would pass the loop above.
    EXPECT_FALSE(Ink(pages[0]).isEmpty());
}

// An empty text still gives a page to show, not a pack with none.
TEST(TextFilePack, EmptyFileGivesOneBlankPage) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "empty.txt", QByteArray());
    Out_txtfileInfo info = Settings(dir.path() / "e.tpic");
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "empty.txt", info));
    EXPECT_EQ(info.pagecount, 1);
    const std::vector<QImage> pages = Pages(info.outfile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Ink(pages[0]).isEmpty());
}

// The joined file must give the same bytes as "abcdef"; a space put in place of a line break would
// change them. The third pack, made without the setting, shows that the breaks do matter
// otherwise.
TEST(TextFilePack, SingleJoinsLinesWithNothingBetween) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "three.txt", "ab\r\ncd\r\nef");
    WriteBytes(dir.path() / "one.txt", "abcdef");
    Out_txtfileInfo joined = Settings(dir.path() / "j.tpic");
    joined.Txt_single = true;
    Out_txtfileInfo plain = Settings(dir.path() / "p.tpic");
    Out_txtfileInfo lines = Settings(dir.path() / "l.tpic");
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "three.txt", joined));
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "one.txt", plain));
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "three.txt", lines));
    EXPECT_TRUE(FileBytes(joined.outfile) == FileBytes(plain.outfile));
    EXPECT_FALSE(FileBytes(lines.outfile) == FileBytes(plain.outfile));
}

// Each case checks one edge of the ink of a short word on a 160 x 100 page. The last one leaves
// position at 0 and gets the text to the bottom through run style 28 alone.
TEST(TextFilePack, AlignmentAndPosition) {
    struct Case {
        int32_t alignment, position, runstyle;
        const char* where;  // "left", "centre", "right"; "top", "bottom"
    };
    const Case cases[] = {{0, 0, 0, "left"}, {1, 0, 0, "centre"}, {2, 0, 0, "right"},
                          {0, 0, 0, "top"},  {0, 2, 0, "bottom"}, {0, 0, 28, "bottom"}};
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        WriteBytes(dir.path() / "s.txt", "Hi");
        Out_txtfileInfo info = Settings(dir.path() / "s.tpic");
        info.h = 104;  // inner 160 x 100
        info.Txt_Aligment = c.alignment;
        info.position = c.position;
        info.runstyle = c.runstyle;
        ASSERT_TRUE(TextFileToPagePack(dir.path() / "s.txt", info));
        const std::vector<QImage> pages = Pages(info.outfile);
        ASSERT_EQ(pages.size(), 1u) << c.where;
        const QRect ink = Ink(pages[0]);
        const std::string where = c.where;
        if (where == "left") {
            EXPECT_LT(ink.left(), 3);
        }
        if (where == "right") {
            // The columns run from 0 to 159, so the ink must end within the last four.
            EXPECT_GT(ink.right(), 155);
        }
        if (where == "centre") {
            // Two pixels of play allow for rounding and for the uneven space beside the letters.
            EXPECT_LE(std::abs(ink.center().x() - 80), 2);
        }
        if (where == "top") {
            EXPECT_LT(ink.top(), 8);
        }
        if (where == "bottom") {
            EXPECT_GT(ink.top(), 75) << c.runstyle;
            EXPECT_GT(ink.bottom(), 90) << c.runstyle;
        }
    }
}

// Run style 26 scrolls up and 28 down. The text rarely fills its last page, and the direction
// decides on which side the rest stays blank.
TEST(TextFilePack, ScrollDownPutsPaddingAboveAndBottomFirst) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "s.txt", kText.toUtf8());
    Out_txtfileInfo up = Settings(dir.path() / "up.tpic");
    up.runstyle = 26;
    Out_txtfileInfo down = Settings(dir.path() / "down.tpic");
    down.runstyle = 28;
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "s.txt", up));
    ASSERT_TRUE(TextFileToPagePack(dir.path() / "s.txt", down));
    const auto head = PagePackReader::Open(up.outfile)->head();
    // Rounds up to whole pages: a length of 90 gives (90 + 39) / 40 = 3.
    EXPECT_EQ(head.Count, (head.realwh + 39) / 40);
    EXPECT_NE(head.realwh % 40, 0);  // so that the padding shows
    const std::vector<QImage> a = Pages(up.outfile);
    const std::vector<QImage> b = Pages(down.outfile);
    ASSERT_EQ(a.size(), b.size());
    // Scrolling up starts with the text's top; down starts with its end, padding above its start.
    const int padding = 40 - head.realwh % 40;
    // With a length of 90 the padding is 40 - 10 = 30 rows. Scrolling up, the first page has ink
    // above row 29; scrolling down, the text's start is on the last page and its ink begins at row
    // 30 or lower.
    EXPECT_LT(Ink(a.front()).top(), padding - 1);
    EXPECT_GT(Ink(b.back()).top(), padding - 1);
    EXPECT_FALSE(a.front() == b.back());
}

// A missing input is thrown as a system error rather than returned as false, and no pack may be
// left behind.
TEST(TextFilePack, MissingFileIsAnError) {
    kav::testing::TempDir dir;
    Out_txtfileInfo info = Settings(dir.path() / "x.tpic");
    EXPECT_THROW(TextFileToPagePack(dir.path() / "none.txt", info), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(info.outfile));
}

}  // namespace
}  // namespace kav::foundation
