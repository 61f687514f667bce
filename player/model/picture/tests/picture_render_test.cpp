/*
 * Renders pictures, text, RTF, GIF, Word and Excel sources and checks the results through pixels
 * of the preview and through the cached page pack. To tell reuse from a new rendering, tests
 * change the source behind an existing pack and see whether the old content survives. Colours
 * given to FBkColor hold red in the lowest byte, so 0xFF0000 is blue. Sample points for plain
 * background are taken away from the place where a message or picture is drawn.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

namespace fs = std::filesystem;
using kav::foundation::TinerFile_head;

const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// Decodes the element's PNG bytes and converts them to ARGB32, so that pixel values compare
// directly with qRgba, alpha included. A failed decode is recorded, and the caller goes on with a
// null image.
QImage Preview(const TMPicText& element) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(element.Pngstream(), "PNG"));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// QImage::save picks the format from the file extension, so the same call makes a PNG or a JPEG
// depending on the name.
fs::path WritePicture(const fs::path& file, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string())));
    return file;
}

// The fitting row repeats the head's values 98, 58, 1, 2 and 1. The rows that ask for a new
// rendering either have no head or differ from it in a single value, so each comparison is tested
// alone.
TEST(PackRenderRule, RendersAgainOnlyWhenTheHeadNoLongerFits) {
    const TinerFile_head head{1, 98, 58, 1, 2, 1, 0};
    const struct {
        const char* what;
        std::optional<TinerFile_head> head;
        int w, h, b, rotate;
        // Without a value the fit mode is left out of the comparison, as the last row shows.
        std::optional<int> effect;
        bool render;
    } cases[] = {
        {"missing pack", std::nullopt, 98, 58, 1, 2, 1, true},
        {"fits", head, 98, 58, 1, 2, 1, false},
        {"one pixel wider", head, 99, 58, 1, 2, 1, true},
        {"one pixel higher", head, 98, 59, 1, 2, 1, true},
        {"other border", head, 98, 58, 2, 2, 1, true},
        {"other rotation", head, 98, 58, 1, 3, 1, true},
        {"other fit mode", head, 98, 58, 1, 2, 0, true},
        {"fit mode not compared", head, 98, 58, 1, 2, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackNeedsRender(c.head, c.w, c.h, c.b, c.rotate, c.effect), c.render) << c.what;
}

// Gives each test an empty program folder, a folder for source files and an element with an area
// of 100 by 60.
class PictureRender : public ::testing::Test {
  protected:
    PictureRender() {
        element_.SetUniqulid(kElementId);
        element_.SetWidth(100);
        element_.SetHeight(60);
    }
    // Members are built in this order and destroyed in reverse, so the program folder exists for
    // the whole life of the element.
    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir media_;
    TMPicText element_;
};

TEST_F(PictureRender, PicturePackIsReusedUntilTheAreaOrFitChanges) {
    // 50 by 30 has the same proportions as the 100 by 60 area, so the picture fills it in either
    // fit mode and the centre pixel shows its colour.
    const fs::path source = WritePicture(media_ / "a.png", {50, 30}, Qt::red);
    element_.FFileStyle = 1;
    element_.FRealFileName = source.string();
    element_.getpngbitmap();
    ASSERT_TRUE(fs::exists(element_.CacheFile()));
    EXPECT_EQ(Preview(element_).pixel(50, 30), qRgba(255, 0, 0, 255));

    // The source changes but the pack still fits: the preview comes from the pack.
    WritePicture(source, {50, 30}, Qt::blue);
    // A new transition is not part of the pack check, so the red pack is still used although the
    // file is now blue.
    element_.SetStunt(7);
    element_.getpngbitmap();
    EXPECT_EQ(Preview(element_).pixel(50, 30), qRgba(255, 0, 0, 255));

    // A new fit mode renders it again.
    element_.FEffection = 1;
    element_.getpngbitmap();
    EXPECT_EQ(Preview(element_).pixel(50, 30), qRgba(0, 0, 255, 255));

    // So does an area one pixel wider.
    WritePicture(source, {50, 30}, Qt::green);
    element_.SetWidth(101);
    element_.getpngbitmap();
    EXPECT_EQ(Preview(element_).pixel(50, 30), qRgba(0, 255, 0, 255));
    TinerFile_head head;
    ASSERT_TRUE(kav::foundation::ReadPagePackInfo(element_.CacheFile(), head));
    // The new pack records the widened area and the changed fit mode, which the next check will
    // compare against.
    EXPECT_EQ(head.Width, 101);
    EXPECT_EQ(head.effect, 1);
}

// The file exists but cannot be decoded. The preview must show the background colour, and no pack
// may be left that a later call could take for a valid one.
TEST_F(PictureRender, FileThatIsNoPictureShowsError) {
    const fs::path source = media_ / "broken.png";
    kav::testing::WriteFileText(source, "not a picture");
    element_.FFileStyle = 1;
    element_.FRealFileName = source.string();
    element_.FBkColor = 0x00FF00;
    element_.getpngbitmap();
    const QImage image = Preview(element_);
    EXPECT_EQ(image.pixel(90, 50), qRgba(0, 255, 0, 255));
    EXPECT_FALSE(fs::exists(element_.CacheFile()));
}

TEST_F(PictureRender, MissingSourceShowsError) {
    element_.FFileStyle = 1;
    element_.FRealFileName = (media_ / "gone.jpg").string();
    element_.FBkColor = 0xFF0000;  // blue
    element_.getpngbitmap();
    const QImage image = Preview(element_);
    // A fatal check, because reading pixels outside a smaller or null image would give meaningless
    // values.
    ASSERT_EQ(image.size(), QSize(100, 60));
    EXPECT_EQ(image.pixel(90, 50), qRgba(0, 0, 255, 255));
    // Counts white pixels in the top left 60 by 20 corner instead of comparing glyphs, so the test
    // does not depend on the installed font. More than 10 is taken as proof that a message was
    // drawn.
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            white += image.pixel(x, y) == qRgba(255, 255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 10);
    EXPECT_FALSE(fs::exists(element_.CacheFile()));
}

// Fit mode 1 keeps proportions: 10 by 60 in an area of 100 by 60 covers about columns 45 to 54.
// Column 5 is therefore outside the picture and column 50 inside it.
TEST_F(PictureRender, PngKeepsATransparentBackgroundAndJpegGetsTheColour) {
    element_.FBkColor = 0x00FF00;  // green
    const fs::path png = WritePicture(media_ / "tall.png", {10, 60}, Qt::red);
    const fs::path jpeg = WritePicture(media_ / "tall.jpg", {10, 60}, Qt::red);
    element_.SetGDIPictureMode(png, 1, 100, 60);
    QImage image = Preview(element_);
    EXPECT_EQ(qAlpha(image.pixel(5, 30)), 0);
    EXPECT_EQ(image.pixel(50, 30), qRgba(255, 0, 0, 255));
    element_.SetGDIPictureMode(jpeg, 1, 100, 60);
    image = Preview(element_);
    EXPECT_EQ(image.pixel(5, 30), qRgba(0, 255, 0, 255));
    // JPEG is lossy, so the red is checked against a limit and not for an exact value.
    EXPECT_GT(qRed(image.pixel(50, 30)), 240);
}

// The left half of the frame is red and the right half blue, so a crop that starts at the wrong
// column brings red into view.
TEST_F(PictureRender, CropTakesAPartOfTheFrame) {
    QImage frame(40, 20, QImage::Format_RGB32);
    frame.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            frame.setPixel(x, y, qRgb(0, 0, 255));
    const fs::path file = media_ / "frame.png";
    ASSERT_TRUE(frame.save(QString::fromStdString(file.string())));
    // The crop takes 20 by 20 pixels from column 20, and fit mode 0 stretches them over the full
    // area. Both sample points are then blue; without the crop the first would be red.
    element_.SetGDIPictureMode(file, 0, 100, 60, true, 20, 0, 20, 20);
    const QImage image = Preview(element_);
    EXPECT_EQ(image.pixel(10, 10), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(90, 50), qRgba(0, 0, 255, 255));
}

// The page is black on the left and white on the right, which separates the transparent part from
// the half-mixed part.
TEST_F(PictureRender, TextPageAtHalfOpacityOverTheBackgroundColour) {
    element_.FAreaAlpha = 50;
    element_.FBkColor = 0xFF0000;  // blue
    QImage page(100, 60, QImage::Format_RGB32);
    page.fill(Qt::black);
    for (int y = 0; y < 60; ++y)
        for (int x = 50; x < 100; ++x)
            page.setPixel(x, y, qRgb(255, 255, 255));
    element_.SetGDITextMode(page, 0, 100, 60);
    const QImage image = Preview(element_);
    // Black is transparent: the background shows; white is mixed half with it.
    EXPECT_EQ(image.pixel(20, 30), qRgba(0, 0, 255, 255));
    // White at 50 percent over blue gives 0.5 * 255 = 127.5 for red and green, hence the tolerance
    // of 2. Blue is 255 in both layers and stays exact.
    const QRgb mixed = image.pixel(80, 30);
    EXPECT_NEAR(qRed(mixed), 128, 2);
    EXPECT_NEAR(qGreen(mixed), 128, 2);
    EXPECT_EQ(qBlue(mixed), 255);
    EXPECT_EQ(qAlpha(mixed), 255);
}

TEST_F(PictureRender, GifWithoutFirstFrameGetsOne) {
    // A 1 x 1 GIF with one red pixel.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0xFF, 0,
                                 0,   0,   0,   0,   0x21, 0xF9, 4, 0, 0, 0,    0,    0, 0x2C, 0,    0,
                                 0,   0,   1,   0,   1,    0,    0, 2, 2, 0x44, 1,    0, 0x3B};
    const fs::path source = media_ / "dot.gif";
    QFile file(QString::fromStdString(source.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The data contains zero bytes, so the length comes from the array size and not from a string
    // length.
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    // Closing flushes the data, so the renderer finds a complete file.
    file.close();
    element_.FFileStyle = 4;
    element_.FRealFileName = source.string();
    // Makes sure that the pack found after the call was made by it.
    ASSERT_FALSE(fs::exists(element_.CacheFile()));
    element_.getpngbitmap();
    EXPECT_TRUE(fs::exists(element_.CacheFile()));
    EXPECT_EQ(Preview(element_).pixel(50, 30), qRgba(255, 0, 0, 255));
}

// The source is an address and not a file, so the preview consists of the element's name on the
// background. The sample point is near the bottom right corner, away from the text.
TEST_F(PictureRender, StreamUrlShowsItsName) {
    element_.FFileStyle = 6;
    element_.FRealFileName = "rtmp://example.invalid/live";
    element_.SetFileName("Live");
    element_.FBkColor = 0x0000FF;
    element_.getpngbitmap();
    const QImage image = Preview(element_);
    EXPECT_EQ(image.pixel(95, 55), qRgba(255, 0, 0, 255));
}

// The text is replaced by a longer one before the transition changes, so an unwanted new rendering
// would alter the bytes of the pack. One more row of height must then trigger it.
TEST_F(PictureRender, TextFilePackIsKeptWhenOnlyTheTransitionChanges) {
    const fs::path source = media_ / "notes.txt";
    kav::testing::WriteFileText(source, "Hello\nworld");
    element_.FFileStyle = 2;
    element_.FRealFileName = source.string();
    element_.FTxt_FontColor = 0xFFFFFF;
    element_.FBkColor = 0xFF0000;
    element_.getpngbitmap();
    ASSERT_TRUE(fs::exists(element_.CacheFile()));
    EXPECT_GE(element_.FDocCount, 1);
    const std::string first = kav::testing::ReadFileText(element_.CacheFile());
    const QImage preview = Preview(element_);
    EXPECT_EQ(preview.pixel(99, 59), qRgba(0, 0, 255, 255));  // background colour where no text is

    kav::testing::WriteFileText(source, "Something else entirely, and longer");
    element_.SetStunt(5);
    element_.getpngbitmap();
    EXPECT_EQ(kav::testing::ReadFileText(element_.CacheFile()), first);

    element_.SetHeight(61);
    element_.getpngbitmap();
    EXPECT_NE(kav::testing::ReadFileText(element_.CacheFile()), first);
}

TEST_F(PictureRender, RtfDocumentBecomesADocumentPack) {
    const fs::path source = media_ / "letter.rtf";
    kav::testing::WriteFileText(source, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Hello\\par}");
    element_.FFileStyle = 3;
    element_.FRealFileName = source.string();
    element_.getpngbitmap();
    ASSERT_TRUE(fs::exists(element_.CacheFile()));
    // The RTF style caches its pages with the .wpic extension.
    EXPECT_EQ(element_.CacheFile().extension(), ".wpic");
    EXPECT_GE(element_.FDocCount, 1);
    EXPECT_FALSE(element_.Pngstream().isEmpty());
}

// With no file name set, no message is drawn either: the preview stays empty, unlike for a name
// whose file is missing.
TEST_F(PictureRender, NoSourceLeavesThePreview) {
    element_.FFileStyle = 1;
    element_.getpngbitmap();
    EXPECT_TRUE(element_.Pngstream().isEmpty());
}

TEST_F(PictureRender, GetBitmapStepsThroughTheTextBitmap) {
    // Without a border a page is the full 100 by 60, which keeps the offsets below simple.
    element_.SetBorderWith(0);
    QImage text(100, 150, QImage::Format_RGB32);
    text.fill(Qt::black);
    // The white line at row 70 falls on the second page, which starts at row 60, so it must appear
    // there at row 10.
    for (int x = 0; x < 100; ++x)
        text.setPixel(x, 70, qRgb(255, 255, 255));
    element_.TextBitmap() = text;
    QImage first = element_.GetBitmap(true);
    EXPECT_EQ(first.size(), QSize(100, 60));
    // After the first page 60 + 60 = 120 still lies within the 150 rows, so the run is not over.
    EXPECT_FALSE(element_.PicEnd());
    QImage second = element_.GetBitmap(true);
    EXPECT_EQ(second.pixel(0, 10), qRgb(255, 255, 255));
    EXPECT_TRUE(element_.PicEnd());  // 150 < 120 + 60
}

}  // namespace
}  // namespace kav::model

namespace kav::model {
namespace {

// Calls the Word import directly with a file that does not exist and expects white message text on
// the shown page.
TEST(PictureWord, DocumentThatCannotBeImportedShowsErrorOpen) {
    kav::testing::TempProgramFolder home;
    kav::testing::TempDir media;
    TMPicText element;
    element.SetWidth(120);
    element.SetHeight(40);
    element.FFileStyle = 11;
    element.FRealFileName = (media / "missing.docx").string();
    element.ReadWordFile();
    const QImage page = element.ShowedPic();
    ASSERT_FALSE(page.isNull());
    int white = 0;
    // The mask drops the alpha byte, so white counts whatever the image format stores there.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            white += (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(white, 10);
}

// Black text and text without a colour of its own both turn white, while red is left alone.
TEST(PictureWord, DarkTextTurnsWhite) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    cursor.insertText("dark", black);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // The red run also keeps the outer two apart: once both are white, neighbours with equal
    // formats could merge and the count of three fragments would no longer hold.
    cursor.insertText("red", red);
    cursor.insertText("plain", QTextCharFormat());
    TMPicText::updatertfdoccolor(document);
    std::vector<QColor> colours;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        colours.push_back(it.fragment().charFormat().foreground().color());
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], QColor(Qt::white));
    EXPECT_EQ(colours[1], QColor(Qt::red));
    EXPECT_EQ(colours[2], QColor(Qt::white));
}

}  // namespace
}  // namespace kav::model

namespace kav::model {
namespace {

// The scripted prompter records messages, so the two reasons for a refusal can be told apart by
// their text.
TEST(PictureExcel, OnlyXlsWorkbooksAreRead) {
    kav::testing::TempProgramFolder home;
    TMPicText element;
    // The file type is judged from the element's file name; no such workbook is created by the
    // test.
    element.SetFileName("/data/sheet.xlsx");
    kav::win::ScriptedPrompter prompter;
    element.ReadExcelFile(prompter, kav::foundation::OfficeConversion{});
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "不能识别的文件格式!");
    EXPECT_EQ(element.PicFileCount, 1);

    // An ".xls" file without a converter installed is told by the import, and nothing is loaded.
    element.SetFileName("/data/sheet.XLS");
    element.ReadExcelFile(prompter, kav::foundation::OfficeConversion{});
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_NE(prompter.asked()[1].text, "不能识别的文件格式!");
    EXPECT_TRUE(element.OriginalPic().isNull());
}

}  // namespace
}  // namespace kav::model
