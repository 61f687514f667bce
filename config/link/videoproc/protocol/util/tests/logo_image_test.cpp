// Logo images: BMP rows read by hand-made files, JPEG and PNG through the decoder, and the packing of
// the logo data.
#include "config/link/videoproc/protocol/util/logo_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <fstream>

namespace kav::vp {
namespace {

// Writes the low byte first, as BMP headers store their numbers; `b` must already reach at + 4
// bytes.
void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file: 14-byte file header, 40-byte information header, the colour table (BGR0 entries) and the
// pixel rows exactly as given (already padded and in stored order).
std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint16_t bits, const std::vector<QRgb>& palette,
                         const std::vector<uint8_t>& rows) {
    // 14 + 40 header bytes, then 4 for each colour: with two colours the rows start at 62.
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
    // Fields not written below stay zero, among them the compression field, which marks the rows
    // as uncompressed, and the fourth byte of each colour entry.
    std::vector<uint8_t> b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, offset + static_cast<uint32_t>(rows.size()));
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    // A negative height keeps its two's complement bits, which is how the file marks top-down
    // rows.
    Put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    // Only the low byte is written, so this holds for bit counts below 256.
    b[28] = static_cast<uint8_t>(bits);
    Put32(b, 46, static_cast<uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = static_cast<uint8_t>(qBlue(palette[i]));
        b[55 + 4 * i] = static_cast<uint8_t>(qGreen(palette[i]));
        b[56 + 4 * i] = static_cast<uint8_t>(qRed(palette[i]));
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// 3 x 2 pixels, 24 bits: rows of 9 bytes with a stride of 12, the bottom row first.
std::vector<uint8_t> Bmp24(int32_t height) {
    // Pixels are stored blue, green, red, so 30, 20, 10 reads back as qRgb(10, 20, 30). The 0xEE
    // padding is not black, so that a reader taking it for pixels would show up.
    const std::vector<uint8_t> bottom{0xFF, 0xFF, 0xFF, 0, 0, 0, 30, 20, 10, 0xEE, 0xEE, 0xEE};
    const std::vector<uint8_t> top{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xEE, 0xEE, 0xEE};
    // The stored order follows the sign of the height, so both signs describe the same picture.
    std::vector<uint8_t> rows = height > 0 ? bottom : top;
    const auto& second = height > 0 ? top : bottom;
    rows.insert(rows.end(), second.begin(), second.end());
    return Bmp(3, height, 24, {}, rows);
}

// A view without a copy: the array has to outlive it. A temporary passed within the same call
// expression lives long enough.
std::span<const uint8_t> Bytes(const QByteArray& a) {
    return {reinterpret_cast<const uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}

// Quality 100 keeps the JPEG loss small; PNG is lossless at any setting.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

TEST(LogoImageTest, Bmp24RowsSkipTheirPaddingAndRunBottomUp) {
    for (int32_t height : {2, -2}) {  // a negative height stores the rows top-down
        const auto file = Bmp24(height);
        QImage bitmap;
        // With height 2 the row y = 1 starts at byte 54 and y = 0 at 66; with -2 it is the other
        // way round.
        ReadBmpPixelRows(file, 3, height, bitmap, 54, 24);
        ASSERT_EQ(bitmap.size(), QSize(3, 2));
        EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0)) << height;
        EXPECT_EQ(bitmap.pixel(1, 0), qRgb(0, 255, 0)) << height;
        EXPECT_EQ(bitmap.pixel(2, 0), qRgb(0, 0, 255)) << height;
        EXPECT_EQ(bitmap.pixel(0, 1), qRgb(255, 255, 255)) << height;
        EXPECT_EQ(bitmap.pixel(2, 1), qRgb(10, 20, 30)) << height;
    }
}

TEST(LogoImageTest, IndexedBmpUsesItsColourTable) {
    // 10 x 2, one bit: bytes per row 2, stride 4.
    const std::vector<uint8_t> rows{0x80, 0x40, 0, 0, 0x00, 0xFF, 0, 0};
    // The bottom row 80 40 sets pixels 0 and 9. The top row 00 FF sets pixels 8 and 9, and its
    // last six bits lie beyond the width of 10.
    const auto file = Bmp(10, 2, 1, {qRgb(0, 0, 90), qRgb(250, 240, 0)}, rows);
    QImage bitmap;
    // The rows start behind two colour entries of 4 bytes each.
    ReadBmpPixelRows(file, 10, 2, bitmap, 54 + 8, 1);
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(250, 240, 0));  // bottom row, first bit
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(0, 0, 90));
    EXPECT_EQ(bitmap.pixel(9, 1), qRgb(250, 240, 0));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 90));
    EXPECT_EQ(bitmap.pixel(8, 0), qRgb(250, 240, 0));
}

TEST(LogoImageTest, RowsPastTheEndAndUnknownBitCountsStayBlack) {
    auto file = Bmp24(2);
    // Five bytes still hold the whole first pixel, which is red, yet it is expected black below: a
    // row that is not complete is dropped as a whole.
    file.resize(54 + 12 + 5);  // the top row (stored second) is cut short
    QImage bitmap;
    ReadBmpPixelRows(file, 3, 2, bitmap, 54, 24);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(255, 255, 255));
    // The bitmap still holds the white pixel from the read before, so this also shows that a
    // refused bit count clears old content.
    ReadBmpPixelRows(Bmp24(2), 3, 2, bitmap, 54, 12);
    ASSERT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(0, 0, 0));
}

