/*
 * Renders short texts with TMInfo and checks the decoded bitmaps by size, by where ink lies and by
 * single pixels. Renderer prepares an object with a fixed font and a 100 x 40 area, and
 * ComposeAsElement connects it to the model's element composition for the PNG tests. Expected text
 * sizes come from QFontMetrics for the same font and point size, so both sides must be changed
 * together.
 */
#include "player/foundation/notify/notification_renderer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>

#include "player/foundation/richtext/tests/test_fonts.h"
#include "player/model/core/element_background.h"
#include "testing/ink.h"

namespace kav::foundation {
namespace {

// Text is painted white on black by default, so any pixel that is not black counts as ink; an
// empty rectangle means nothing was drawn.
QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::NonBlack);
}

// The program's element composition, as the banner's owner provides it.
QByteArray ComposeAsElement(const QImage& content, int32_t width, int32_t height, int32_t border,
                            int32_t rotate, const NotificationBackground& n) {
    model::ElementBackground background;
    background.FBkground = n.shown;
    // NotificationBackground has no show mode, so the mode follows from whether a picture is
    // named.
    background.FBkShowMode = n.picture.empty() ? model::kBackgroundColour : model::kBackgroundPicture;
    background.FBkPicName = n.picture;
    background.FBkPicShowMode = n.pictureFit;
    background.FBkColor = n.colour;
    background.FBkAlpha = n.alpha;
    return model::ComposeElementPng(content, width, height, border, rotate, background);
}

TMInfo Renderer(const QString& text, int32_t stunt = 0) {
    TMInfo info;
    info.composePng = ComposeAsElement;
    // The default font name may be absent on a test machine and be substituted, which would upset
    // comparisons with measured widths.
    info.FTextFont.name = testing::DejaVuSans();
    info.FTextFont.size = 12;
    info.FInfoText = text;
    info.FStunt = stunt;
    info.setAreaWidth(100);
    info.setAreaHeight(40);
    return info;
}

TEST(NotificationRenderer, StartsWithItsDefaults) {
    const TMInfo info;
    EXPECT_EQ(info.FTextFont.colour, QColor(Qt::white));
    EXPECT_EQ(info.FTextFont.name, "tahoma");
    EXPECT_EQ(info.FTextFont.size, 9);
    EXPECT_EQ(info.FAlpha, 100);
    EXPECT_EQ(info.FBottom, 8);
    EXPECT_EQ(info.FPlayNum, 3);
    EXPECT_EQ(info.FSpeed, 2);
    EXPECT_EQ(info.FInterval, 10);
    // 0x333333 is the 3355443 of the member's initial value.
    EXPECT_EQ(info.FBkColor, 0x333333);
    EXPECT_EQ(info.FBkAlpha, 100);
    EXPECT_FALSE(info.FBkground);
    EXPECT_TRUE(info.Textbmp().isEmpty());
}

TEST(NotificationRenderer, CopiesTheNotificationRecord) {
    tnotification_msg msg;
    // The margins and the screen number all differ, so a swap between them is noticed.
    msg.p_windowid = 2;
    msg.p_left = 3;
    msg.p_right = 4;
    msg.p_bottom = 5;
    msg.p_text = "hello";
    msg.p_font_color = 0x0000FF;  // red, blue-green-red
    msg.p_font_name = "DejaVu Sans";
    msg.p_font_size = 20;
    msg.p_font_alpha = 60;
    msg.p_font_style_bold = true;
    msg.p_font_style_italic = true;
    msg.p_bk_pic_name = "bk.png";
    msg.p_bk_mode = 3;
    msg.p_bk_pic_style = 2;
    msg.p_bk_alpha = 40;
    msg.p_bk_color = 0x00FF00;
    msg.p_bk_transparent = false;
    msg.p_run_stunle = 2;
    msg.p_run_speed = 7;
    msg.p_run_inteval = 9;
    msg.p_font_charspace = 1;
    // Differs from the area height 12 set below; if the record's height were copied, the last
    // check would see 77.
    msg.p_height = 77;
    TMInfo info;
    info.setAreaHeight(12);
    info.setnotifi_msg(msg);
    EXPECT_EQ(info.FScreenNum, 2);
    EXPECT_EQ(info.FLeft, 3);
    EXPECT_EQ(info.FRight, 4);
    EXPECT_EQ(info.FBottom, 5);
    EXPECT_EQ(info.FInfoText, "hello");
    // The lowest byte holds red, so 0x0000FF becomes (255, 0, 0).
    EXPECT_EQ(info.FTextFont.colour, QColor(255, 0, 0));
    EXPECT_EQ(info.FTextFont.size, 20);
    EXPECT_TRUE(info.FTextFont.bold);
    EXPECT_TRUE(info.FTextFont.italic);
    EXPECT_FALSE(info.FTextFont.underline);
    EXPECT_EQ(info.FAlpha, 60);
    EXPECT_EQ(info.FBkPicName, "bk.png");
    EXPECT_EQ(info.FBkShowMode, 3);
    EXPECT_EQ(info.FBkPicShowMode, 2);
    EXPECT_EQ(info.FBkAlpha, 40);
    // Unlike the font colour, the background colour is kept as the raw number; converting it is
    // left to the composer.
    EXPECT_EQ(info.FBkColor, 0x00FF00);
    EXPECT_TRUE(info.FBkground);
    EXPECT_EQ(info.FStunt, 2);
    EXPECT_EQ(info.FSpeed, 7);
    EXPECT_EQ(info.FInterval, 9);
    EXPECT_EQ(info.FTextcharspace, 1);
    EXPECT_EQ(info.AreaHeight(), 12);  // the banner height is not copied
}

