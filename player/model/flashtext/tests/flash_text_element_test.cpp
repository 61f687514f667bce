/*
 * Checks the element's saved text, its picture cache and the PNG composed from it. The picture
 * tests work inside a TempProgramFolder and call getpngbitmap, then look at the side file under
 * PicturePath and at the pixels of Pngstream. Size, list path and effect are set before the first
 * such call, since a picture once made is used again.
 */
#include "player/model/flashtext/flash_text_element.h"

#include <gtest/gtest.h>

#include "player/model/core/tests/image_test_helpers.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;
using kav::testing::WriteFileText;

const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// 65280 is 0x00FF00, which is green in blue-green-red and in red-green-blue order alike, so the
// pixel test can look for full green without swapping channels.
std::filesystem::path WriteList(const TempProgramFolder& home) {
    const auto list = home / "temp" / "list.ofxt";
    std::filesystem::create_directories(list.parent_path());
    WriteFileText(list,
                  R"({"TextList":"Open","TextFontname":"Arial","TextFontsize":20,"TextFontcolor":65280,)"
                  R"("TextFontspace":0,"TextFontbold":0,"TextFontitalic":0,"TextBackcolor":0})");
    return list;
}

TEST(FlashTextElement, NewElementSavesItsDefaults) {
    TMFlashText element;
    // A new element has a generated id; a fixed one makes the whole text comparable.
    element.SetUniqulid(kElementId);
    std::string json;
    element.SaveElement(json);
    // Comparing the full string pins the key order as well as the values. Speed 0 and interval 1
    // are set by this class's constructor, direction -1 comes from the base class.
    EXPECT_EQ(
        json,
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"none\",\"Element_RealName\":\"\",\"Element_BBkground\":0,"
        "\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,\"Element_BkPicName\":\"\","
        "\"Element_BkShowMode\":0,\"Element_BkPicShowMode\":0,\"Element_BklomaraA\":1,"
        "\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,\"Element_BkGradientA\":255,"
        "\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,\"Element_BkGradientD\":65280,"
        "\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
        "\"Element_BkGradientG\":16711935,\"Element_Direction\":-1,\"Element_Stunt\":0,"
        "\"Element_Speed\":0,\"Element_Interval\":1}");
    EXPECT_EQ(element.EType(), "flashtext");
}

TEST(FlashTextElement, ReadBackAndMissingKeys) {
    TMFlashText a;
    a.SetRealFileName("/t/ä.ofxt");
    a.SetStunt(40);
    a.SetSpeed(3);
    a.Background().FBkground = true;
    std::string text, compare;
    a.SaveElement(text);
    a.SaveElement_compare(compare);
    // With the id blank, elements that differ only in their id can give the same comparison text.
    EXPECT_EQ(Json::parse(compare)["Element_uniquid"], "");
    TMFlashText b;
    b.ReadElement(Json::parse(text));
    std::string again;
    b.SaveElement(again);
    // b started with an id of its own, so equal text also shows that reading takes over the stored
    // id.
    EXPECT_EQ(again, text);
    TMFlashText c;
    c.ReadElement(Json::parse("{}"));
    // A new element has interval 1, direction -1 and background alpha 100; an absent key
    // overwrites each of them with 0.
    EXPECT_EQ(c.Interval(), 0);
    EXPECT_EQ(c.Direction(), 0);
    EXPECT_EQ(c.Background().FBkAlpha, 0);
}

TEST(FlashTextElement, NoBitmapInEitherMode) {
    TMFlashText element;
    EXPECT_TRUE(element.GetBitmap(true).isNull());
    EXPECT_TRUE(element.GetBitmap(false).isNull());
}

TEST(FlashTextElement, ExistingPictureIsNotRenderedAgain) {
    TempProgramFolder home;
    TMFlashText element;
    element.SetWidth(120);
    element.SetHeight(40);
    element.SetRealFileName(WriteList(home).string());
    element.SetStunt(28);
    element.getpngbitmap();
    ASSERT_TRUE(std::filesystem::exists(element.PicturePath()));
    const std::string first = ReadFileText(element.PicturePath());
    const QByteArray firstPng = element.Pngstream();
    element.SetStunt(23);
    element.getpngbitmap();
    // The effect number has changed, but the file from the first call still exists, so it is only
    // read again.
    EXPECT_EQ(ReadFileText(element.PicturePath()), first);
    EXPECT_EQ(element.Pngstream(), firstPng);
    // Removing the side file is what lets the next call render with effect 23.
    element.deleteElementres("");
    element.getpngbitmap();
    EXPECT_NE(ReadFileText(element.PicturePath()), first) << "a new picture with the new effect";
}

TEST(FlashTextElement, BlackIsTransparentWithoutBackground) {
    TempProgramFolder home;
    TMFlashText element;
    element.SetWidth(120);
    element.SetHeight(40);
    element.SetRealFileName(WriteList(home).string());
    element.SetStunt(28);
    element.getpngbitmap();
    const QImage png = testing::DecodedPng(element.Pngstream());
    ASSERT_EQ(png.size(), QSize(120, 40));
    // Pixels that are neither fully clear nor solid with full green fall in neither count, so the
    // two need not add up to 4800.
    int opaqueGreen = 0, transparent = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb p = png.pixel(x, y);
            if (qAlpha(p) == 0) ++transparent;
            if (qAlpha(p) == 255 && qGreen(p) == 255) ++opaqueGreen;
        }
    EXPECT_GT(opaqueGreen, 20);
    EXPECT_GT(transparent, 120 * 40 / 2);
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
}

TEST(FlashTextElement, WithoutAListFileOnlyTheBackgroundShows) {
    struct Case {
        bool background;
        // Compared with the middle pixel, (15, 10) of 30 x 20.
        int cornerAlpha;
    };
    const Case cases[] = {{false, 0}, {true, 255}};
    for (const Case& c : cases) {
        TempProgramFolder home;
        TMFlashText element;
        element.SetWidth(30);
        element.SetHeight(20);
        element.SetRealFileName((home / "temp" / "none.ofxt").string());
        element.Background().FBkground = c.background;
        element.Background().FBkShowMode = 4;
        // The missing list makes the rendering return false, and the composition then starts from
        // a null image.
        element.getpngbitmap();
        EXPECT_FALSE(std::filesystem::exists(element.PicturePath()));
        const QImage png = testing::DecodedPng(element.Pngstream());
        ASSERT_EQ(png.size(), QSize(30, 20));
        EXPECT_EQ(qAlpha(png.pixel(15, 10)), c.cornerAlpha) << c.background;
    }
}

}  // namespace
}  // namespace kav::model