TEST(LogoImageTest, TextFileGivesABlackLogo) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("logo.txt").toStdString();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << "not an image";
    QImage bitmap;
    LoadQIVLogoBitmap(bitmap, kLogoOneBit, path, 128, 64);
    ASSERT_EQ(bitmap.size(), QSize(128, 64));
    // Height comes before width here, the reverse of the load call.
    const auto data = ConvertQIVLogoBitmap(bitmap, 64, 128, 0, kLogoOneBit);
    EXPECT_EQ(data, std::vector<uint8_t>(16 * 64, 0));  // 16 bytes a row, all dark

    // A missing file ends the same way: 4 x 2 black pixels of two bytes each give 16 zeros.
    LoadQIVLogoBitmap(bitmap, kLogoColour, dir.filePath("missing.bmp").toStdString(), 4, 2);
    EXPECT_EQ(ConvertQIVLogoBitmap(bitmap, 2, 4, 0, kLogoColour), std::vector<uint8_t>(16, 0));
}

TEST(LogoImageTest, ColourLogoIs565HighByteFirst) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0x12, 0x34, 0x56));
    QImage bitmap;
    // PNG keeps the colours exact and the size is unchanged, so the packed values can be compared
    // bit by bit.
    LoadQIVLogoBitmapFromBytes(bitmap, kLogoColour, Bytes(Encoded(source, "PNG")), 2, 1);
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    // (0x12 / 8) * 2048 + (0x34 / 4) * 32 + 0x56 / 8 = 0x11AA.
    EXPECT_EQ(ConvertQIVLogoBitmap(bitmap, 1, 2, 0, kLogoColour),
              (std::vector<uint8_t>{0xF8, 0x00, 0x11, 0xAA}));
}

TEST(LogoImageTest, OneBitRowsCarryTheOriginAndPadding) {
    // Lit, dark, lit, lit, dark; (70, 0, 0) is nearest to dark red and lights, (60, 60, 60) to black.
    QImage bitmap(5, 1, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 255, 255), qRgb(60, 60, 60), qRgb(70, 0, 0), qRgb(0, 0, 200),
                           qRgb(20, 20, 20)};
    for (int x = 0; x < 5; ++x)
        bitmap.setPixel(x, 0, pixels[x]);
    // Packing changes the bitmap it is given, so each case starts from a fresh copy.
    QImage copy = bitmap;
    // The bits 10110 and three padding zeros make 1011 0000.
    EXPECT_EQ(ConvertQIVLogoBitmap(copy, 1, 5, 0, kLogoOneBit), (std::vector<uint8_t>{0xB0}));
    copy = bitmap;
    // Three leading zeros fill the byte exactly: 000 10110 is 0x16.
    EXPECT_EQ(ConvertQIVLogoBitmap(copy, 1, 5, 3, kLogoOneBit), (std::vector<uint8_t>{0x16}));
    copy = bitmap;
    // Six leading zeros leave room for two pixels, 0000 0010; the other three open a second byte,
    // 1100 0000.
    EXPECT_EQ(ConvertQIVLogoBitmap(copy, 1, 5, 6, kLogoOneBit), (std::vector<uint8_t>{0x02, 0xC0}));
    copy = bitmap;
    // 7 is not a known logo type, so no data comes back.
    EXPECT_TRUE(ConvertQIVLogoBitmap(copy, 1, 5, 0, 7).empty());
}

TEST(LogoImageTest, ImagesAreStretchedOntoTheLogoSize) {
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::black);
    source.setPixel(1, 0, qRgb(255, 255, 255));
    source.setPixel(0, 1, qRgb(255, 255, 255));
    QImage bitmap;
    LoadQIVLogoBitmapFromBytes(bitmap, kLogoOneBit, Bytes(Encoded(source, "PNG")), 8, 4);
    ASSERT_EQ(bitmap.size(), QSize(8, 4));
    EXPECT_EQ(bitmap.format(), QImage::Format_Indexed8);
    // Each source pixel covers 4 x 2 logo pixels. The white one at the top right lights the low
    // half of rows 0 and 1, the one at the bottom left the high half of rows 2 and 3, with no
    // blended edge between them.
    EXPECT_EQ(ConvertQIVLogoBitmap(bitmap, 4, 8, 0, kLogoOneBit),
              (std::vector<uint8_t>{0x0F, 0x0F, 0xF0, 0xF0}));

    QImage white(16, 16, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The bitmap from the 8 x 4 case is reused and takes on the new size.
    LoadQIVLogoBitmapFromBytes(bitmap, kLogoOneBit, Bytes(Encoded(white, "JPEG")), 8, 2);
    EXPECT_EQ(ConvertQIVLogoBitmap(bitmap, 2, 8, 0, kLogoOneBit), (std::vector<uint8_t>{0xFF, 0xFF}));

    const auto bmp = Bmp24(2);
    // Three columns become six, so columns 0 and 1 both show the red source pixel and column 5 the
    // last one.
    LoadQIVLogoBitmapFromBytes(bitmap, kLogoColour, bmp, 6, 2);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(5, 1), qRgb(10, 20, 30));
}

}  // namespace
}  // namespace kav::vp
