/*
 * Checks the signal bytes and data block built for the logo types, without any device. The upload
 * is tried once with a file that is no image and once with a two-pixel colour image whose
 * converted bytes can be worked out by hand.
 */
#include "config/link/videoproc/tasks/logo/logo_data.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>

namespace kav::vp {
namespace {

// Reads a little-endian header value back. The top byte is widened to unsigned first, because
// shifting it by 24 as an int could reach the sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(LogoDataTest, OffAndMarkValidCarryOnlyTheHeader) {
    const QIVLogoModel model;
    const auto off = BuildQIVLogoUpload(kLogoOff, model, "unused");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->signal, (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(off->data, std::vector<uint8_t>(60, 0));

    const auto mark = BuildQIVLogoUpload(kLogoMarkValid, model, "unused");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->signal, (std::array<uint8_t, 4>{0xAA, 0xAA, 0xAA, 0xAA}));
    std::vector<uint8_t> header(60, 0);
    // Both sizes fit in one byte, so only the lowest byte of each four-byte field is set.
    header[8] = 128;
    header[12] = 64;
    EXPECT_EQ(mark->data, header);

    // 3 is the first value past the known logo types.
    EXPECT_FALSE(BuildQIVLogoUpload(3, model, "unused"));
}

TEST(LogoDataTest, UploadAppendsTheConvertedImage) {
    QTemporaryDir dir;
    const std::string text = dir.filePath("notes.txt").toStdString();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(text) << "no image here";
    const auto black = BuildQIVLogoUpload(kLogoUpload, QIVLogoModel{}, text);
    ASSERT_TRUE(black);
    // 128 x 64 is 8192 pixels; at one bit each they take 1024 bytes, the same as 16 x 64.
    ASSERT_EQ(black->data.size(), 60u + 16 * 64);
    EXPECT_EQ(Le32(black->data, 8), 128u);
    EXPECT_EQ(Le32(black->data, 12), 64u);
    EXPECT_EQ(Le32(black->data, 52), 1024u);
    EXPECT_EQ(Le32(black->data, 56), 1u);
    EXPECT_EQ(black->data.back(), 0);

    // A colour model: 2 x 1 pixels of 5-6-5, red then white.
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(255, 255, 255));
    const QString png = dir.filePath("logo.png");
    ASSERT_TRUE(source.save(png, "PNG"));
    QIVLogoModel colour;
    colour.LOGO_GrayType = 0;
    colour.LOGO_Image_W = 2;
    colour.LOGO_Image_H = 1;
    const auto upload = BuildQIVLogoUpload(kLogoUpload, colour, png.toStdString());
    ASSERT_TRUE(upload);
    EXPECT_EQ(Le32(upload->data, 52), 4u);
    EXPECT_EQ(Le32(upload->data, 56), 0u);
    // Red in 5-6-5 is 0xF800 and white 0xFFFF. Pixels are stored high byte first, unlike the
    // little-endian header values.
    EXPECT_EQ(std::vector<uint8_t>(upload->data.begin() + 60, upload->data.end()),
              (std::vector<uint8_t>{0xF8, 0x00, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace kav::vp
