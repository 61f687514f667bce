/*
 * Checks the single-line element from outside: its exact JSON, when its page pack is rewritten,
 * the preview picture, the play windows and the rotation. The pack tests pass in a CountingBuilder
 * and compare its write count before and after a change. Picture tests use sources whose pixels
 * can be told apart, so that a shift or a wrong turn shows up. Tests that need files write them
 * below a TempProgramFolder of their own, which must outlive the element's work on them.
 */
#include "player/model/singleline/single_line_element.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/model/core/picture_fit.h"
#include "player/model/text/tests/text_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::TempProgramFolder;
using kav::testing::WriteFileText;
using testing::CountingBuilder;
using testing::DecodedPng;
using testing::WriteTextDocument;

// Fixed, because a new element gets a fresh id from NewUniqueId, and the exact text could then not
// be written down.
const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// An empty result means that the file style cannot be saved.
std::string Saved(TMSingleLine& element) {
    std::string json;
    element.SaveElement(json);
    return json;
}

// Compares the whole text, so the order of the fields and the way numbers are written are held
// too: a true flag is stored as -1 and a false one as 0.
TEST(SingleLine, NewRichTextElementSavesItsDefaults) {
    TMSingleLine element;
    element.SetUniqulid(kElementId);
    element.SetFileStyle(1);
    // The file kind has no field in the expected text, so setting it must not change what is
    // saved.
    element.SetFileKind(".orvs");
    EXPECT_EQ(
        Saved(element),
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Style\":1,\"Element_Name\":\"\",\"Element_RealName\":\"\",\"Element_Vertical\":0,"
        "\"Element_BBkground\":0,\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,"
        "\"Element_BkPicName\":\"\",\"Element_BkShowMode\":0,\"Element_BkPicShowMode\":0,"
        "\"Element_BklomaraA\":1,\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,"
        "\"Element_BkGradientA\":255,\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,"
        "\"Element_BkGradientD\":65280,\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
        "\"Element_BkGradientG\":16711935,\"Element_Direction\":0,\"Element_Speed\":2,"
        "\"Element_Interval\":10,\"Element_Position\":1,\"Element_AllConnet\":-1}");
    EXPECT_EQ(element.EType(), "singletext");
}

