/*
 * Checks what GetGifFileInfo reports for a GIF and the bitmap it writes of the first frame.
 * MakeGif assembles small animations byte by byte, so the delays and the screen size are known
 * exactly. Valid files must give their own size, frame count and first delay. Damaged, foreign or
 * too short files must give the caller's fallback size, one frame and an error bitmap, whereas a
 * missing file throws and writes nothing.
 */
#include "player/foundation/pagepack/gif_info.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// A GIF of a 4 x 3 screen with a two-colour table (0 red, 1 green) and `delays.size()` frames,
// each one pixel of colour 0 at (0, 0) preceded by a graphic control block with its delay in
// hundredths of a second.
std::string MakeGif(const std::vector<int>& delays) {
    std::string gif = "GIF89a";
    // The explicit lengths keep the zero bytes, at which a plain C string would end.
    gif += std::string("\x04\x00\x03\x00", 4);  // logical screen 4 x 3
    gif += std::string("\x80\x00\x00", 3);      // global table of 2 colours
    gif += std::string("\xFF\x00\x00\x00\xFF\x00", 6);
    // This extension marks a looping animation, so a single frame goes without it. Its 19 bytes
    // are 3 of introducer, 11 of name and 5 of loop data.
    if (delays.size() > 1) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int delay : delays) {
        gif += std::string("\x21\xF9\x04\x00", 4);
        // GIF stores numbers low byte first: a delay of 150 becomes 0x96, 0x00.
        gif += static_cast<char>(delay & 0xFF);
        gif += static_cast<char>((delay >> 8) & 0xFF);
        gif += std::string("\x00\x00", 2);
        // The frame is smaller than the screen on purpose: a reported size of 4 x 3 can then come
        // only from the logical screen.
        gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);  // 1 x 1 at (0, 0)
        gif += std::string("\x02\x02\x44\x01\x00", 5);                       // colour index 0
    }
    gif += ";";
    return gif;
}

struct GifCase {
    const char* name;
    std::vector<int> delays;
    int64_t framecount;
    int64_t delay;
};

class GifInfoTest : public ::testing::TestWithParam<GifCase> {};

TEST_P(GifInfoTest, ReportsFramesDelayAndSize) {
    const GifCase& c = GetParam();
    kav::testing::TempDir dir;
    const auto gif = dir / "anim.gif";
    kav::testing::WriteFileText(gif, MakeGif(c.delays));
    Out_gifInfo info;
    info.outfile = dir / "first.gpic";
    // 640 x 480 is the fallback size, and must not show up in the result for a valid GIF.
    GetGifFileInfo(gif, 640, 480, info);
    EXPECT_EQ(info.framecount, c.framecount);
    EXPECT_EQ(info.delay, c.delay);
    EXPECT_EQ(info.w, 4);
    EXPECT_EQ(info.h, 3);

    const std::string bmp = kav::testing::ReadFileText(info.outfile);
    // Makes sure that byte 28 exists; it follows the 14-byte file header and 14 bytes of the info
    // header.
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<int>(bmp[28]), 24);  // bits per pixel
    QImage first;
    // The format is named because the extension .gpic does not tell Qt that this is a BMP.
    ASSERT_TRUE(first.load(QString::fromStdString(info.outfile.string()), "BMP"));
    EXPECT_EQ(first.size(), QSize(4, 3));
    EXPECT_EQ(first.pixel(0, 0), qRgb(255, 0, 0));
}

// Delays go in as hundredths of a second and come out in milliseconds, so 7 gives 70 and 150 gives
// 1500. A first delay of 0 is reported as 100, and a single frame as 1000 whatever its own delay
// says. Later delays have no influence.
INSTANTIATE_TEST_SUITE_P(Gifs, GifInfoTest,
                         ::testing::Values(GifCase{"SingleFrame", {25}, 1, 1000},
                                           GifCase{"FirstDelaySeven", {7, 50, 50}, 3, 70},
                                           GifCase{"FirstDelayZero", {0, 20}, 2, 100},
                                           GifCase{"OnlyTheFirstDelayCounts", {150, 1}, 2, 1500}),
                         [](const auto& info) { return info.param.name; });

TEST(GifInfo, NoGifGivesTheErrorBitmap) {
    kav::testing::TempDir dir;
    const auto file = dir / "picture.gif";
    kav::testing::WriteFileText(file, "\x89PNG not a gif at all");
    // The starting numbers differ from the expected width, height and delay, so leftovers cannot
    // pass for results.
    Out_gifInfo info{1, 1, 5, 5, dir / "error.gpic"};
    GetGifFileInfo(file, 120, 40, info);
    EXPECT_EQ(info.w, 120);
    EXPECT_EQ(info.h, 40);
    EXPECT_EQ(info.delay, 1000);
    EXPECT_EQ(info.framecount, 1);
    QImage bitmap;
    ASSERT_TRUE(bitmap.load(QString::fromStdString(info.outfile.string()), "BMP"));
    EXPECT_EQ(bitmap.size(), QSize(120, 40));
    // Pixels must be pure white or pure black, which rules out smoothed text edges. The low bound
    // of 20 asks only that some text is there, not for a particular font.
    int white = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, y);
            if (pixel == qRgb(255, 255, 255))
                ++white;
            else
                EXPECT_EQ(pixel, qRgb(0, 0, 0));
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(bitmap.pixel(119, 39), qRgb(0, 0, 0));
}

// The signature, then data the reader cannot decode: shown as no GIF, not an error that escapes.
TEST(GifInfo, DamagedGifGivesTheErrorBitmap) {
    kav::testing::TempDir dir;
    const auto file = dir / "damaged.gif";
    // The 13 bytes are the signature and a screen descriptor that announces a two-colour table.
    // The first six letters of the text are then taken as that table, and "g" stands where a block
    // should begin.
    kav::testing::WriteFileText(file,
                                std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + "no image data");
    Out_gifInfo info{};
    info.outfile = dir / "damaged.gpic";
    GetGifFileInfo(file, 30, 20, info);
    EXPECT_EQ(info.framecount, 1);
    EXPECT_EQ(info.delay, 1000);
    EXPECT_EQ(info.w, 30);
    EXPECT_EQ(info.h, 20);
    EXPECT_TRUE(std::filesystem::exists(info.outfile));
}

TEST(GifInfo, ShortFileIsNoGif) {
    kav::testing::TempDir dir;
    const auto file = dir / "short.gif";
    // Three bytes are fewer than the six of a GIF signature, so the check has to cope with a file
    // that ends early.
    kav::testing::WriteFileText(file, "GIF");
    Out_gifInfo info{};
    info.outfile = dir / "short.gpic";
    GetGifFileInfo(file, 10, 10, info);
    EXPECT_EQ(info.framecount, 1);
    EXPECT_EQ(info.w, 10);
    EXPECT_TRUE(std::filesystem::exists(info.outfile));
}

TEST(GifInfo, MissingFileIsAFileError) {
    kav::testing::TempDir dir;
    Out_gifInfo info{};
    info.outfile = dir / "none.gpic";
    // Unlike unreadable content, a file that is not there is reported to the caller, and no error
    // bitmap is left behind.
    EXPECT_THROW(GetGifFileInfo(dir / "none.gif", 10, 10, info), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(info.outfile));
}

}  // namespace
}  // namespace kav::foundation
