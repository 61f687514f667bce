/*
 * Checks the copy-area element from outside: its saved text, reading back, rendered PNG and
 * registration. The rendering tests use a fake desktop whose colours encode coordinates, so one
 * decoded pixel tells which source pixel landed there. They set size, source and fit mode first,
 * then call getpngbitmap, then decode Pngstream, because the stream holds the last render and does
 * not follow later field changes.
 */
#include "player/model/copy/copy_area_element.h"

#include <gtest/gtest.h>

#include <QImage>

#include "player/model/core/tests/image_test_helpers.h"

namespace kav::model {
namespace {

// A desktop whose pixel at (x, y) has red = x mod 256, green = y mod 256, blue = 7.
QImage FakeDesktop(const QRect& rect) {
    QImage image(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        // The mask wraps coordinates into a byte, negative ones too: x = -1 gives red 255 and x =
        // 300 gives 44.
        for (int x = 0; x < rect.width(); ++x)
            image.setPixel(x, y, qRgb((rect.x() + x) & 255, (rect.y() + y) & 255, 7));
    }
    return image;
}

QImage Rendered(const TMCopyarea& element) {
    const QImage image = testing::DecodedPng(element.Pngstream());
    EXPECT_FALSE(image.isNull());
    return image;
}

const char* kGuid = "{11111111-2222-3333-4444-555555555555}";

TEST(CopyArea, NewElementSavesItsDefaults) {
    TMCopyarea element(FakeDesktop);
    element.SetUniqulid(kGuid);
    std::string json;
    element.SaveElement(json);
    // The whole string is compared, so the order of the keys counts as much as their values. A
    // true flag is written as -1 and a false one as 0, as Element_CopyBK and Element_CopyCut show;
    // the area index has no key.
    EXPECT_EQ(
        json,
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"none\",\"Element_Style\":0,\"Element_CopyStyle\":0,\"Element_CopyAreaname\":\"\","
        "\"Element_CopyAreaid\":\"\",\"Element_CopySourceX\":0,\"Element_CopySourceY\":0,"
        "\"Element_CopySourceW\":256,\"Element_CopySourceH\":256,\"Element_CopyCut\":0,"
        "\"Element_CopyCutX\":0,\"Element_CopyCutY\":0,\"Element_CopyCutW\":256,\"Element_CopyCutH\":256,"
        "\"Element_CopyStretch\":0,\"Element_CopySpeed\":0,\"Element_CopyStaytime\":10,"
        "\"Element_CopyBK\":-1,\"Element_CopyBKColor\":0}");
}

TEST(CopyArea, ReadBackKeepsEveryFieldButTheAreaIndex) {
    TMCopyarea a(FakeDesktop);
    a.SetUniqulid(kGuid);
    a.SetParentuniqulid("{AAAAAAAA-2222-3333-4444-555555555555}");
    // The quotes here, the backslash in the area name below and the non-ASCII letters survive the
    // trip only if escaping works both ways.
    a.SetFileName("节目 \"1\"");
    a.FCopystyle = 1;
    a.FCopyareaname = "Area\\2";
    a.FCopyAreauniquid = "{BBBBBBBB-2222-3333-4444-555555555555}";
    a.FCopysource_x = -1920;
    a.FCopysource_y = 40;
    a.FCopysource_w = 640;
    a.FCopysource_h = 480;
    a.FCopyCut = true;
    a.FCopyCut_x = 5;
    a.FCopyCut_y = 6;
    a.FCopyCut_w = 7;
    a.FCopyCut_h = 8;
    a.FCopystretch = 3;
    a.FCopySpeed = 9;
    a.FCopyStaytime = 4;
    a.FCopybk = false;
    a.FCopybkcolor = 0x0000FF;
    a.FCopyAreaindex = 5;
    std::string text;
    a.SaveElement(text);

    TMCopyarea b(FakeDesktop);
    // The index differs from both the default -1 and the writer's 5, so a reader that reset or
    // copied it would be caught.
    b.FCopyAreaindex = 2;
    b.ReadElement(Json::parse(text));
    std::string again;
    b.SaveElement(again);
    // Equal texts cover the written keys at once, but would not show a field that the writer drops
    // on both sides, so a few fields are also checked directly.
    EXPECT_EQ(again, text);
    EXPECT_EQ(b.FileName(), "节目 \"1\"");
    EXPECT_EQ(b.FCopyAreaindex, 2) << "the reader leaves the area index alone";
    EXPECT_EQ(b.FCopysource_x, -1920);
    EXPECT_FALSE(b.FCopybk);
}

TEST(CopyArea, MissingKeysReadAsZeroFalseOrEmpty) {
    TMCopyarea element(FakeDesktop);
    // An empty object does not leave the defaults standing: width 256, stay time 10 and background
    // true become zero or false.
    element.ReadElement(Json::parse("{}"));
    EXPECT_EQ(element.FCopysource_w, 0);
    EXPECT_EQ(element.FCopyStaytime, 0);
    EXPECT_FALSE(element.FCopybk);
    EXPECT_EQ(element.FCopyareaname, "");
}

TEST(CopyArea, CompareTextIgnoresIdentity) {
    // The two elements also differ in their generated ids, so equal compare texts show that id,
    // parent and name do not count.
    TMCopyarea a(FakeDesktop), b(FakeDesktop);
    b.SetFileName("other");
    b.SetParentuniqulid(kGuid);
    std::string ta, tb, full;
    a.SaveElement_compare(ta);
    b.SaveElement_compare(tb);
    EXPECT_EQ(ta, tb);
    a.SaveElement(full);
    EXPECT_NE(ta, full);
    b.FCopySpeed = 3;
    b.SaveElement_compare(tb);
    EXPECT_NE(ta, tb);
}

TEST(CopyArea, NewElementShowsTheDesktopCornerStretched) {
    TMCopyarea element(FakeDesktop);
    element.SetWidth(128);
    element.SetHeight(128);
    element.getpngbitmap();
    // The grab keeps the source size; scaling to the element shows only in the PNG.
    EXPECT_EQ(element.capbmp().size(), QSize(256, 256));
    QImage png = Rendered(element);
    ASSERT_EQ(png.size(), QSize(128, 128));
    // 256 source pixels over 128: each target pixel shows about source 2x.
    for (int x : {0, 10, 64, 127}) {
        // For x = 10 the expected red is 20; the tolerance of 2 leaves room for blending while
        // scaling.
        QRgb p = png.pixel(x, x);
        EXPECT_NEAR(qRed(p), 2 * x, 2) << x;
        EXPECT_NEAR(qGreen(p), 2 * x, 2) << x;
        EXPECT_EQ(qAlpha(p), 255);
    }
}

TEST(CopyArea, CopiedAreaShowsNamesInWhiteOnBlack) {
    TMCopyarea element(FakeDesktop);
    element.SetWidth(200);
    element.SetHeight(100);
    element.SetContainerName("Area1");
    element.FCopystyle = 1;
    element.FCopyareaname = "Area2";
    element.getpngbitmap();
    QImage png = Rendered(element);
    auto whiteIn = [&](QRect r) {
        int white = 0;
        // QRect's bottom and right are the last pixels inside it, hence <= in both loops.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                white += qRed(png.pixel(x, y)) > 128 ? 1 : 0;
        return white;
    };
    EXPECT_GT(whiteIn(QRect(0, 0, 60, 20)), 0) << "the containing area's name at the top-left";
    EXPECT_GT(whiteIn(QRect(70, 40, 60, 20)), 0) << "the copied area's name centred";
    EXPECT_EQ(whiteIn(QRect(0, 70, 200, 30)), 0) << "black elsewhere";
    EXPECT_EQ(qAlpha(png.pixel(199, 99)), 255);
}

struct FitCase {
    int mode;
    int border;
    QSize element;
    QSize source;
    QPoint at;
    // expected source pixel shown at `at`, or (-1, -1) for the background
    QPoint sourcePixel;
};

class CopyAreaFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CopyAreaFit, PlacesTheCaptureByFitMode) {
    const FitCase& c = GetParam();
    TMCopyarea element(FakeDesktop);
    element.SetWidth(c.element.width());
    element.SetHeight(c.element.height());
    element.SetBorderWith(c.border);
    element.FCopysource_w = c.source.width();
    element.FCopysource_h = c.source.height();
    element.FCopystretch = c.mode;
    element.FCopybkcolor = 0x00FF00;  // green in blue-green-red order
    element.getpngbitmap();
    QImage png = Rendered(element);
    QRgb p = png.pixel(c.at);
    // A negative x marks a background case; otherwise the colour spells the source coordinates,
    // which stay below 256 in the table so that they do not wrap.
    if (c.sourcePixel.x() < 0) {
        EXPECT_EQ(p, qRgba(0, 255, 0, 255)) << "background at " << c.at.x() << "," << c.at.y();
    } else {
        EXPECT_EQ(p, qRgba(c.sourcePixel.x(), c.sourcePixel.y(), 7, 255))
            << "at " << c.at.x() << "," << c.at.y();
    }
}

// Tiling starts inside the border but runs on to the far edge: pixel 99 lies 18 past the copy at
// 81. For the aspect fit, 100 * 200 / 300 gives 67 rows and (200 - 67) / 2 gives y = 66, so rows
// 66 to 132 are covered, and 65 and 133 are the nearest background rows.
INSTANTIATE_TEST_SUITE_P(Table, CopyAreaFit,
                         ::testing::Values(
                             // own size at the corner, cut at the right edge
                             FitCase{2, 0, {200, 200}, {300, 100}, {0, 0}, {0, 0}},
                             FitCase{2, 0, {200, 200}, {300, 100}, {199, 99}, {199, 99}},
                             FitCase{2, 0, {200, 200}, {300, 100}, {199, 100}, {-1, -1}},
                             // tiled from the border: copies at 1, 41, 81
                             FitCase{3, 1, {100, 100}, {40, 40}, {0, 0}, {-1, -1}},
                             FitCase{3, 1, {100, 100}, {40, 40}, {1, 1}, {0, 0}},
                             FitCase{3, 1, {100, 100}, {40, 40}, {41, 81}, {0, 0}},
                             FitCase{3, 1, {100, 100}, {40, 40}, {99, 99}, {18, 18}},
                             // aspect: 300x100 on 200x200 is drawn 200x67 at y 66
                             FitCase{1, 0, {200, 200}, {300, 100}, {0, 65}, {-1, -1}},
                             FitCase{1, 0, {200, 200}, {300, 100}, {0, 133}, {-1, -1}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CopyArea, AspectFitDrawsWithinTheComputedRows) {
    TMCopyarea element(FakeDesktop);
    element.SetWidth(200);
    element.SetHeight(200);
    element.FCopysource_w = 300;
    element.FCopysource_h = 100;
    element.FCopystretch = 1;
    element.FCopybkcolor = 0x00FF00;
    element.getpngbitmap();
    QImage png = Rendered(element);
    // Rows 66 and 132 are the first and last drawn. Scaling may blend source pixels, so the test
    // asks only that the background is hidden, not for an exact colour.
    EXPECT_NE(png.pixel(100, 66), qRgba(0, 255, 0, 255));
    EXPECT_NE(png.pixel(100, 132), qRgba(0, 255, 0, 255));
}

TEST(CopyArea, WithoutBackgroundTheUncoveredPartIsTransparent) {
    TMCopyarea element(FakeDesktop);
    element.SetWidth(200);
    element.SetHeight(200);
    element.FCopysource_w = 100;
    element.FCopysource_h = 100;
    element.FCopystretch = 2;
    element.FCopybk = false;
    element.getpngbitmap();
    QImage png = Rendered(element);
    EXPECT_EQ(qAlpha(png.pixel(150, 150)), 0);
    EXPECT_EQ(qAlpha(png.pixel(50, 50)), 255);
}

TEST(CopyArea, RotationTurnsTheCapture) {
    TMCopyarea element(FakeDesktop);
    element.SetWidth(100);
    element.SetHeight(100);
    element.FCopysource_w = 100;
    element.FCopysource_h = 100;
    element.FCopystretch = 2;
    element.SetRotate(1);  // half a turn
    element.getpngbitmap();
    QImage png = Rendered(element);
    // Half a turn sends (x, y) to (99 - x, 99 - y); source and element have the same size, so no
    // scaling or cutting disturbs the check.
    EXPECT_EQ(png.pixel(0, 0), qRgba(99, 99, 7, 255));
    EXPECT_EQ(png.pixel(99, 99), qRgba(0, 0, 7, 255));
}

}  // namespace
}  // namespace kav::model

namespace kav::model {
namespace {

TEST(CopyArea, FactoryCreatesTheKindForItsAreaType) {
    ElementFactory factory;
    RegisterCopyAreaKind(factory);
    auto element = factory.Create("copy");
    // The cast also gives null for an empty result, so the assertion guards the call below. The
    // type string stays the base's "none": the area type is just the factory's key.
    ASSERT_NE(dynamic_cast<TMCopyarea*>(element.get()), nullptr);
    EXPECT_EQ(element->EType(), "none");
}

}  // namespace
}  // namespace kav::model