TEST(SingleLine, PlainTextElementSavesItsFontAndNoInterval) {
    TMSingleLine element;
    element.SetUniqulid(kElementId);
    element.SetFileName("/data/news.txt");
    const std::string json = Saved(element);
    EXPECT_NE(json.find("\"Element_Style\":0,\"Element_Name\":\"/data/news.txt\""), std::string::npos);
    EXPECT_NE(json.find("\"Element_Direction\":0,\"Element_Speed\":2,\"Element_Position\":1,"
                        "\"Element_AllConnet\":-1,\"Element_Font_Color\":16777215,"
                        "\"Element_Font_Name\":\"\\u5B8B\\u4F53\",\"Element_Font_Size\":9,"
                        "\"Element_Font_Bold\":0,\"Element_Font_Italic\":0,\"Element_Font_Underline\":0}"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("Element_Interval"), std::string::npos);
    TMSingleLine back;
    back.ReadElement(Json::parse(json));
    // The constructor sets 10, but reading a text without the field replaces that with 0.
    EXPECT_EQ(back.Interval(), 0);
}

TEST(SingleLine, UnknownFileStyleSavesNothing) {
    TMSingleLine element;
    element.SetFileStyle(2);
    EXPECT_EQ(Saved(element), "");
    // Starts non-empty to show that the call clears the string and does not just leave it alone.
    std::string compare = "x";
    element.SaveElement_compare(compare);
    EXPECT_EQ(compare, "");
}

TEST(SingleLine, FontSurvivesOnlyForPlainText) {
    for (int style : {0, 1}) {
        TMSingleLine a;
        a.SetFileStyle(style);
        // The quotation marks in the name check that the text is escaped when written and restored
        // when read.
        a.TextFont() = {"Arial \"Narrow\"", 17, 0x0000FF, true, false, true, false};
        a.SetVertical(true);
        a.SetAllConnet(false);
        a.SetDirection(1);
        a.SetSpeed(3);
        a.SetPosition(0);
        a.SetFileName("名字");
        a.SetRealFileName("/x/y.orvs");
        const std::string text = Saved(a);
        TMSingleLine b;
        b.ReadElement(Json::parse(text));
        // Saving again after reading also covers fields without a check of their own, such as
        // direction and speed. The speed of 3 is the highest that survives reading.
        EXPECT_EQ(Saved(b), text) << style;
        EXPECT_EQ(b.FileStyle(), style);
        EXPECT_EQ(b.FileName(), "名字");
        EXPECT_TRUE(b.Vertical());
        EXPECT_FALSE(b.AllConnet());
        EXPECT_EQ(b.Position(), 0);
        if (style == 0)
            EXPECT_EQ(b.TextFont(), a.TextFont());
        else
            EXPECT_EQ(b.TextFont(), SingleLineFont()) << "the rich-text kind keeps the default font";
    }
}

TEST(SingleLine, SpeedAboveThreeIsCapped) {
    // Pairs of stored and read speed. Only the upper end is limited, so -1 comes back unchanged.
    const std::pair<int, int> cases[] = {{7, 3}, {3, 3}, {0, 0}, {-1, -1}};
    for (const auto& [stored, read] : cases) {
        TMSingleLine element;
        element.ReadElement(
            Json::parse("{\"Element_Style\":1,\"Element_Speed\":" + std::to_string(stored) + "}"));
        EXPECT_EQ(element.Speed(), read) << stored;
        // A missing position falls back to 1, not 0, and the file kind is not read from JSON at
        // all.
        EXPECT_EQ(element.Position(), 1);
        EXPECT_TRUE(element.FileKind().empty());
    }
}

TEST(SingleLine, FactoryMakesTheKindForBothAreaTypes) {
    ElementFactory factory;
    RegisterSingleLineKind(factory);
    for (const char* type : {"singletext", "singletextvti"}) {
        auto element = factory.Create(type);
        // The cast of a null pointer is null as well, so this also catches a factory that made
        // nothing.
        ASSERT_NE(dynamic_cast<TMSingleLine*>(element.get()), nullptr) << type;
        // The constructor sets the type, so an element made for the vertical area also reports
        // "singletext".
        EXPECT_EQ(element->EType(), "singletext");
    }
}

// Makes `element` a 120 x 32 rich-text line over a one-page document in `home`'s "temp" folder.
void OverOnePageDocument(TMSingleLine& element, const TempProgramFolder& home) {
    // Border, rotation, position and direction keep their defaults, so a test that changes one of
    // them afterwards knows it is the only difference.
    const auto doc = home / "temp" / "line.orvs";
    WriteTextDocument(doc, 1, 20);
    element.SetFileStyle(1);
    element.SetWidth(120);
    element.SetHeight(32);
    element.SetRealFileName(doc.string());
}

TEST(SingleLine, PackIsRebuiltOnlyWhenGeometryChanges) {
    struct Case {
        const char* name;
        void (*apply)(TMSingleLine&);
        bool rebuilds;
    };
    // Direction is part of the request for the pack too, yet changing it must not cause a new
    // write.
    const Case cases[] = {
        {"nothing", [](TMSingleLine&) {}, false},
        {"border", [](TMSingleLine& e) { e.SetBorderWith(1); }, true},
        {"rotation", [](TMSingleLine& e) { e.SetRotate(3); }, true},
        {"width", [](TMSingleLine& e) { e.SetWidth(200); }, true},
        {"direction", [](TMSingleLine& e) { e.SetDirection(1); }, false},
    };
    for (const Case& c : cases) {
        TempProgramFolder home;
        CountingBuilder counter;
        TMSingleLine element(counter.builder());
        OverOnePageDocument(element, home);
        element.getpngbitmap();
        element.getpngbitmap();
        // Two calls but one write: the second finds a pack that still fits. Without this check, a
        // count of 2 further down could come from needless rebuilding.
        ASSERT_EQ(*counter.writes, 1) << c.name;
        EXPECT_GE(element.DocCount(), 1);
        c.apply(element);
        element.getpngbitmap();
        EXPECT_EQ(*counter.writes, c.rebuilds ? 2 : 1) << c.name;
    }
}

// The editor's rebuild after a settings change lays the pages out again in a horizontal area; the
// vertical area keeps its pack.
TEST(SingleLine, EditPagesAreLaidOutAgainInAHorizontalAreaOnly) {
    // The second number is the total of writes: the first build, plus one more where the pack is
    // deleted and laid out again. The element is the same in both cases, so only the area type
    // passed in makes the difference.
    const std::pair<std::string_view, int> cases[] = {{kSingleLineAreaType, 2}, {kVerticalLineAreaType, 1}};
    for (const auto& [type, writes] : cases) {
        TempProgramFolder home;
        CountingBuilder counter;
        TMSingleLine element(counter.builder());
        OverOnePageDocument(element, home);
        element.getpngbitmap();
        ASSERT_EQ(*counter.writes, 1) << type;
        element.RebuildEditPages(type);
        EXPECT_EQ(*counter.writes, writes) << type;
        EXPECT_TRUE(std::filesystem::is_regular_file(element.PackPath())) << type;
    }
}

TEST(SingleLine, VerticalPreviewIsTurnedAQuarterThenByRotation) {
    // Expected turn of the stored page for each rotation code of a vertical element.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}};
    // The expected picture is read at 40 x 160, so turn codes 2 and 3 must both stand the stored
    // 160 x 40 page upright.
    for (const auto& [rotation, totalTurn] : cases) {
        TempProgramFolder home;
        const auto doc = home / "temp" / "line.orvs";
        WriteTextDocument(doc, 1, 16);
        TMSingleLine element;
        element.SetFileStyle(1);
        element.SetVertical(true);
        element.SetRotate(rotation);
        element.SetWidth(40);
        element.SetHeight(160);
        element.SetRealFileName(doc.string());
        element.getpngbitmap();
        QImage page;
        // Reads the stored page straight from the pack, so the turn is checked against the page
        // before the element placed it.
        ASSERT_TRUE(kav::foundation::ReadPackPagePng(element.PackPath(), 1, page));
        ASSERT_EQ(page.size(), QSize(160, 40)) << "vertical pages are stored H wide and W high";
        const QImage expected = RotateByCode(page.convertToFormat(QImage::Format_ARGB32), totalTurn);
        const QImage png = DecodedPng(element.Pngstream());
        ASSERT_EQ(png.size(), QSize(40, 160));
        int opaque = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(qAlpha(png.pixel(x, y)), qAlpha(expected.pixel(x, y)))
                    << rotation << ": " << x << "," << y;
                opaque += qAlpha(expected.pixel(x, y)) == 255;
            }
        // Two fully transparent pictures would pass the comparison above, so at least one opaque
        // pixel is required.
        EXPECT_GT(opaque, 0);
    }
}

