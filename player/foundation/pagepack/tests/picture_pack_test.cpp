/*
 * Turns picture files into one-page packs and checks the stored page pixel by pixel. A test
 * typically saves a small picture, hands it to PictureFileToPagePack with the area, border,
 * rotation, mode and output path, and then loads page 1 of the result. The page is the area less
 * the border on each side; what the picture does not cover is transparent for a PNG and black for
 * other formats. A missing picture still gives a page, but one that cannot be decoded or is too
 * large throws and leaves no output.
 */
#include "player/foundation/pagepack/picture_pack.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// 100 x 50: the left half opaque red, the right half fully transparent.
QImage HalfTransparentPicture() {
    QImage picture(100, 50, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the right half is transparent only because of this
    // fill.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 50, 50, Qt::red);
    return picture;
}

// EXPECT is used because an ASSERT cannot return from a function with a result. The conversion
// gives all tests the same pixel format to compare.
QImage LoadPage(const std::filesystem::path& pack) {
    QImage page;
    EXPECT_TRUE(LoadPackPagePng(pack, 1, page));
    return page.convertToFormat(QImage::Format_ARGB32);
}

// The limits leave room for the small colour shifts of JPEG compression and scaling.
bool IsRed(QRgb pixel) {
    return qAlpha(pixel) == 255 && qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

TEST(PicturePack, PngKeepsTransparencyAndFitsInside) {
    kav::testing::TempDir dir;
    // The upper-case extension must still be treated as PNG, or the uncovered area would come out
    // black.
    const auto picture = dir / "half.PNG";
    ASSERT_TRUE(HalfTransparentPicture().save(QString::fromStdString(picture.string()), "PNG"));
    // A border of 2 on each side leaves 200 x 200, and mode 1 doubles the 100 x 50 picture to 200
    // x 100 with 50 free rows above and below.
    const Out_picfileInfo info{204, 204, 2, 0, 1, dir / "out.ppic"};
    PictureFileToPagePack(picture, info);

    auto reader = PagePackReader::Open(info.outfile);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->head(), (TinerFile_head{1, 200, 200, 2, 0, 1, 0}));
    EXPECT_EQ(reader->directory().front().position, 0u);
    const QImage page = LoadPage(info.outfile);
    ASSERT_EQ(page.size(), QSize(200, 200));
    // Drawn at (0, 50, 200, 100).
    EXPECT_EQ(qAlpha(page.pixel(10, 10)), 0);
    EXPECT_EQ(qAlpha(page.pixel(10, 160)), 0);
    EXPECT_TRUE(IsRed(page.pixel(10, 60)));
    EXPECT_TRUE(IsRed(page.pixel(90, 140)));
    // This point lies inside the drawn rectangle, in the picture's own transparent half, unlike
    // the two above it.
    EXPECT_EQ(qAlpha(page.pixel(150, 100)), 0);
}

TEST(PicturePack, JpegGetsBlackWhereThePictureDoesNotCover) {
    kav::testing::TempDir dir;
    const auto picture = dir / "half.jpg";
    QImage opaque(100, 50, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    ASSERT_TRUE(opaque.save(QString::fromStdString(picture.string()), "JPEG", 100));
    const Out_picfileInfo info{200, 200, 0, 0, 1, dir / "out.ppic"};
    PictureFileToPagePack(picture, info);
    const QImage page = LoadPage(info.outfile);
    // The red covers rows 50 to 149, so rows 10 and 199 show the backdrop, which is exact black
    // because it does not come from the JPEG data.
    EXPECT_EQ(page.pixel(10, 10), qRgba(0, 0, 0, 255));
    EXPECT_EQ(page.pixel(199, 199), qRgba(0, 0, 0, 255));
    EXPECT_TRUE(IsRed(page.pixel(100, 100)));
}

// A 4 x 2 picture, blue with one red pixel at its top left corner, drawn at natural size on a canvas
// of its turned size, shows where each rotation puts that corner.
TEST(PicturePack, RotationTurnsThePictureAndExchangesTheHeadSize) {
    struct Case {
        int32_t rotate;
        int32_t areaW, areaH;
        QPoint red;
        int32_t headW, headH;
    };
    // Rotation 1 is a half turn and takes the corner to (3, 1). Rotation 2 turns clockwise, to the
    // top right of a 2 x 4 page, and rotation 3 the other way, to its bottom left. The head reads
    // 4 x 2 throughout, since the sideways turns exchange the sides of their 2 x 4 area.
    const Case cases[] = {
        {0, 4, 2, {0, 0}, 4, 2}, {1, 4, 2, {3, 1}, 4, 2}, {2, 2, 4, {1, 0}, 4, 2}, {3, 2, 4, {0, 3}, 4, 2}};
    kav::testing::TempDir dir;
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    const auto file = dir / "corner.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
    for (const Case& c : cases) {
        // Mode 2 does not scale, so the single red pixel stays sharp and each pixel can be
        // compared exactly.
        const Out_picfileInfo info{c.areaW, c.areaH, 0, c.rotate, 2, dir / ("r" + std::to_string(c.rotate))};
        PictureFileToPagePack(file, info);
        auto reader = PagePackReader::Open(info.outfile);
        ASSERT_TRUE(reader.has_value());
        EXPECT_EQ(reader->head().Width, c.headW) << c.rotate;
        EXPECT_EQ(reader->head().Height, c.headH) << c.rotate;
        const QImage page = LoadPage(info.outfile);
        ASSERT_EQ(page.size(), QSize(c.areaW, c.areaH)) << c.rotate;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb expected = QPoint(x, y) == c.red ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
                EXPECT_EQ(page.pixel(x, y), expected) << "rotation " << c.rotate << " at " << x << "," << y;
            }
        }
    }
}

