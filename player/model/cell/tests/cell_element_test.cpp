/*
 * Checks the cell element's saved JSON, the reuse of its page pack, its editor and play pictures
 * and its side files. Tests that touch files create a TempProgramFolder first, so that the "temp",
 * "caches" and "Project" paths lie inside it. WriteTableDocument supplies a real table to page,
 * and CountingBuilder counts pack writes, which tells a reused pack from a rebuilt one. The
 * picture tests set TextBitmap by hand and need no document.
 */
#include "player/model/cell/cell_element.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/text/tests/text_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;
using testing::CountingBuilder;

const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// The text is white because black counts as empty: the ink count in FirstPageBitmapOfTheTable
// looks for pixels that are not black.
void WriteTableDocument(const std::filesystem::path& file) {
    kav::foundation::RichDocument document;
    QTextCursor cursor(&document.document());
    QTextCharFormat white;
    white.setForeground(Qt::white);
    QTextTable* table = cursor.insertTable(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QString("R%1C%2").arg(r).arg(c), white);
    std::filesystem::create_directories(file.parent_path());
    document.SaveHtmlFile(file);
}

// Pins keys, order and defaults literally. The background colour 3355443 is 0x333333, a dark grey;
// speed 2, position 1 and interval 10 are this kind's starting values.
TEST(CellElement, NewElementSavesTheTextKeysWithItsOwnValues) {
    TMCell element;
    element.SetUniqulid(kElementId);
    std::string json;
    element.SaveElement(json);
    EXPECT_EQ(
        json,
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"none\",\"Element_RealName\":\"\",\"Element_BBkground\":0,"
        "\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,\"Element_BkPicName\":\"\","
        "\"Element_BkShowMode\":0,\"Element_BkPicShowMode\":0,\"Element_BklomaraA\":1,"
        "\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,\"Element_BkGradientA\":255,"
        "\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,\"Element_BkGradientD\":65280,"
        "\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
        "\"Element_BkGradientG\":16711935,\"Element_Stunt\":0,\"Element_Direction\":-1,"
        "\"Element_Speed\":2,\"Element_Position\":1,\"Element_Interval\":10}");
    EXPECT_EQ(element.EType(), "cell");
}

// The two speeds get different values, 0 here and 3 in the base class, so the saved text shows
// which of them was written.
TEST(CellElement, ReadsItsOwnSpeedAndPositionDefault) {
    TMCell a;
    a.SetSpeed(0);
    a.TElement::SetSpeed(3);
    a.SetPosition(2);
    a.SetRealFileName("/t/x.orvg");
    std::string text;
    a.SaveElement(text);
    EXPECT_NE(text.find("\"Element_Speed\":0"), std::string::npos) << "the kind's own speed is written";
    TMCell b;
    b.ReadElement(Json::parse(text));
    std::string again;
    b.SaveElement(again);
    EXPECT_EQ(again, text);
    // With the speed key alone, the position falls back to 1, but the interval becomes 0 and not
    // the 10 of a new element.
    TMCell c;
    c.ReadElement(Json::parse("{\"Element_Speed\":1}"));
    EXPECT_EQ(c.Position(), 1);
    EXPECT_EQ(c.Speed(), 1);
    EXPECT_EQ(c.Interval(), 0);
}

// The border takes 2 off each side length, 120 by 60 becoming 118 by 58, and the three-quarter
// turn swaps them to 58 by 118. If the fit check compared unturned sizes, the second call would
// write the pack again.
TEST(CellElement, ThreeQuarterTurnPackFitsAndIsNotRebuilt) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "table.orvg";
    WriteTableDocument(doc);
    CountingBuilder counter;
    TMCell element(counter.builder());
    element.SetWidth(120);
    element.SetHeight(60);
    element.SetBorderWith(1);
    element.SetRotate(3);
    element.SetRealFileName(doc.string());
    element.getpngbitmap_new();
    auto reader = kav::foundation::PagePackReader::Open(element.PackPath());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->head().Width, 58);
    EXPECT_EQ(reader->head().Height, 118);
    element.getpngbitmap_new();
    EXPECT_EQ(*counter.writes, 1);
    EXPECT_EQ(element.ShowedPic().size(), QSize(58, 118));
    // The inner page is now 56 by 116, so the stored 58 by 118 pack no longer fits and a second
    // write is due.
    element.SetBorderWith(2);
    element.getpngbitmap_new();
    EXPECT_EQ(*counter.writes, 2);
}