TEST(SingleLine, PlayWindowsMoveRightAndFlagTheEnd) {
    TMSingleLine element;
    element.SetWidth(100);
    element.SetHeight(20);
    element.SetTextBitmap(testing::RowCodedBitmap(250, 20));
    struct Step {
        int firstColumn;
        int blackFrom;
        bool end;
    };
    // A strip of 250 columns seen through a window of 100 starts at 0, 100 and 200. The end is
    // flagged at the second window already, although 50 columns remain; the third shows columns
    // 200 to 249 and is black from its column 50 on.
    const Step steps[] = {{0, 100, false}, {100, 100, true}, {200, 50, true}};
    for (const Step& s : steps) {
        const QImage window = element.GetBitmap(true);
        ASSERT_EQ(window.size(), QSize(100, 20));
        for (int x = 0; x < 100; ++x) {
            // Green holds the strip's column, so a window that starts even one column off fails.
            const QRgb expected = x >= s.blackFrom ? qRgb(0, 0, 0) : qRgb(5, (s.firstColumn + x) % 256, 9);
            EXPECT_EQ(window.pixel(x, 5), expected) << s.firstColumn << " column " << x;
        }
        EXPECT_EQ(element.PicEnd(), s.end) << s.firstColumn;
    }
}

TEST(SingleLine, PlainTextStripOnlyForAnExistingFile) {
    TempProgramFolder home;
    TMSingleLine element;
    element.SetWidth(80);
    element.SetHeight(24);
    element.SetFileName((home / "missing.txt").string());
    // At 3 x 3 the marker cannot be mistaken for a strip drawn at the element's height of 24.
    const QImage marker = testing::RowCodedBitmap(3, 3);
    element.SetTextBitmap(marker);
    element.getTextParam();
    EXPECT_EQ(element.TextBitmap(), marker) << "a missing file leaves the strip as it was";

    WriteFileText(home / "news.txt", "Breaking news\nSecond line");
    element.SetFileName((home / "news.txt").string());
    // Pure green has the same value in blue-green-red and red-green-blue order, so the check below
    // does not depend on the byte order.
    element.TextFont().color = 0x00FF00;
    element.getTextParam();
    ASSERT_EQ(element.TextBitmap().height(), 24);
    EXPECT_GT(element.TextBitmap().width(), 80);
    bool green = false;
    for (int y = 0; y < 24 && !green; ++y)
        for (int x = 0; x < element.TextBitmap().width() && !green; ++x)
            green =
                qGreen(element.TextBitmap().pixel(x, y)) > 128 && qRed(element.TextBitmap().pixel(x, y)) < 64;
    EXPECT_TRUE(green) << "drawn in the element's font colour";
}

