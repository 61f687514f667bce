/*
 * Checks a program page: its creation values, the background picture it composes and the release
 * of its areas. ShowedPic builds the picture from the page's size and its public background
 * fields, so the tests set those fields, call it and compare single pixels. FBackGround switches
 * the background on, FBackMode picks its kind, and further fields give the colour, texture, file
 * or fit. A manual clock and a fixed time zone make the page's dates predictable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/win/guid.h"
#include "player/model/core/play_page.h"
#include "player/model/core/tests/image_test_helpers.h"
#include "player/model/core/tests/test_kinds.h"
#include "player/model/core/textures.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using namespace std::chrono;
using testing::Solid;

class PlayPageTest : public ::testing::Test {
  protected:
    // The page's dates are compared with the clock's UTC time, so the local zone has to be UTC
    // too. tzset makes the C library take up the changed variable.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // A new page is 0 wide, so the size has to be set before a picture can be checked.
    std::unique_ptr<TPlayD3DBillList> MakePage(int w = 200, int h = 200) {
        auto page = std::make_unique<TPlayD3DBillList>("Program", kNormalProgram, clock);
        page->SetWidth(w);
        page->SetHeight(h);
        return page;
    }
    // Declared before the pages and therefore destroyed after them, as they are built with this
    // clock. Two seconds before midnight on the last day of February, hour, minute, second, month
    // and day all differ, so a mixed-up field shows.
    kav::win::ManualClock clock{sys_days{year{2025} / February / 28} + hours(23) + minutes(59) + seconds(58)};
    kav::testing::TempDir dir;
    // Keeps pages alive until the test ends. References to a page stay valid while the vector
    // grows, because only the pointers move.
    std::vector<std::unique_ptr<TPlayD3DBillList>> pages;
};

TEST_F(PlayPageTest, NewPageHasTheCreationValues) {
    TPlayD3DBillList page("Program 1", kNormalProgram, clock);
    EXPECT_EQ(page.FPlayName, "Program 1");
    EXPECT_EQ(page.FPlayKind, 1);
    EXPECT_EQ(page.FPlayTime, 600);
    EXPECT_EQ(page.FPlayMode, 2);
    EXPECT_EQ(page.FPlayMainTimes, 1);
    EXPECT_EQ(page.FPlayZoneTimes, 1);
    EXPECT_EQ(page.Fweek_Periodint, 255);
    EXPECT_EQ(page.FBackMusicvol, 100);
    EXPECT_EQ(page.FBackMode, 4);
    EXPECT_EQ(page.FBackColor_single, 0xCC6600);
    EXPECT_FALSE(page.FBackGround);
    EXPECT_EQ(page.FPlayZone, "\xE6\x97\xA0");
    EXPECT_EQ(page.FPlayZoneUsid, "Nil");
    EXPECT_TRUE(kav::win::IsGuidText(page.FPlayUniqustr));
    EXPECT_EQ(page.Width(), 0);
    // Both ends of the period start out at the moment of creation, for the date here and the time
    // below.
    const int32_t date[] = {page.fyear_Period_startyear, page.fyear_Period_startmonth,
                            page.fyear_Period_startday,  page.fyear_Period_endyear,
                            page.fyear_Period_endmonth,  page.fyear_Period_endday};
    const int32_t today[] = {2025, 2, 28, 2025, 2, 28};
    // std::equal takes its length from the first list only, so both lists have to keep the same
    // number of entries.
    EXPECT_TRUE(std::equal(std::begin(date), std::end(date), std::begin(today)));
    const int32_t time[] = {page.ftime_Period_startHour, page.ftime_Period_startmin,
                            page.ftime_Period_startsec,  page.ftime_Period_endHour,
                            page.ftime_Period_endmin,    page.ftime_Period_endsec};
    const int32_t now[] = {23, 59, 58, 23, 59, 58};
    EXPECT_TRUE(std::equal(std::begin(time), std::end(time), std::begin(now)));
}

// FBackGround is false on a new page and overrides every mode from 0 to 5. The second pixel is the
// last one of the 64 x 32 picture, so the black must reach the far corner.
TEST_F(PlayPageTest, WithoutBackgroundThePictureIsBlackWhateverTheMode) {
    for (int mode = 0; mode <= 5; ++mode) {
        auto& page = *pages.emplace_back(MakePage(64, 32));
        page.FBackMode = mode;
        const QImage picture = page.ShowedPic();
        ASSERT_EQ(picture.size(), QSize(64, 32)) << mode;
        EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::black)) << mode;
        EXPECT_EQ(picture.pixelColor(63, 31), QColor(Qt::black)) << mode;
    }
}

TEST_F(PlayPageTest, BackgroundKinds) {
    {
        auto& page = *pages.emplace_back(MakePage(64, 32));
        page.FBackGround = true;
        // Mode 4 is the creation value and paints the single colour. 0xCC6600 has blue in its high
        // byte and red in its low one, giving red 00, green 66 and blue CC.
        EXPECT_EQ(page.ShowedPic().pixelColor(30, 20), QColor(0x00, 0x66, 0xCC));
    }
    {
        auto& page = *pages.emplace_back(MakePage(64, 100));
        page.FBackGround = true;
        page.FBackMode = 2;
        const QImage picture = page.ShowedPic();
        // The gradient runs from top to bottom. The tolerance of 6 leaves room for rounding, so
        // only the end rows are compared, and not exactly.
        EXPECT_TRUE(testing::Near(picture.pixelColor(30, 0), QColor(255, 0, 0), 6));
        EXPECT_TRUE(testing::Near(picture.pixelColor(30, 99), QColor(243, 151, 0), 6));
    }
    for (int number : {7, 8}) {
        auto& page = *pages.emplace_back(MakePage(100, 70));
        page.FBackGround = true;
        page.FBackMode = 0;
        page.FBackcustom_indexA = number;
        const QImage texture = LoadStaticTexture(number);
        const QImage picture = page.ShowedPic();
        // One texture width further right, the same texture pixel has to appear again, which shows
        // that the texture is repeated and not stretched. The page must be wider than the texture
        // for this.
        EXPECT_EQ(picture.pixelColor(texture.width() + 1, 1), texture.pixelColor(1, 1)) << number;
    }
    {
        auto& page = *pages.emplace_back(MakePage(40, 40));
        page.FBackGround = true;
        page.FBackMode = 1;
        page.FBackcustom_indexB = 1;
        EXPECT_EQ(page.ShowedPic().pixelColor(0, 0), QColor(255, 64, 0));
        page.FBackcustom_indexB = 50;
        // The same page threw no error a moment ago, so the index is read anew on each call. A
        // number without a texture raises an error here and does not fall back to black.
        EXPECT_THROW(page.ShowedPic(), ResourceNotFoundError);
    }
}

// The name's last extension decides, in any case, and not the content: a valid PNG is refused, and
// so is BMP data in a file without an extension. A refused or missing file leaves the page black
// without raising an error.
TEST_F(PlayPageTest, PictureBackgroundIsTakenOnlyFromBmpAndJpegFiles) {
    const QColor green(0, 200, 0);
    const struct {
        const char* name;
        const char* format;
        bool loads;
    } cases[] = {{"a.png", "PNG", false}, {"b.JpEg", "JPG", true}, {"c.jpg", "JPG", true},
                 {"d.BMP", "BMP", true},  {"e", "BMP", false},     {"f.gif.bmp", "BMP", true}};
    for (const auto& c : cases) {
        const std::string file = (dir / c.name).string();
        ASSERT_TRUE(Solid(40, 40, green, QImage::Format_RGB32).save(QString::fromStdString(file), c.format));
        auto& page = *pages.emplace_back(MakePage(40, 40));
        page.FBackGround = true;
        page.FBackMode = 3;
        page.FBackPicFileName = file;
        const QColor got = page.ShowedPic().pixelColor(20, 20);
        // JPEG compression shifts colours slightly, hence the tolerance of 4.
        EXPECT_EQ(testing::Near(got, green, 4), c.loads) << c.name << " " << testing::Describe(got);
        if (!c.loads) {
            EXPECT_EQ(got, QColor(Qt::black)) << c.name;
        }
    }
    auto& page = *pages.emplace_back(MakePage(40, 40));
    page.FBackGround = true;
    page.FBackMode = 3;
    page.FBackPicFileName = (dir / "missing.jpg").string();
    EXPECT_EQ(page.ShowedPic().pixelColor(20, 20), QColor(Qt::black));
}

// The picture has 100 red, 200 green and 100 blue columns, so a colour tells which source column
// was drawn. BMP loses nothing, which allows exact comparisons.
TEST_F(PlayPageTest, PictureFitModes) {
    const std::string file = (dir / "wide.bmp").string();
    QImage wide(400, 100, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y)
            wide.setPixelColor(x, y, x < 100 ? Qt::red : (x < 300 ? Qt::green : Qt::blue));
    ASSERT_TRUE(wide.save(QString::fromStdString(file), "BMP"));
    // Aspect scales by 200/400, and (200 - 50) / 2 gives the top row 75 and the last row 124. Cut
    // skips (400 - 200) / 2 = 100 columns at each side, leaving only green, in rows 50 to 149.
    // Tiling does not scale: row 150 shows source row 50. Points on both sides of an edge catch
    // errors of one pixel.
    const struct {
        int mode;
        QPoint at;
        QColor expected;
    } cases[] = {
        // Aspect: 200 x 50 at (0, 75).
        {1, {100, 74}, Qt::black},
        {1, {100, 75}, Qt::green},
        {1, {100, 124}, Qt::green},
        {1, {100, 125}, Qt::black},
        {1, {10, 100}, Qt::red},
        {1, {190, 100}, Qt::blue},
        // Cut: the middle 200 columns, centred vertically.
        {2, {0, 50}, Qt::green},
        {2, {199, 149}, Qt::green},
        {2, {100, 49}, Qt::black},
        {2, {100, 150}, Qt::black},
        // Stretch.
        {0, {10, 0}, Qt::red},
        {0, {190, 199}, Qt::blue},
        // Tiled.
        {3, {10, 150}, Qt::red},
        {3, {150, 10}, Qt::green},
        // Unknown modes draw nothing.
        {7, {100, 100}, Qt::black},
    };
    for (const auto& c : cases) {
        auto& page = *pages.emplace_back(MakePage(200, 200));
        page.FBackGround = true;
        page.FBackMode = 3;
        page.FBackPicFileName = file;
        page.FPicShowMode = c.mode;
        EXPECT_EQ(page.ShowedPic().pixelColor(c.at), c.expected)
            << c.mode << " " << c.at.x() << "," << c.at.y();
    }
}

TEST_F(PlayPageTest, MakeBlackImageSizesTheComposedPicture) {
    auto& page = *pages.emplace_back(MakePage(10, 10));
    page.MakeBlackImage(30, 20);
    page.FBackGround = true;
    // The 30 x 20 from MakeBlackImage does not last: ShowedPic returns a picture of the page's own
    // size.
    EXPECT_EQ(page.ShowedPic().size(), QSize(10, 10));
}

// Factory and counter are locals, while the page lives on in the fixture. The elements must be
// gone before the test body ends, because they count their destruction through a pointer to that
// local.
TEST_F(PlayPageTest, FreeresouceDestroysEveryElementAndArea) {
    ElementFactory factory;
    int destroyed = 0;
    testing::RegisterRecordingKind(factory, "text", "TMText", &destroyed);
    auto& page = *pages.emplace_back(MakePage());
    for (int a = 0; a < 2; ++a) {
        page.fPlayAreaList.push_back(std::make_unique<TElementContainer>(
            "text", a, a, page.FPlayName, page.FPlayUniqustr, "Area", 0, 0, 10, 10, factory));
        for (int e = 0; e < 3; ++e)
            page.fPlayAreaList.back()->AddItem("e", "text", "", "");
    }
    page.FBackMusicList = {"a.mp3"};
    page.freeresouce();
    // Two areas with three elements each make 6.
    EXPECT_EQ(destroyed, 6);
    EXPECT_TRUE(page.fPlayAreaList.empty());
    EXPECT_TRUE(page.FBackMusicList.empty());
}

}  // namespace
}  // namespace kav::model
