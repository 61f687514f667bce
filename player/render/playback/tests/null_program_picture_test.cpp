/*
 * Renders the null program's picture to a PNG stream, decodes it again and checks single pixels.
 * One parameterised test covers the four fit modes with a green picture; two more cover a missing
 * file, with and without a text to show in its place.
 */
#include "player/render/playback/null_program_picture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "testing/temp_program_folder.h"

namespace kav::render::playback {
namespace {

struct FitCase {
    const char* name;
    int fitMode;
    QPoint greenAt;  // a pixel the picture covers
    QPoint blackAt;  // a pixel it leaves black (or -1 when it covers all)
};

class NullPictureTest : public ::testing::TestWithParam<FitCase> {
  protected:
    kav::testing::TempDir dir_;
};

TEST_P(NullPictureTest, DrawsThePictureByItsFitMode) {
    // Keeping the aspect scales by 5 to 100 x 50, which leaves (100 - 50) / 2 = 25 black rows
    // above and below. Centring keeps 20 x 10 and starts at x 40, y 45. In the tiled case pixel
    // (95, 95) falls in the fifth column and tenth row of copies.
    QImage picture(20, 10, QImage::Format_RGB32);  // 2:1, on a 100 x 100 screen
    picture.fill(QColor(0, 255, 0));
    const auto file = dir_.path() / "null.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));

    const QImage out = QImage::fromData(picturetopngstream(file, "", 100, 100, GetParam().fitMode), "PNG");
    ASSERT_EQ(out.size(), QSize(100, 100));
    EXPECT_EQ(out.pixelColor(GetParam().greenAt), QColor(0, 255, 0)) << GetParam().name;
    if (GetParam().blackAt.x() >= 0) {
        EXPECT_EQ(out.pixelColor(GetParam().blackAt), QColor(0, 0, 0)) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fits, NullPictureTest,
                         ::testing::Values(FitCase{"stretch", 0, {99, 99}, {-1, -1}},
                                           FitCase{"aspect", 1, {50, 50}, {50, 10}},  // band 25..74
                                           FitCase{"centre", 2, {50, 50}, {5, 50}},   // 40..59 x 45..54
                                           FitCase{"tile", 3, {95, 95}, {-1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullPictureTextTest, MissingFileShowsTheTextInRedOnBlack) {
    // The height is passed before the width: 40, 80 gives an image 80 wide and 40 high.
    const QImage out = QImage::fromData(picturetopngstream("/no/such/file.png", "WWWW", 40, 80, 0), "PNG");
    ASSERT_EQ(out.size(), QSize(80, 40));
    bool red = false;
    for (int y = 0; y < 20; ++y) {
        // The loose limits accept the blended edge pixels of smoothed letters.
        for (int x = 0; x < 60; ++x)
            red = red || (out.pixelColor(x, y).red() > 128 && out.pixelColor(x, y).green() < 64);
    }
    EXPECT_TRUE(red);
    EXPECT_EQ(out.pixelColor(79, 39), QColor(0, 0, 0));
}

TEST(NullPictureTextTest, EmptyTextAndMissingFileGiveOpaqueBlack) {
    const QImage out = QImage::fromData(picturetopngstream("/no/such/file.png", "", 8, 8, 1), "PNG");
    for (int y = 0; y < 8; ++y) {
        // QColor(0, 0, 0) has full alpha, so a transparent pixel would fail as well.
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(out.pixelColor(x, y), QColor(0, 0, 0));
    }
}

}  // namespace
}  // namespace kav::render::playback