TEST(SingleLine, RotatedBitmapSizesAndOutsideColour) {
    QImage source(40, 10, QImage::Format_RGB32);
    // Red holds the column and green the row, which gives 400 different colours, one for each
    // pixel.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixel(x, y, qRgb(x, y, 100));
    // At 0 degrees the copy must match pixel for pixel; a centre off by one would shift a row or
    // column and bring in the outside colour.
    const QImage same = TMSingleLine::CreateRotatedBitmap(source, 0xFF0000FF, 0);
    ASSERT_EQ(same.size(), QSize(40, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(same.pixel(x, y), source.pixel(x, y)) << x << "," << y;

    // The quarter turn runs counter-clockwise: the source's right edge becomes the top, so the
    // output's top left pixel is source pixel (39, 0).
    const QImage turned = TMSingleLine::CreateRotatedBitmap(source, 0xFF0000FF, 90);
    ASSERT_EQ(turned.size(), QSize(10, 40));
    // Every source pixel lands somewhere exactly once: the set of pixels is the same.
    std::set<QRgb> in, out;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            in.insert(source.pixel(x, y));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 10; ++x)
            out.insert(turned.pixel(x, y));
    // Both sets can hold at most 400 colours and the output has exactly 400 pixels, so equality
    // rules out lost and doubled pixels.
    EXPECT_EQ(in, out);

    const QImage diagonal = TMSingleLine::CreateRotatedBitmap(source, 0x800000FF, 45);
    ASSERT_GT(diagonal.width(), 30);
    // The low byte 0xFF of the colour is red and the top byte 0x80 is alpha, so swapped channels
    // would show here.
    EXPECT_EQ(diagonal.pixel(0, 0), qRgba(255, 0, 0, 0x80)) << "a corner lies outside the source";
}

}  // namespace
}  // namespace kav::model
