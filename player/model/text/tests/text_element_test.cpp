/*
 * Checks TMText through its public calls: the JSON it writes and reads, when it runs the pack
 * builder, the pixels of its preview and play windows, and the movement of its side files. Tests
 * that touch files create a TempProgramFolder first, because the element works out its cache path
 * itself and that path must land inside the folder. A CountingBuilder given to the constructor
 * wraps the real pack writer, so its counter tells whether getpngbitmap built a pack. Where a
 * preview should hold text, its visible pixels are counted too, so that an empty picture cannot
 * pass.
 */
#include "player/model/text/text_element.h"

#include <gtest/gtest.h>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/core/app_context.h"
#include "player/model/core/picture_fit.h"
#include "player/model/text/tests/text_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;
using kav::testing::WriteFileText;
using testing::CountingBuilder;
using testing::DecodedPng;
using testing::WriteTextDocument;

// Fixed ids replace the fresh one each new element gets, so that the JSON text and the side file
// names can be written out in advance.
const char* kElementId = "{11111111-2222-3333-4444-555555555555}";
const char* kAreaId = "{AAAAAAAA-2222-3333-4444-555555555555}";
const char* kProjectId = "{BBBBBBBB-2222-3333-4444-555555555555}";

TEST(TextElement, NewElementSavesItsDefaultsInKeyOrder) {
    TMText element;
    element.SetUniqulid(kElementId);
    element.SetParentuniqulid(kAreaId);
    std::string json;
    element.SaveElement(json);
    // The whole text is compared, so a changed key order or number form fails just as a changed
    // value does. Speed 2, position 1 and interval 10 are the values TMText itself starts with.
    EXPECT_EQ(json,
              "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\","
              "\"Element_Parent_Uniqulid\":\"{AAAAAAAA-2222-3333-4444-555555555555}\","
              "\"Element_Name\":\"none\",\"Element_RealName\":\"\",\"Element_BBkground\":0,"
              "\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,\"Element_BkPicName\":\"\","
              "\"Element_BkShowMode\":0,\"Element_BkPicShowMode\":0,\"Element_BklomaraA\":1,"
              "\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,\"Element_BkGradientA\":255,"
              "\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,\"Element_BkGradientD\":65280,"
              "\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
              "\"Element_BkGradientG\":16711935,\"Element_Stunt\":0,\"Element_Direction\":-1,"
              "\"Element_Speed\":2,\"Element_Position\":1,\"Element_Interval\":10}");
    EXPECT_EQ(element.EType(), "text");
}

TEST(TextElement, CompareFormEmptiesOnlyTheTwoIds) {
    TMText element;
    element.SetParentuniqulid(kAreaId);
    element.SetFileName("Welcome");
    std::string full, compare;
    element.SaveElement(full);
    element.SaveElement_compare(compare);
    const Json a = Json::parse(full), b = Json::parse(compare);
    EXPECT_EQ(b["Element_uniquid"], "");
    EXPECT_EQ(b["Element_Parent_Uniqulid"], "");
    EXPECT_EQ(b["Element_Name"], "Welcome");
    // Emptying the two ids in the full form must give exactly the compare form, which proves that
    // no other key differs between them.
    Json c = a;
    c["Element_uniquid"] = "";
    c["Element_Parent_Uniqulid"] = "";
    EXPECT_EQ(c.dump(), b.dump());
}

