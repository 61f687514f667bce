#include <QImageReader>

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "player/foundation/imagelimits/picture_limits.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::TempDir;

// 8192 x 4096 is 33,554,432 pixels, 128 MB at four bytes a pixel.
TEST(PictureLimits, AllowUpTo8192By4096Pixels) {
    EXPECT_FALSE(PictureSizeProblem(8192, 4096));
    EXPECT_FALSE(PictureSizeProblem(4096, 8192));
    EXPECT_FALSE(PictureSizeProblem(65536, 512));  // as many pixels, another shape
    EXPECT_FALSE(PictureSizeProblem(5792, 5792));  // 33,547,264
    const auto problem = PictureSizeProblem(20000, 20000);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem,
              "the picture is too large: 20000 x 20000 pixels; pictures of at most 33 million pixels "
              "(8192 x 4096) are read");
    EXPECT_TRUE(PictureSizeProblem(8192, 4097));
    EXPECT_TRUE(PictureSizeProblem(5793, 5793));  // 33,558,849
}

// A picture file whose header announces its size: a few bytes stand for a huge picture.
void WritePortablePixmap(const std::filesystem::path& file, int width, int height) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n" << std::string(3 * 16, '\x7f');
}

TEST(PictureLimits, AHugePictureIsRefusedAsTooLargeBeforeItIsDecoded) {
    TempDir dir;
    const auto file = dir / "huge.ppm";
    WritePortablePixmap(file, 20000, 20000);
    QImageReader reader(QString::fromStdString(file.string()));
    try {
        ReadPictureWithinLimits(reader, file);
        FAIL() << "a 20000 x 20000 picture was read";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find("too large"), std::string::npos) << text;
    }
}

// 7000 x 7000 (49 million pixels) lay within an earlier bound but past what the decoder may make, which
// then refused it only as "Unable to read image data".
TEST(PictureLimits, APicturePastWhatTheDecoderMayMakeIsRefusedAsTooLarge) {
    TempDir dir;
    const auto file = dir / "large.ppm";
    WritePortablePixmap(file, 7000, 7000);
    QImageReader reader(QString::fromStdString(file.string()));
    try {
        ReadPictureWithinLimits(reader, file);
        FAIL() << "a 7000 x 7000 picture was read";
    } catch (const TooLargeError& error) {
        EXPECT_NE(error.reason().find("too large: 7000 x 7000 pixels"), std::string::npos) << error.reason();
    }
}

TEST(PictureLimits, ASmallPictureIsRead) {
    TempDir dir;
    const auto file = dir / "small.ppm";
    WritePortablePixmap(file, 4, 4);
    QImageReader reader(QString::fromStdString(file.string()));
    EXPECT_EQ(ReadPictureWithinLimits(reader, file).size(), QSize(4, 4));
}

}  // namespace
}  // namespace kav::foundation
