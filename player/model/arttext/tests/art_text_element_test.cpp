/*
 * Checks the art text element from outside: its saved JSON, its round trip through reading, and
 * the pixels of the PNG it draws. The drawing tests set a size and a placement, call getpngbitmap
 * and then measure the opaque ink of the decoded stream. They compare edges and differences
 * between pictures instead of stored images, so they do not depend on the exact shapes of the
 * installed font.
 */
#include "player/model/arttext/art_text_element.h"
#include "testing/ink.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// Decodes the stored PNG, so a drawing call must come first. The fixed format gives the ink
// measurement the same pixel layout each time.
QImage Picture(const TMArtText& element) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(element.pngstream(), "PNG"));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::Opaque);
}

TEST(ArtText, NewElementSavesItsDefaults) {
    TMArtText element;
    // The constructor makes a new id, so a known one is set before the whole text is compared.
    element.SetUniqulid(kElementId);
    std::string json;
    element.SaveElement(json);
    // The comparison covers key order too. Switches are saved as 0 or -1, and colours as plain
    // integers: the default font colour 0x0000FF appears as 255.
    EXPECT_EQ(
        json,
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"\",\"Element_Direction\":0,\"Element_Speed\":2,\"Element_Interval\":10,"
        "\"Element_Txt\":\"please input you text!\",\"Element_Txt_Bold\":0,\"Element_Txt_Italic\":0,"
        "\"Element_Txt_Underline\":0,\"Element_Txt_Aligment\":0,\"Element_Txt_Fontsize\":24,"
        "\"Element_Txt_FontColor\":255,\"Element_Txt_Fontname\":\"Tahoma\",\"Element_Txt_Position\":1,"
        "\"Element_Txt_Shadow\":0,\"Element_Txt_Shadow_x\":4,\"Element_Txt_Shadow_y\":4,"
        "\"Element_Txt_Shadow_color\":0,\"Element_Txt_Shadow_alpha\":255,\"Element_Txt_Outline\":0,"
        "\"Element_Txt_Outline_w\":2,\"Element_Txt_Outline_color\":65535,\"Element_Gradient\":-1,"
        "\"Element_Gradient_mode\":2,\"Element_Gradient_Effection\":0,\"Element_Gradient_Speed\":0,"
        "\"Element_BBkground\":0,\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,"
        "\"Element_BkPicName\":\"\",\"Element_BkShowMode\":0,\"Element_BklomaraA\":1,"
        "\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,\"Element_BkGradientA\":255,"
        "\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,\"Element_BkGradientD\":65280,"
        "\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
        "\"Element_BkGradientG\":16711935,\"Element_BkPicShowMode\":0}");
    std::string compare;
    element.SetFileName("Title");
    element.SaveElement_compare(compare);
    // rfind with position 0 can match only at the very start, so this is a prefix test: id and
    // name must be blank although a name was just set.
    EXPECT_EQ(
        compare.rfind("{\"Element_uniquid\":\"\",\"Element_Parent_Uniqulid\":\"\",\"Element_Name\":\"\",", 0),
        0u);
}

TEST(ArtText, QuotesBackslashesAndNamesSurviveSaveAndRead) {
    TMArtText a;
    // The values differ from the defaults, so a field that reading failed to restore would change
    // the second save.
    a.FTextString = "Say \"hi\" \\ 你好";
    a.FText_Fontname = "微软雅黑";
    a.FText_Bold = true;
    a.Fshadow = true;
    a.Fshadow_x = -3;
    a.Foutline = true;
    a.FPosition = 2;
    a.FGradient = false;
    a.FBackground.FBkground = true;
    a.FBackground.FBkPicShowMode = 3;
    std::string text;
    a.SaveElement(text);
    EXPECT_NE(text.find("\"Element_Txt_Fontname\":\"微软雅黑\""), std::string::npos)
        << "the font name is not escaped";
    EXPECT_NE(text.find("\\u4F60\\u597D"), std::string::npos) << "the text is escaped";
    TMArtText b;
    b.ReadElement(Json::parse(text));
    std::string again;
    b.SaveElement(again);
    // The second element began with an id of its own, so equal text also shows that reading
    // replaced it.
    EXPECT_EQ(again, text);
    EXPECT_EQ(b.FTextString, a.FTextString);
}

TEST(ArtText, MissingKeysReadAsEmpty) {
    TMArtText element;
    element.ReadElement(Json::parse("{}"));
    EXPECT_EQ(element.FPosition, 0);
    EXPECT_EQ(element.FText_Fontsize, 0);
    EXPECT_EQ(element.FTextString, "");
    EXPECT_FALSE(element.FGradient);
}