TEST(TextElement, SavedObjectReadsBackUnchanged) {
    // The values set here differ from those of a new element, so a setting that is not read back
    // shows up in the second text. The name mixes non-ASCII text, quotation marks and a backslash
    // to test escaping in both directions.
    TMText a;
    a.SetUniqulid(kElementId);
    a.SetFileName("通知 \"1\"\\");
    a.SetRealFileName("/home/u/temp/x.orvf");
    a.Background().FBkground = true;
    a.Background().FBkColor = 0x00FF00;
    a.Background().FBkAlpha = 40;
    a.Background().FBKgradientE = 7;
    a.SetStunt(12);
    a.SetDirection(3);
    a.SetSpeed(0);
    a.SetPosition(2);
    a.SetInterval(33);
    std::string text;
    a.SaveElement(text);
    TMText b;
    b.ReadElement(Json::parse(text));
    // Saving the copy and comparing texts covers every saved key at once, including the id, which
    // b would otherwise have of its own.
    std::string again;
    b.SaveElement(again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(b.FileName(), "通知 \"1\"\\");
    EXPECT_EQ(b.Position(), 2);
    EXPECT_TRUE(b.Background().FBkground);
}

// Reading overwrites what the constructor set: speed goes from 2 to 0 and interval from 10 to 0
// when their keys are absent. Position is the exception and reads as 1.
TEST(TextElement, MissingKeysReadAsEmptyExceptPosition) {
    TMText element;
    element.ReadElement(Json::parse("{}"));
    EXPECT_EQ(element.Position(), 1);
    EXPECT_EQ(element.Background().FBkAlpha, 0);
    EXPECT_EQ(element.Background().FBkColor, 0);
    EXPECT_EQ(element.Speed(), 0);
    EXPECT_EQ(element.Interval(), 0);
    EXPECT_EQ(element.FileName(), "");
}

TEST(TextElement, BackgroundFlagAcceptsNumbersAndTruth) {
    const std::pair<const char*, bool> cases[] = {
        {"-1", true}, {"1", true}, {"true", true}, {"0", false}, {"false", false}};
    for (const auto& [value, expected] : cases) {
        TMText element;
        element.ReadElement(Json::parse(std::string("{\"Element_BBkground\":") + value + "}"));
        EXPECT_EQ(element.Background().FBkground, expected) << value;
        std::string json;
        element.SaveElement(json);
        // Whatever form was read, true is written back as -1 and false as 0, so 1 and true do not
        // survive a round trip literally.
        EXPECT_NE(json.find(expected ? "\"Element_BBkground\":-1" : "\"Element_BBkground\":0"),
                  std::string::npos)
            << value;
    }
}

// One change made to an element whose pack is already built, and whether the next getpngbitmap
// must run the builder again.
struct GeometryChange {
    const char* name;
    void (*apply)(TMText&);
    bool rebuilds;
};

TEST(TextElement, PackIsRebuiltOnlyWhenGeometryChanges) {
    // Turning from 0 to 1 keeps the page size, so only the rotation stored in the pack can reveal
    // it. Alignment and effect are passed to the builder but are not part of the fit check, hence
    // no rebuild. The last case calls the base class's setter by name, which goes past the
    // override and leaves the rotation used for the pack untouched.
    const GeometryChange cases[] = {
        {"nothing", [](TMText&) {}, false},
        {"border 0 to 2", [](TMText& e) { e.SetBorderWith(2); }, true},
        {"rotation 0 to 2", [](TMText& e) { e.SetRotate(2); }, true},
        {"rotation 0 to 1", [](TMText& e) { e.SetRotate(1); }, true},
        {"width", [](TMText& e) { e.SetWidth(150); }, true},
        {"height", [](TMText& e) { e.SetHeight(40); }, true},
        {"alignment", [](TMText& e) { e.SetPosition(0); }, false},
        {"effect", [](TMText& e) { e.SetStunt(5); }, false},
        {"base rotation only", [](TMText& e) { e.TElement::SetRotate(2); }, false},
    };
    for (const GeometryChange& c : cases) {
        TempProgramFolder home;
        const auto doc = home / "temp" / "doc.orvf";
        WriteTextDocument(doc);
        CountingBuilder counter;
        TMText element(counter.builder());
        element.SetWidth(120);
        element.SetHeight(48);
        element.SetRealFileName(doc.string());
        element.getpngbitmap();
        // The second call finds a fitting pack, so the count must still be 1 before the change is
        // applied.
        element.getpngbitmap();
        ASSERT_EQ(*counter.writes, 1) << c.name;
        // The page count comes from the first call, since a reused pack reports none and the
        // element keeps the old value.
        EXPECT_GE(element.DocCount(), 1) << c.name;
        c.apply(element);
        element.getpngbitmap();
        EXPECT_EQ(*counter.writes, c.rebuilds ? 2 : 1) << c.name;
    }
}

TEST(TextElement, UnreadablePackIsBuiltAgain) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "doc.orvf";
    WriteTextDocument(doc);
    CountingBuilder counter;
    TMText element(counter.builder());
    element.SetRealFileName(doc.string());
    // The file exists before the first drawing but holds no pack, so its mere presence must not be
    // enough to skip the builder.
    WriteFileText(element.PackPath(), "not a pack at all");
    element.getpngbitmap();
    EXPECT_EQ(*counter.writes, 1);
    // The head must be readable afterwards, which shows that the builder replaced the bad file.
    kav::foundation::TinerFile_head head;
    EXPECT_TRUE(kav::foundation::ReadPagePackInfo(element.PackPath(), head));
}