TEST(PicturePack, TilesRepeatFromTheBorder) {
    kav::testing::TempDir dir;
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    const auto file = dir / "tile.bmp";
    ASSERT_TRUE(tile.save(QString::fromStdString(file.string()), "BMP"));
    // Inner 10 x 6, border 1: columns at 1, 4, 7 (below 8), rows at 1, 3 (below 4).
    const Out_picfileInfo info{12, 8, 1, 0, 3, dir / "t.ppic"};
    PictureFileToPagePack(file, info);
    const QImage page = LoadPage(info.outfile);
    ASSERT_EQ(page.size(), QSize(10, 6));
    // The red pixel marks the top left corner of each tile and so shows where it starts.
    for (int x : {1, 4, 7})
        for (int y : {1, 3})
            EXPECT_EQ(page.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 0, 0));  // left of the first column: the black of a non-PNG
    // The last tile covers columns 7 to 9 and rows 3 to 4, so this is its final pixel.
    EXPECT_EQ(page.pixel(9, 4), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(9, 5), qRgb(0, 0, 0));  // no row starts at 5: 1 + 2 x 2 is not below 6 - 2
}

TEST(PicturePack, MissingPictureShowsErrorOnTransparency) {
    kav::testing::TempDir dir;
    const Out_picfileInfo info{100, 60, 3, 0, 1, dir / "missing.ppic"};
    PictureFileToPagePack(dir / "nothing.png", info);
    const QImage page = LoadPage(info.outfile);
    ASSERT_EQ(page.size(), QSize(94, 54));
    int white = 0;
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (pixel == qRgba(255, 255, 255, 255)) {
                ++white;
                // The default rectangle is null, so the first union takes over the pixel alone and
                // later ones grow the box around all white pixels.
                box |= QRect(x, y, 1, 1);
            } else {
                // A pixel is either opaque white or fully clear, so smoothed text edges would fail
                // here.
                EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
            }
        }
    }
    // The letter shapes depend on the font, so only a minimum of white pixels and the place where
    // the text begins are checked.
    EXPECT_GT(white, 10);
    EXPECT_GE(box.left(), 3);
    EXPECT_GE(box.top(), 3);
    EXPECT_LT(box.top(), 3 + 12);
}

TEST(PicturePack, UnreadablePictureFailsAndWritesNothing) {
    kav::testing::TempDir dir;
    const auto file = dir / "fake.png";
    kav::testing::WriteFileText(file, "this is no picture");
    const Out_picfileInfo info{100, 100, 0, 0, 1, dir / "fake.ppic"};
    // A file that exists but cannot be decoded throws, unlike a missing one, which gets an error
    // page.
    EXPECT_THROW(PictureFileToPagePack(file, info), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(info.outfile));
}

// A header announcing 20000 x 20000 pixels: refused before decoding, saying it is too large (the
// decoder's own refusal only said that it could not read the data).
TEST(PicturePack, AnOversizedPictureIsRefusedAsTooLarge) {
    kav::testing::TempDir dir;
    const auto file = dir / "huge.ppm";
    // The header promises 1.2 billion bytes of pixels but only 48 follow, so decoding would fail
    // as well. That is why the message is checked and not just the exception type.
    kav::testing::WriteFileText(file, "P6\n20000 20000\n255\n" + std::string(48, '\x7f'));
    const Out_picfileInfo info{100, 100, 0, 0, 1, dir / "huge.ppic"};
    try {
        PictureFileToPagePack(file, info);
        FAIL() << "a picture of 20000 x 20000 pixels was packed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("too large: 20000 x 20000 pixels"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(info.outfile));
}

}  // namespace
}  // namespace kav::foundation
