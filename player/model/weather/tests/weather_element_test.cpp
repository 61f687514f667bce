/*
 * Checks the weather element in two areas: which settings go into the project object and which
 * into the "<id>.whjc" file in the temp folder, and what its preview and play pictures look like.
 * SaveElement produces the object text and writes the file; ReadElement gets only the object and
 * finds the file through the id in it. Most tests first build a WeatherContext, because the
 * element takes its clock and the context must be installed; declared first, it is also destroyed
 * last. Pictures are judged by size, alpha and equality, not against stored images.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "player/model/core/side_files.h"
#include "player/model/weather/tests/weather_context.h"
#include "player/model/weather/weather_element.h"

namespace kav::model {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// In GUID form because the settings file is named after the id, and saving refuses other forms.
constexpr const char* kId = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
constexpr const char* kOtherId = "{11111111-2222-3333-4444-555555555555}";

// Saving also writes the settings file, and some tests call this for that effect alone and ignore
// the result.
Json SavedObject(TMWeather& element) {
    std::string text;
    element.SaveElement(text);
    return Json::parse(text);
}

// Searches the raw text, since a lookup by key in parsed JSON would not notice a changed order.
// Direction 0, speed 4 and interval 10 are not set here, so the defaults are checked too.
TEST(WeatherElement, ProjectObjectKeysInOrder) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    element.SetUniqulid(kId);
    element.FCountry = 1;
    element.FProvince = 2;
    element.FDistrict = 0;
    element.FCity = 5;
    element.FRealFileName = "C:\\prog\\temp\\x.whjc";
    std::string text;
    element.SaveElement(text);
    EXPECT_NE(
        text.find(R"("Element_Country":1,"Element_City":5,"Element_Province":2,"Element_District":0,)"
                  R"("Element_RealName":"C:\\prog\\temp\\x.whjc","Element_Direction":0,"Element_Speed":4,)"
                  R"("Element_Interval":10})"),
        std::string::npos)
        << text;
    // rfind with position 0 matches only at the very start, so the id has to be the first key.
    EXPECT_EQ(text.rfind(R"({"Element_uniquid":")", 0), 0u);
    EXPECT_LT(text.find("Element_BkGradientG"), text.find("Element_Country"));
}

// The comparison text leaves out the element's own id, its parent's id and the file name, but
// reacts to a project value such as the city.
TEST(WeatherElement, CompareTextsIgnoreIdentity) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather a(context.clock), b(context.clock);
    a.SetUniqulid(kId);
    b.SetUniqulid(kOtherId);
    a.SetParentuniqulid(kOtherId);
    a.SetFileName("first");
    b.SetFileName("second");
    b.FShowIconId = 4;  // settings-file content is not part of the object
    std::string ta, tb;
    a.SaveElement_compare(ta);
    b.SaveElement_compare(tb);
    EXPECT_EQ(ta, tb);
    b.FCity = 3;
    b.SaveElement_compare(tb);
    EXPECT_NE(ta, tb);
    // Unlike SaveElement, the comparison variant must not leave a settings file behind.
    EXPECT_FALSE(fs::exists(context.TempFolderPath() / (std::string(kId) + ".whjc")));
}

// The second element sees only the project object, so the font, flags and labels it ends up with
// must have come from the file. The district, background and direction travel in the object
// itself.
TEST(WeatherElement, SettingsFileRoundTrip) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather saved(context.clock);
    saved.SetUniqulid(kId);
    saved.FMFont = {"DejaVu Sans", 14, true, false, true, 0x00FF00};
    saved.FShowMultLine = 0;
    saved.FShowIconId = 4;
    saved.FShow_mode_Third = true;
    saved.FShow_today_Pressure = true;
    saved.FShowYS = true;
    saved.FShow_env_no2 = true;
    saved.FShow_env_no2_str = "二氧化氮:";
    saved.FShowMG_str = "Allergy: ";
    saved.FShow_today_City_str = "City: ";
    saved.FDistrict = 2;
    saved.Background.FBkColor = 77;
    saved.SetDirection(26);
    const Json object = SavedObject(saved);

    TMWeather loaded(context.clock);
    loaded.ReadElement(object);
    EXPECT_EQ(loaded.FMFont, saved.FMFont);
    EXPECT_EQ(loaded.FShowMultLine, 0);
    EXPECT_EQ(loaded.FShowIconId, 4);
    EXPECT_TRUE(loaded.FShow_mode_Third);
    EXPECT_TRUE(loaded.FShow_today_Pressure);
    EXPECT_TRUE(loaded.FShowYS);
    EXPECT_TRUE(loaded.FShow_env_no2);
    // Never set above, so this shows that an untouched default also survives the trip.
    EXPECT_TRUE(loaded.FShow_env_quality);
    EXPECT_EQ(loaded.FShow_env_no2_str, "二氧化氮:");
    EXPECT_EQ(loaded.FShowMG_str, "Allergy: ");
    EXPECT_EQ(loaded.FShow_today_City_str, "City: ");
    EXPECT_EQ(loaded.FDistrict, 2);
    EXPECT_EQ(loaded.Background, saved.Background);
    EXPECT_EQ(loaded.Direction(), 26);
    const std::string file =
        kav::testing::ReadFileText(context.TempFolderPath() / (std::string(kId) + ".whjc"));
    EXPECT_EQ(file.find("二氧化氮"), std::string::npos);  // written as \u escapes
    // The space after the colon pins the indented form of the file.
    EXPECT_NE(file.find("\"Version\": \"1.0\""), std::string::npos);
}

// Saving over an existing file updates it in place: the element replaces its own values, here
// IconId, and leaves an existing version and unknown members alone.
TEST(WeatherElement, SecondSaveKeepsMembersItDoesNotOwn) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    element.SetUniqulid(kId);
    SavedObject(element);
    const fs::path file = context.TempFolderPath() / (std::string(kId) + ".whjc");
    Json doc = Json::parse(kav::testing::ReadFileText(file));
    doc["Version"] = "0.9";
    doc["Extra"] = {{"kept", 1}};
    kav::testing::WriteFileText(file, doc.dump());
    element.FShowIconId = 3;
    SavedObject(element);
    const Json again = Json::parse(kav::testing::ReadFileText(file));
    EXPECT_EQ(again["Version"], "0.9");
    EXPECT_EQ(again["Extra"]["kept"], 1);
    EXPECT_EQ(again["Basic"]["IconId"], 3);
}

// A missing settings file is no error. The font and the city flag, kept only in the file, fall
// back to their defaults (size 10 instead of the saved 30), while city, background alpha and speed
// still come from the object.
TEST(WeatherElement, DeletedSettingsFileReadsDefaultsWithProjectValues) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather saved(context.clock);
    saved.SetUniqulid(kId);
    saved.FMFont.size = 30;
    saved.FShow_today_City = false;
    saved.FCity = 1;
    saved.Background.FBkAlpha = 40;
    saved.SetSpeed(9);
    const Json object = SavedObject(saved);
    fs::remove(context.TempFolderPath() / (std::string(kId) + ".whjc"));
    TMWeather loaded(context.clock);
    loaded.ReadElement(object);
    EXPECT_EQ(loaded.FMFont, (ElementFont{"Tahoma", 10, false, false, false, 0xFFFFFF}));
    EXPECT_TRUE(loaded.FShow_today_City);
    EXPECT_EQ(loaded.FCity, 1);
    EXPECT_EQ(loaded.Background.FBkAlpha, 40);
    EXPECT_EQ(loaded.Speed(), 9);
}

// In contrast to a missing file, one that exists without an expected member object is refused, by
// reading and by saving alike.
TEST(WeatherElement, SettingsFileWithoutAMemberObjectFails) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    element.SetUniqulid(kId);
    const Json object = SavedObject(element);
    const fs::path file = context.TempFolderPath() / (std::string(kId) + ".whjc");
    Json doc = Json::parse(kav::testing::ReadFileText(file));
    doc.erase("Static_today");
    kav::testing::WriteFileText(file, doc.dump());
    TMWeather loaded(context.clock);
    EXPECT_THROW(loaded.ReadElement(object), std::runtime_error);
    std::string text;
    EXPECT_THROW(element.SaveElement(text), std::runtime_error);
}

// Tries an id with path steps, an empty one and one with braces but no GUID inside.
TEST(WeatherElement, SettingsFileNamesOnlyFromGuidIds) {
    testing::WeatherContext context(testing::kMondayMorning);
    for (const char* id : {"../../escape", "", "{not-a-guid}"}) {
        TMWeather element(context.clock);
        element.SetUniqulid(id);
        // A path that could be written to, which shows that the stored file name is not used in
        // place of a refused id.
        element.FRealFileName = (context.home.path() / "elsewhere.whjc").string();
        std::string text;
        EXPECT_THROW(element.SaveElement(text), InvalidIdError) << id;
        EXPECT_FALSE(fs::exists(context.home.path() / "elsewhere.whjc"));
    }
}

// The border comes off both ends of each side, then odd turns swap the sides. In the cases below,
// rotate 1 is the half turn, 2 the quarter and 3 the three-quarter turn.
struct RenderCase {
    const char* name;
    int width, height, border, rotate;
    QSize preview;
};

class WeatherPreviewSize : public ::testing::TestWithParam<RenderCase> {};

TEST_P(WeatherPreviewSize, IsTheInnerSize) {
    const RenderCase& c = GetParam();
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    element.SetWidth(c.width);
    element.SetHeight(c.height);
    element.SetBorderWith(c.border);
    element.SetRotate(c.rotate);
    element.getpngbitmap();
    QImage png;
    // Decodes the PNG bytes, so the stream itself is tested and not just the picture in memory.
    // ASSERT stops here, as the checks below need a loaded image.
    ASSERT_TRUE(png.loadFromData(element.Pngstream(), "PNG"));
    EXPECT_EQ(png.size(), c.preview);
    EXPECT_TRUE(png.hasAlphaChannel());
    EXPECT_GE(element.Playingcount(), 1);
}

// 200 x 100 with border 2 leaves 196 x 96, which the quarter turn makes 96 x 196; the half turn
// with border 3 keeps 194 x 94. The last argument turns each name into the test's suffix, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sizes, WeatherPreviewSize,
                         ::testing::Values(RenderCase{"QuarterTurnWithBorder", 200, 100, 2, 2, {96, 196}},
                                           RenderCase{"ThreeQuartersNoBorder", 200, 100, 0, 3, {100, 200}},
                                           RenderCase{"HalfTurnKeepsSides", 200, 100, 3, 1, {194, 94}},
                                           RenderCase{"Unturned", 64, 32, 1, 0, {62, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alpha of every pixel of a rendering is 0 or 255.
bool HardEdged(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            if (a != 0 && a != 255) return false;
        }
    // An image without pixels also counts as hard-edged, so size checks have to be made
    // separately.
    return true;
}

TEST(WeatherRendering, IconOnlyWithTheCurrentWeatherBlock) {
    testing::WeatherContext context(testing::kMondayMorning);
    // Builds a new element for each picture, so that nothing carries over between renderings. With
    // all text parts of the current-weather block off, the icon is the only thing that block can
    // add, while the First block always gives something to draw.
    auto render = [&](bool today, bool icons) {
        TMWeather element(context.clock);
        element.SetWidth(160);
        element.SetHeight(120);
        element.FShow_mode_Today = today;
        element.FShow_today_City = element.FShow_today_Weather = element.FShow_today_Temperature = false;
        element.FShow_today_Humidity = element.FShow_today_Wind = element.FShow_today_Environment = false;
        element.FShow_mode_First = true;
        element.FShow_today_Weathericons = icons;
        element.getpngbitmap();
        // Text is hard-edged; the icon keeps its colours in the mask, so its alpha follows its red.
        if (!(today && icons)) {
            EXPECT_TRUE(HardEdged(element.Pngshowimage()));
        }
        return element.Pngshowimage();
    };
    // Without the current-weather block the icon flag must change nothing; with it, the flag must
    // show.
    EXPECT_EQ(render(false, true), render(false, false));
    EXPECT_NE(render(true, true), render(true, false));
    // The icon (32 x 24 for the default size id) opens the first line.
    const QImage withIcon = render(true, true);
    int opaque = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            opaque += qAlpha(withIcon.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 0);
}

// Multi-line text is cut into pages stacked downwards, single-line text into pages side by side.
// The page size is the element's size, as no border is set.
TEST(WeatherRendering, PlayCountsPagesOfTheInnerSize) {
    testing::WeatherContext context(testing::kMondayMorning);
    for (int direction : {0, 26}) {
        TMWeather element(context.clock);
        element.SetWidth(120);
        element.SetHeight(24);
        element.SetDirection(direction);
        // Icons have soft alpha and would break the hard-edge check at the end of the loop.
        element.FShow_today_Weathericons = false;
        // Two blocks in a 24 pixel high element force the text onto several pages.
        element.FShow_mode_First = element.FShow_mode_Second = true;
        element.getplaybitmap();
        const QImage& image = element.Pngshowimage();
        EXPECT_EQ(image.width(), 120);
        EXPECT_EQ(image.height() % 24, 0);
        // Each page is 24 pixels high, so a picture 96 high would count as 4 pages.
        EXPECT_EQ(element.Playingcount(), image.height() / 24);
        EXPECT_GT(element.Playingcount(), 2);
        EXPECT_EQ(element.Resultbmp().size(), image.size());
        if (direction != 26) {
            EXPECT_EQ(element.Lastblank(), 0);
        }
        EXPECT_TRUE(HardEdged(image));
    }
    TMWeather single(context.clock);
    single.SetWidth(100);
    single.SetHeight(30);
    single.FShowMultLine = 0;
    single.getplaybitmap();
    const int stripWidth = single.Pngshowimage().width();
    EXPECT_GT(stripWidth, 100);
    EXPECT_EQ(single.Pngshowimage().height(), 30);
    // Only full pages count: a strip 250 wide gives 2.
    EXPECT_EQ(single.Playingcount(), stripWidth / 100);
    // The width used on the last, partly filled page: 50 for a strip of 250. A strip of 300
    // divides evenly and gives 100, not 0.
    EXPECT_EQ(single.Lastblank(), stripWidth % 100 == 0 ? 100 : stripWidth % 100);
}

// No context is installed here, so creating the element must work without one. The cast confirms
// that the factory returns the weather type and not just some element.
TEST(WeatherRendering, RegisteredUnderItsTypeString) {
    ElementFactory factory;
    RegisterWeatherKind(factory);
    auto element = factory.Create("weather");
    ASSERT_NE(element, nullptr);
    EXPECT_NE(dynamic_cast<TMWeather*>(element.get()), nullptr);
}

}  // namespace
}  // namespace kav::model