TEST(TextElement, QuarterTurnPackRecordsSidewaysPagesAndTurnsThePreview) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "doc.orvf";
    WriteTextDocument(doc, 2);
    CountingBuilder counter;
    TMText element(counter.builder());
    element.SetWidth(160);
    element.SetHeight(64);
    element.SetBorderWith(2);
    element.SetRotate(2);
    element.SetRealFileName(doc.string());
    element.getpngbitmap();
    auto reader = kav::foundation::PagePackReader::Open(element.PackPath());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->head().Width, 64 - 4);
    EXPECT_EQ(reader->head().Height, 160 - 4);
    element.getpngbitmap();
    EXPECT_EQ(*counter.writes, 1) << "a sideways pack fits the element";

    // Repeats the turn by hand on the stored page. The result is 156 x 60, exactly the area inside
    // a border of 2 in a 160 x 64 element, so the page is drawn without scaling and pixel (x, y)
    // must appear at (x + 2, y + 2).
    QImage page;
    ASSERT_TRUE(kav::foundation::ReadPackPagePng(element.PackPath(), 1, page));
    const QImage turned = RotateByCode(page.convertToFormat(QImage::Format_ARGB32), 2);
    const QImage png = DecodedPng(element.Pngstream());
    ASSERT_EQ(png.size(), QSize(160, 64));
    ASSERT_EQ(turned.size(), QSize(156, 60));
    int opaque = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 156; ++x) {
            // Alpha alone is compared: drawing onto a transparent canvas keeps it exactly, while
            // premultiplied storage can round the colours of half-transparent pixels.
            ASSERT_EQ(qAlpha(png.pixel(x + 2, y + 2)), qAlpha(turned.pixel(x, y))) << x << "," << y;
            if (qAlpha(turned.pixel(x, y)) == 255) ++opaque;
        }
    // Without this, two fully transparent pictures would match and the loop would prove nothing.
    EXPECT_GT(opaque, 0) << "the page holds text";
}

TEST(TextElement, PreviewIsTransparentInTheBorderBand) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "doc.orvf";
    // Six lines of large type give the page plenty of text that could spill into the border.
    WriteTextDocument(doc, 6, 30);
    for (int b : {1, 3}) {
        TMText element;
        element.SetWidth(90);
        element.SetHeight(60);
        element.SetBorderWith(b);
        element.SetPosition(0);
        element.SetRealFileName(doc.string());
        element.deleteElementres("");
        element.getpngbitmap();
        const QImage png = DecodedPng(element.Pngstream());
        ASSERT_EQ(png.size(), QSize(90, 60));
        int inside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 90; ++x) {
                // With border 3 the band is columns 0 to 2 and 87 to 89, and rows 0 to 2 and 57 to
                // 59.
                const bool band = x < b || y < b || x >= 90 - b || y >= 60 - b;
                if (band)
                    ASSERT_EQ(qAlpha(png.pixel(x, y)), 0) << b << ": " << x << "," << y;
                else if (qAlpha(png.pixel(x, y)) != 0)
                    ++inside;
            }
        EXPECT_GT(inside, 0) << b;
    }
}