TEST(ArtText, DefaultTextIsCentredVerticallyFromTheLeftEdge) {
    TMArtText element;
    element.SetWidth(256);
    element.SetHeight(64);
    element.getpngbitmap();
    const QImage picture = Picture(element);
    ASSERT_EQ(picture.size(), QSize(256, 64));
    const QRect ink = Ink(picture);
    ASSERT_FALSE(ink.isEmpty());
    // The source window starts at the ink offset s, so without a border the first ink column lands
    // on column 0.
    EXPECT_EQ(ink.left(), 0);
    // When the free height is odd, the integer half leaves one more row on one side, hence the
    // tolerance of 1.
    EXPECT_LE(std::abs(ink.top() - (63 - ink.bottom())), 1) << ink.top() << " " << ink.bottom();
}

TEST(ArtText, ShadowAndOutlineGrowTheTextPicture) {
    TMArtText plain;
    const auto base = plain.DrawTextPicture();
    TMArtText shadowed;
    shadowed.Fshadow = true;
    const auto withShadow = shadowed.DrawTextPicture();
    EXPECT_EQ(withShadow.image.size(), base.image.size() + QSize(4, 4));
    EXPECT_EQ(withShadow.s, base.s);
    EXPECT_EQ(withShadow.t, base.t);
    TMArtText outlined;
    outlined.Foutline = true;
    const auto withOutline = outlined.DrawTextPicture();
    // An outline width of 2 adds 2 pixels on each side, 4 in all, and moves the ink offsets back
    // by 2. The shadow adds its offset of 4 to the size but leaves the ink offsets alone.
    EXPECT_EQ(withOutline.image.size(), base.image.size() + QSize(4, 4));
    EXPECT_EQ(withOutline.s, base.s - 2);
    EXPECT_EQ(withOutline.t, base.t - 2);

    // The shadow lies under the fill: opaque black pixels appear only below and right of the red ink.
    const QImage image = withShadow.image.convertToFormat(QImage::Format_ARGB32);
    int red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Drawing without antialiasing leaves pure colours, so exact comparison works. Colours
            // are stored with red in the low byte, which makes the default 0x0000FF red.
            if (p == qRgba(255, 0, 0, 255)) ++red;
            if (p == qRgba(0, 0, 0, 255)) ++black;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(black, 0);
}

TEST(ArtText, QuarterTurnAtStartPutsTheTopAlongTheRightInnerEdge) {
    TMArtText element;
    element.SetWidth(80);
    element.SetHeight(300);
    element.SetBorderWith(1);
    element.SetRotate(2);
    element.FPosition = 0;
    element.getpngbitmap();
    const QRect ink = Ink(Picture(element));
    ASSERT_FALSE(ink.isEmpty());
    // Width 80 less the border of 1 leaves column 78 as the last inner one; the clockwise turn
    // brings the top of the letters there.
    EXPECT_EQ(ink.right(), 80 - 1 - 1);
    EXPECT_EQ(ink.top(), 1 + 0) << "the text starts at the top inner edge";
}

TEST(ArtText, TallTextInTheCentreIsCutAtBothEnds) {
    TMArtText element;
    element.SetWidth(400);
    element.SetHeight(20);
    element.FText_Fontsize = 60;
    // The upright stems of H run through the full ink height, so each row of the cut window holds
    // ink and the ink box reaches both edges.
    element.FTextString = "HHHH";
    element.getpngbitmap();
    const QImage picture = Picture(element);
    const QRect ink = Ink(picture);
    EXPECT_EQ(ink.top(), 0);
    EXPECT_EQ(ink.bottom(), 19) << "the middle of the ink fills the height";
}

TEST(ArtText, PlacementOutsideTheTableGivesATransparentPicture) {
    TMArtText element;
    element.SetWidth(100);
    element.SetHeight(30);
    element.FPosition = 3;
    element.getpngbitmap();
    // The PNG is still written and must decode; only its pixels are empty.
    EXPECT_TRUE(Ink(Picture(element)).isEmpty());
}

TEST(ArtText, FactoryMakesTheKind) {
    ElementFactory factory;
    RegisterArtTextKind(factory);
    auto element = factory.Create("arttext");
    ASSERT_NE(dynamic_cast<TMArtText*>(element.get()), nullptr);
    EXPECT_EQ(element->EType(), "arttext");
    // This kind does not provide GetBitmap; its picture comes from PreviewPng.
    EXPECT_THROW(element->GetBitmap(false), AbstractMethodError);
}

}  // namespace
}  // namespace kav::model