// The check for the document comes before everything else in getpngbitmap_new. Once the file is
// gone, even a new width changes neither the PNG nor the pack, and the count stays at the one
// write from before.
TEST(CellElement, MissingDocumentLeavesEverythingAsItWas) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "table.orvg";
    WriteTableDocument(doc);
    CountingBuilder counter;
    TMCell element(counter.builder());
    element.SetRealFileName(doc.string());
    element.getpngbitmap_new();
    // This has to be a copy. Pngstream returns a reference to the member, and a reference kept
    // here would follow a change and compare equal to itself.
    const QByteArray before = element.Pngstream();
    const std::string pack = ReadFileText(element.PackPath());
    ASSERT_FALSE(before.isEmpty());
    std::filesystem::remove(doc);
    element.SetWidth(200);  // would make the pack stale
    element.getpngbitmap_new();
    EXPECT_EQ(element.Pngstream(), before);
    EXPECT_EQ(ReadFileText(element.PackPath()), pack);
    EXPECT_EQ(*counter.writes, 1);
}

TEST(CellElement, EditorBitmapShowsTheBackgroundColourThroughBlack) {
    TMCell element;
    element.SetWidth(100);
    element.SetHeight(50);
    element.SetBorderWith(2);
    // The colour is stored as blue, green, red. Green sits in the middle, so this value reads the
    // same in either order.
    element.Background().FBkColor = 0x00FF00;  // green
    // The page has the size of the inner area, 100 by 50 less a border of 2 on each side.
    QImage page(96, 46, QImage::Format_RGB32);
    page.fill(Qt::black);
    page.setPixel(10, 10, qRgb(255, 255, 255));
    element.SetTextBitmap(page);
    const QImage shown = element.GetBitmap(false);
    ASSERT_EQ(shown.size(), QSize(100, 50));
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    // The probes at (0,0), (1,49) and (99,25) lie in the border. The white pixel set at (10,10)
    // moves by the border to (12,12). The points (13,12) and (50,25) are black on the page and
    // have to show the background instead.
    const Probe probes[] = {{{0, 0}, qRgb(0, 255, 0)},   {{1, 49}, qRgb(0, 255, 0)},
                            {{99, 25}, qRgb(0, 255, 0)}, {{12, 12}, qRgb(255, 255, 255)},
                            {{13, 12}, qRgb(0, 255, 0)}, {{50, 25}, qRgb(0, 255, 0)}};
    for (const Probe& p : probes)
        EXPECT_EQ(shown.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();
}

// The red value of each row tells its number, so the first row of a window shows where it was cut.
// The 250 rows give tops 0, 100 and 200; the last window has 50 rows left but keeps its full size.
// PicEnd is already expected at top 100, one window before the last.
TEST(CellElement, PlayWindowsMoveDown) {
    TMCell element;
    element.SetWidth(30);
    element.SetHeight(100);
    element.SetTextBitmap(testing::RowCodedBitmap(30, 250));
    const std::pair<int, bool> steps[] = {{0, false}, {100, true}, {200, true}};
    for (const auto& [top, end] : steps) {
        const QImage window = element.GetBitmap(true);
        ASSERT_EQ(window.size(), QSize(30, 100));
        EXPECT_EQ(qRed(window.pixel(3, 0)), top % 256);
        EXPECT_EQ(element.PicEnd(), end) << top;
    }
    // A call after the last window still returns a picture, black at the probed pixel.
    EXPECT_EQ(element.GetBitmap(true).pixel(3, 0), qRgb(0, 0, 0));
}

TEST(CellElement, FirstPageBitmapOfTheTable) {
    TempProgramFolder home;
    const auto doc = home / "temp" / "table.orvg";
    WriteTableDocument(doc);
    TMCell element;
    element.SetWidth(200);
    element.SetHeight(80);
    element.SetRealFileName(doc.string());
    element.showselectindexbmp(0);
    ASSERT_EQ(element.TextBitmap().size(), QSize(200, 80));
    // The mask drops the alpha byte, which is set even in black pixels. The test asks only for
    // some ink, because the exact glyph pixels depend on the fonts installed.
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            ink += (element.TextBitmap().pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(ink, 0);
}

// The file holds plain text instead of a pack, which is enough because saving copies it unread. It
// goes from "caches" to the project's folder under the same name, and the delete call then removes
// the copy in "caches".
TEST(CellElement, SideFilesUseTheTableExtension) {
    TempProgramFolder home;
    TMCell element;
    element.SetUniqulid(kElementId);
    const auto cache = home / "caches" / (std::string(kElementId) + ".txcpic");
    std::filesystem::create_directories(cache.parent_path());
    kav::testing::WriteFileText(cache, "cells");
    const std::string project = "{BBBBBBBB-2222-3333-4444-555555555555}";
    element.SaveElementres(project);
    EXPECT_EQ(ReadFileText(home / "Project" / project / (std::string(kElementId) + ".txcpic")), "cells");
    element.deleteElementres("");
    EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
}  // namespace kav::model
