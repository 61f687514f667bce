#include <QImageReader>

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "player/foundation/imagelimits/picture_limits.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::TempDir;

TEST(PictureLimits, AllowUpTo8192By8192Pixels) {
    EXPECT_FALSE(PictureSizeProblem(8192, 8192));
    EXPECT_FALSE(PictureSizeProblem(65536, 1024));  // as many pixels, another shape
    const auto problem = PictureSizeProblem(20000, 20000);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("too large: 20000 x 20000 pixels"), std::string::npos) << *problem;
    EXPECT_TRUE(PictureSizeProblem(8193, 8192));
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

TEST(PictureLimits, ASmallPictureIsRead) {
    TempDir dir;
    const auto file = dir / "small.ppm";
    WritePortablePixmap(file, 4, 4);
    QImageReader reader(QString::fromStdString(file.string()));
    EXPECT_EQ(ReadPictureWithinLimits(reader, file).size(), QSize(4, 4));
}

}  // namespace
}  // namespace kav::foundation
