// The PNG writer keeps every pixel, alpha included, and writes a well-formed 8-bit RGBA stream: chunks
// whose CRCs hold, and image data that inflates to one up-filtered row per picture row.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <QtEndian>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "player/foundation/pagepack/png_encoder.h"

namespace kav::foundation {
namespace {

// Reads four bytes, most significant first, the order PNG uses for its lengths, sizes and CRCs.
// EXPECT_LE records a failure but does not leave the function, so the bound is tested again and a
// read past the end gives 0.
uint32_t BigEndianAt(const std::vector<std::byte>& bytes, std::size_t at) {
    EXPECT_LE(at + 4, bytes.size());
    return at + 4 <= bytes.size() ? qFromBigEndian<uint32_t>(bytes.data() + at) : 0;
}

struct Chunk {
    std::string type;
    std::vector<std::byte> data;
};

// The chunks after the signature; fails the test when a length runs past the end or a CRC is wrong.
std::vector<Chunk> ReadChunks(const std::vector<std::byte>& png) {
    std::vector<Chunk> chunks;
    // The signature takes 8 bytes, so the first length field is at offset 8.
    std::size_t at = 8;
    while (at < png.size()) {
        const uint32_t length = BigEndianAt(png, at);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 more than its
        // data. An IHDR with 13 data bytes takes 25, which puts the next chunk at 33.
        EXPECT_LE(at + 12 + length, png.size());
        if (at + 12 + length > png.size()) break;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers type and data but not the length field: 4 + length bytes from at + 4,
        // with the stored value right behind them.
        EXPECT_EQ(BigEndianAt(png, at + 8 + length), crc32_z(0, typeAndData, 4 + length));
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(typeAndData), 4);
        chunk.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// The buffer has one byte more than `expected`, so a stream one byte too long still inflates and
// shows up in the caller's size check. A longer one makes uncompress fail.
std::vector<uint8_t> Inflate(const std::vector<std::byte>& data, std::size_t expected) {
    std::vector<uint8_t> out(expected + 1);
    // On entry this is the room in the buffer; uncompress sets it to the bytes written, and the
    // resize below trims to that.
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(data.data()),
                         static_cast<uLong>(data.size())),
              Z_OK);
    out.resize(length);
    return out;
}

// The fixed seed gives the same picture on each run. All 32 random bits go into a pixel, so alpha
// is noise as well.
QImage Noise(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, static_cast<QRgb>(random()));
    return picture;
}

// Reads the stream with Qt's own PNG reader. The conversion brings the result to the format of the
// source pictures, which QImage's == needs because it also compares formats.
QImage Decode(const std::vector<std::byte>& png) {
    QImage decoded;
    EXPECT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                                     "PNG"));
    return decoded.convertToFormat(QImage::Format_ARGB32);
}

TEST(PngEncoder, DecodesToTheSamePixelsAndAlpha) {
    QImage picture(37, 5, QImage::Format_ARGB32);
    // Red and green stay in range (36 * 7 = 252, 4 * 50 = 200) while alpha wraps: 36 * 13 + 4 =
    // 472 becomes 216. Pixel (1, 0) has red 7 at alpha 13, which a detour through premultiplied
    // colour would lose.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 7, y * 50, (x * y) & 0xFF, (x * 13 + y) & 0xFF));
    const QImage decoded = Decode(WritePngRgba(picture));
    ASSERT_EQ(decoded.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    // Pictures of other formats are converted first.
    QImage opaque(4, 4, QImage::Format_RGB888);
    opaque.fill(QColor(10, 20, 30));
    EXPECT_EQ(Decode(WritePngRgba(opaque)).pixel(3, 3), qRgba(10, 20, 30, 255));
}

// Noise does not deflate, so its stream outgrows the writer's first output buffers several times.
TEST(PngEncoder, ALargeIncompressiblePictureKeepsEveryPixel) {
    const QImage picture = Noise(301, 257);
    const std::vector<std::byte> png = WritePngRgba(picture);
    // The raw pixels take 309428 bytes; a stream above that shows that deflate gained nothing.
    EXPECT_GT(png.size(), static_cast<std::size_t>(301 * 257 * 4));
    EXPECT_EQ(Decode(png), picture);
}

TEST(PngEncoder, WritesHeaderOneImageDataChunkAndEndWithUpFilteredRows) {
    const QImage picture = Noise(3, 2);
    const std::vector<std::byte> png = WritePngRgba(picture);
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), signature.size());
    for (std::size_t i = 0; i < signature.size(); ++i)
        EXPECT_EQ(std::to_integer<uint8_t>(png[i]), signature[i]) << i;

    const std::vector<Chunk> chunks = ReadChunks(png);
    // ASSERT, not EXPECT, because the lines below index three chunks.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(BigEndianAt(chunks[0].data, 0), 3u);
    EXPECT_EQ(BigEndianAt(chunks[0].data, 4), 2u);
    // 8 bits, colour type 6 (RGBA), deflate, adaptive filtering, not interlaced.
    const std::vector<uint8_t> rest{8, 6, 0, 0, 0};
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(std::to_integer<uint8_t>(chunks[0].data[8 + i]), rest[i]) << i;

    // A row is one filter byte and 3 pixels of 4 bytes, 13 in all, so two rows make 26.
    const std::vector<uint8_t> rows = Inflate(chunks[1].data, 2 * (1 + 3 * 4));
    ASSERT_EQ(rows.size(), 2u * (1 + 3 * 4));
    for (int y = 0; y < 2; ++y) {
        const uint8_t* row = rows.data() + y * (1 + 3 * 4);
        EXPECT_EQ(row[0], 2) << "row " << y << " is up-filtered";
        for (int x = 0; x < 3; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // The up filter stores the difference from the byte above; the first row has nothing
            // above it and counts that as 0.
            const QRgb above = y == 0 ? 0 : picture.pixel(x, y - 1);
            const int channels[4][2] = {{qRed(pixel), qRed(above)},
                                        {qGreen(pixel), qGreen(above)},
                                        {qBlue(pixel), qBlue(above)},
                                        {qAlpha(pixel), qAlpha(above)}};
            // Differences are kept modulo 256, which the cast does here: 10 below 20 is -10,
            // stored as 246.
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(row[1 + 4 * x + c], static_cast<uint8_t>(channels[c][0] - channels[c][1]))
                    << x << "," << y << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace kav::foundation