TEST(NotificationRenderer, OneLineStripIsAsLongAsTheText) {
    TMInfo joined = Renderer("First part\r\nsecond part of the message");
    joined.GetAllBitmap();
    const QImage strip = QImage::fromData(joined.Textbmp(), "BMP");
    ASSERT_FALSE(strip.isNull());
    QFont font(testing::DejaVuSans());
    font.setPointSize(12);
    const QFontMetrics metrics(font);
    // The line break disappears without a space, so the expected width is that of the joined
    // words. Two pixels are allowed for rounding.
    EXPECT_NEAR(strip.width(), metrics.horizontalAdvance("First partsecond part of the message"), 2);
    EXPECT_GT(strip.width(), 200);  // not rounded to, nor cut at, the banner width
    // Relies on this text's length not being a multiple of 100 in this font; another text or size
    // may need another check.
    EXPECT_NE(strip.width() % 100, 0);
    EXPECT_EQ(strip.height(), joined.AreaHeight());
    EXPECT_NEAR(joined.AreaHeight(), metrics.height(), 2);
    // The ink must fill nearly the whole strip, which rules out an empty tail from the rounded
    // layout width. The margin of 10 leaves room for the space beside the first and last letters.
    EXPECT_GT(Ink(strip).width(), strip.width() - 10);

    TMInfo single = Renderer("First partsecond part of the message");
    single.GetAllBitmap();
    // Text written without the line break must give the very same bytes.
    EXPECT_EQ(single.Textbmp(), joined.Textbmp());
}

TEST(NotificationRenderer, PagedStripHasOnePageWidthPerPage) {
    TMInfo info = Renderer("one two three four five six seven eight", 2);
    QFont font(testing::DejaVuSans());
    font.setPointSize(12);
    const int lineHeight = QFontMetrics(font).height();
    // With the area exactly one line high, a second line no longer fits, so each wrapped line
    // starts a page.
    info.setAreaHeight(lineHeight);  // one line a page
    info.GetAllBitmap();
    const QImage strip = QImage::fromData(info.Textbmp(), "BMP");
    ASSERT_FALSE(strip.isNull());
    // At 100 pixels a page this asks for at least three pages.
    EXPECT_GE(strip.width(), 300);
    EXPECT_EQ(strip.width() % 100, 0);
    EXPECT_EQ(strip.height(), info.AreaHeight());
    // Looks at each page separately, because ink in the strip as a whole would not reveal a blank
    // page.
    for (int page = 0; page < strip.width() / 100; ++page)
        EXPECT_FALSE(Ink(strip.copy(page * 100, 0, 100, strip.height())).isEmpty()) << page;
}

TEST(NotificationRenderer, FirstAreaWidthOfTheLine) {
    TMInfo info = Renderer("A message much longer than the banner is wide");
    info.GetBitmap();
    const QImage& shown = info.ShowedBitmap();
    EXPECT_EQ(shown.width(), 100);
    // The picture keeps the area height of 40 even though AreaHeight has become the line height.
    EXPECT_EQ(shown.height(), 40);
    const QRect ink = Ink(shown);
    EXPECT_GT(ink.right(), 95);                     // cut at the area width
    // Ink is seldom symmetrical about the line's middle, since letters reach above and below the
    // baseline by different amounts; hence the 4 pixels.
    EXPECT_LE(std::abs(ink.center().y() - 20), 4);  // centred on the area height
}

TEST(NotificationRenderer, BlankTextGivesBlackBitmap) {
    TMInfo info = Renderer("   ");
    info.GetBitmap();
    EXPECT_EQ(info.ShowedBitmap().size(), QSize(100, 40));
    EXPECT_TRUE(Ink(info.ShowedBitmap()).isEmpty());
    // Blank text returns before anything is measured, so the area height is not replaced by a line
    // height.
    EXPECT_EQ(info.AreaHeight(), 40);
}

TEST(NotificationRenderer, ColourBackgroundWhateverTheShowMode) {
    for (const int32_t mode : {0, 2, 3}) {
        TMInfo info = Renderer("Hi");
        info.FBkground = true;
        info.FBkShowMode = mode;
        info.FBkColor = 0x0000FF;  // red
        info.FBkAlpha = 40;
        info.getpngbitmap();
        const QImage png = QImage::fromData(info.Textpng(), "PNG").convertToFormat(QImage::Format_ARGB32);
        // GetBitmap has already set AreaHeight to the line height, and the PNG takes that height,
        // not the 40 set at the start.
        ASSERT_EQ(png.size(), QSize(100, info.AreaHeight())) << mode;
        // "Hi" ends far left of x = 99, so this pixel shows the background alone.
        const QRgb corner = png.pixel(99, 0);
        EXPECT_EQ(qRed(corner), 255) << mode;
        EXPECT_EQ(qAlpha(corner), 102) << mode;  // 40 % of 255
    }
    TMInfo clear = Renderer("Hi");
    clear.getpngbitmap();
    const QImage png = QImage::fromData(clear.Textpng(), "PNG").convertToFormat(QImage::Format_ARGB32);
    // With no background shown, the black around the text must come out fully transparent.
    EXPECT_EQ(qAlpha(png.pixel(99, 0)), 0);
}

TEST(NotificationRenderer, RejectsAreaWithoutWidth) {
    TMInfo info = Renderer("text");
    info.setAreaWidth(0);
    EXPECT_THROW(info.GetAllBitmap(), std::invalid_argument);
}

}  // namespace
}  // namespace kav::foundation
