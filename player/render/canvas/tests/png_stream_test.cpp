/*
 * Feeds PngStreamSplitter with pictures encoded by Qt and checks that it cuts a byte stream back
 * into the same pictures. Feed takes the next piece and appends finished pictures to the caller's
 * list, so a half-received picture has to live in the splitter between calls. Each error case gets
 * a splitter of its own, because a failed one stays failed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "player/render/canvas/png_stream.h"

namespace kav::render::canvas {
namespace {

std::vector<std::byte> Png(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto* p = reinterpret_cast<const std::byte*>(bytes.constData());
    return {p, p + bytes.size()};
}

TEST(PngStream, SplitsBackToBackPicturesFedInPieces) {
    const auto a = Png(4, 4, 0xFFFF0000u);
    const auto b = Png(9, 3, 0x8000FF00u);
    std::vector<std::byte> stream = a;
    stream.insert(stream.end(), b.begin(), b.end());
    // Pieces of 1 byte cut through every signature, length and checksum, while stream.size() hands
    // over both pictures in a single call, so one Feed may yield more than one picture.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{13}, stream.size()}) {
        PngStreamSplitter splitter(1 << 20);
        std::vector<std::vector<std::byte>> out;
        for (size_t i = 0; i < stream.size(); i += piece) {
            const size_t n = std::min(piece, stream.size() - i);
            ASSERT_EQ(splitter.Feed(std::span(stream).subspan(i, n), out), PngStreamError::None) << piece;
        }
        ASSERT_EQ(out.size(), 2u) << piece;
        EXPECT_EQ(out[0], a);
        EXPECT_EQ(out[1], b);
        EXPECT_EQ(splitter.Pending(), 0u);
    }
}

TEST(PngStream, RefusesOtherBytesAndOversizedPictures) {
    std::vector<std::vector<std::byte>> out;
    PngStreamSplitter text(1 << 20);
    const std::string hello = "hello, world";
    EXPECT_EQ(text.Feed(std::as_bytes(std::span(hello)), out), PngStreamError::NotPng);
    // The error sticks: a good picture after it is not taken.
    EXPECT_EQ(text.Feed(Png(2, 2, 0xFF000000u), out), PngStreamError::NotPng);
    const auto big = Png(64, 64, 0xFF123456u);
    // The limit is one byte short of the picture, so the smallest possible excess must already be
    // refused.
    PngStreamSplitter small(big.size() - 1);
    EXPECT_EQ(small.Feed(big, out), PngStreamError::TooLarge);
    // A chunk length announcing more than the limit is refused before its bytes arrive.
    std::vector<std::byte> header(big.begin(), big.begin() + 8);
    // The length is big-endian: 10 00 00 00 is 268435456 bytes, against a limit of 1048576.
    for (std::byte b : {std::byte{0x10}, std::byte{0}, std::byte{0}, std::byte{0}, std::byte{'I'},
                        std::byte{'D'}, std::byte{'A'}, std::byte{'T'}})
        header.push_back(b);
    PngStreamSplitter announced(1 << 20);
    EXPECT_EQ(announced.Feed(header, out), PngStreamError::TooLarge);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace kav::render::canvas