TEST(TextElement, NoPageEverGivesATransparentPreviewOfTheAreaSize) {
    TempProgramFolder home;
    TMText element;
    element.SetWidth(4);
    element.SetHeight(4);
    element.SetBorderWith(2);  // no inner size: no pack can be built
    // The inner side is 4 - 2 * 2 = 0, so building fails, there is no pack to read and the page
    // stays null. The picture is still encoded at 4 x 4 instead of being left empty.
    element.getpngbitmap();
    const QImage png = DecodedPng(element.Pngstream());
    ASSERT_EQ(png.size(), QSize(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(qAlpha(png.pixel(x, y)), 0);
    EXPECT_FALSE(std::filesystem::exists(element.PackPath()));
}

TEST(TextElement, PlayWindowsMoveDownAndFlagTheEnd) {
    TMText element;
    element.SetWidth(60);
    element.SetHeight(100);
    element.SetTextBitmap(testing::RowCodedBitmap(60, 250));
    struct Step {
        int firstRow;
        int blackFrom;  // rows at and after this one are black
        bool end;
    };
    // Windows of 100 rows over a bitmap of 250 start at rows 0, 100 and 200. The third has only 50
    // rows left, so it is black from its row 50 on. The end flag is expected from the second
    // window onward.
    const Step steps[] = {{0, 100, false}, {100, 100, true}, {200, 50, true}};
    for (const Step& s : steps) {
        const QImage window = element.GetBitmap(true);
        ASSERT_EQ(window.size(), QSize(60, 100));
        for (int y = 0; y < 100; ++y) {
            // The red channel carries the source row, so it shows where the window was cut; green
            // is the probed column 7 and blue the fixed 9 of RowCodedBitmap.
            const QRgb expected = y >= s.blackFrom ? qRgb(0, 0, 0) : qRgb((s.firstRow + y) % 256, 7, 9);
            EXPECT_EQ(window.pixel(7, y), expected) << s.firstRow << " row " << y;
        }
        EXPECT_EQ(element.PicEnd(), s.end) << s.firstRow;
    }
    // Three play calls have moved the play position by now, yet the editor's window must start at
    // row 0.
    const QImage editWindow = element.GetBitmap(false);
    EXPECT_EQ(editWindow.pixel(7, 0), qRgb(0, 7, 9)) << "the editor always sees the top";
}

TEST(TextElement, FirstPageBitmapHasTheInnerSizeAndTheText) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "doc.orvf";
    WriteTextDocument(doc, 1, 14);
    TMText element;
    element.SetWidth(200);
    element.SetHeight(50);
    element.SetBorderWith(1);
    element.SetRealFileName(doc.string());
    element.showselectindexbmp(0);
    ASSERT_EQ(element.TextBitmap().size(), QSize(198, 48));
    bool ink = false;
    // White text on a black page makes any pixel that is not black proof of ink; both loops stop
    // at the first one.
    for (int y = 0; y < 48 && !ink; ++y)
        for (int x = 0; x < 198 && !ink; ++x)
            ink = (element.TextBitmap().pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(ink);

    // A missing document must replace the earlier bitmap with a black page of the same inner size,
    // 198 x 48, so that old text does not linger.
    element.SetRealFileName((home / "temp" / "missing.orvf").string());
    element.showselectindexbmp(0);
    ASSERT_EQ(element.TextBitmap().size(), QSize(198, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(element.TextBitmap().pixel(x, y) & 0xFFFFFF, 0u);
}

// The steps build on each other: each one starts from the cache and project files the one before
// it left behind, so their order matters.
TEST(TextElement, SideFilesFollowTheProjectRules) {
    TempProgramFolder home;
    TMText element;
    element.SetUniqulid(kElementId);
    const auto cache = home / "caches" / (std::string(kElementId) + ".txfpic");
    const auto saved = home / "Project" / kProjectId / (std::string(kElementId) + ".txfpic");

    element.ReadElementres(kProjectId);  // nothing anywhere
    EXPECT_FALSE(std::filesystem::exists(cache));

    // Only the cache copy exists here, so there is nothing to restore from and it must stay
    // untouched.
    WriteFileText(cache, "pack A");
    element.ReadElementres(kProjectId);  // no saved copy
    EXPECT_EQ(ReadFileText(cache), "pack A");

    element.SaveElementres(kProjectId);
    EXPECT_EQ(ReadFileText(saved), "pack A");

    // Both copies exist now and differ; the project's copy wins over the cache.
    WriteFileText(cache, "pack B");
    element.ReadElementres(kProjectId);
    EXPECT_EQ(ReadFileText(cache), "pack A") << "a differing cache copy is replaced";

    std::filesystem::remove(cache);
    element.ReadElementres(kProjectId);
    EXPECT_FALSE(std::filesystem::exists(cache)) << "no cache copy, nothing copied";

    // A deletion that names a project must leave the cache copy alone; only the call with an empty
    // id removes it.
    WriteFileText(cache, "pack C");
    element.deleteElementres(kProjectId);
    EXPECT_TRUE(std::filesystem::exists(cache));
    element.deleteElementres("");
    EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST(TextElement, FactoryMakesTheKind) {
    ElementFactory factory;
    // The factory knows the type string only after this call, so it has to come before Create.
    RegisterTextKind(factory);
    auto element = factory.Create("text");
    ASSERT_NE(element, nullptr);
    EXPECT_NE(dynamic_cast<TMText*>(element.get()), nullptr);
}

}  // namespace
}  // namespace kav::model
