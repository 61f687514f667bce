/*
 * Drives FlashTextEditor without a window: a test fills the ed_ fields, calls FormShow(), makes
 * changes, and calls Close() where the results matter. Outcomes are read from the handed-back
 * fields, the saved list, the snapshot picture, or the request BuildRequest() makes for the movie.
 * The fixture replaces the font lookup and the pause, so results depend neither on installed fonts
 * nor on real waiting.
 */
#include "player/editors/flashtext/flash_text_editor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

#include "platform/win/gettext.h"
#include "player/controllers/flashtext/flash_text_request.h"
#include "player/editors/flashtext/flash_text_list.h"
#include "player/model/flashtext/tests/blinto_for_tests.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::flashtext {
namespace {

// Splits a movie argument at its backticks and keeps empty fields, so positions stay true: "a``b"
// gives three fields, and an empty argument gives one empty field.
std::vector<std::string> Fields(const std::string& argument) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = argument.find('`', start);
        fields.push_back(argument.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

class FlashTextEditorTest : public ::testing::Test {
  protected:
    // ed_showwidth and ed_showheight reappear as argument fields 1 and 2 and as the snapshot's
    // size in the tests below.
    FlashTextEditorTest() : editor(Host()) {
        editor.ed_FileName = dir.path() / "temp" / "item.ofxt";
        editor.ed_picName = dir.path() / "caches" / "item.fxtpic";
        editor.ed_showwidth = 196;
        editor.ed_showheight = 60;
    }
    // The callbacks read installed and paused through this at call time, so a test can change the
    // fonts after the editor is built. The pause is added up rather than slept.
    FlashTextEditorHost Host() {
        FlashTextEditorHost host;
        host.fontInstalled = [this](const std::string& family) { return installed.count(family) > 0; };
        host.pause = [this](std::chrono::milliseconds wait) { paused += wait; };
        return host;
    }

    kav::testing::TempDir dir;
    std::set<std::string> installed{"Tahoma"};
    std::chrono::milliseconds paused{0};
    // Declared last, so it is built after the members its callbacks use and destroyed before them.
    FlashTextEditor editor;
};

// The saved list differs from the template in one value, "tahoma" becoming "Tahoma". The text box
// drops the CR LF that ends the stored text, and saving puts it back.
TEST_F(FlashTextEditorTest, NewListSavedWithoutChangesHoldsTheTemplate) {
    editor.FormShow();
    EXPECT_EQ(editor.Text(), "Welcome to use Vodiv Aver");
    EXPECT_EQ(paused, kSnapshotPause);
    editor.Close();
    const kav::model::Json list = ReadFlashTextList(editor.ed_FileName);
    kav::model::Json expected = NewFlashTextList();
    expected["TextFontname"] = "Tahoma";
    EXPECT_EQ(list, expected);
}

// A new animated text greeted the audience with "Welcome to use Vodiv Aver" in every interface
// language; it starts in the interface language, in the editor and in the list it writes.
TEST_F(FlashTextEditorTest, NewTextStartsInTheInterfaceLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"fr", "Bienvenue dans le texte animé"},
                 {"pt", "Bem-vindo ao texto animado"},
                 {"vi", "Chào mừng bạn đến với Chữ động"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        kav::win::SetTranslationLanguage(c.code);
        // A fresh editor with its own files per language, so no list from an earlier round is
        // involved.
        FlashTextEditor fresh(Host());
        fresh.ed_FileName = dir.path() / "temp" / (std::string(c.code) + ".ofxt");
        fresh.ed_picName = dir.path() / "caches" / (std::string(c.code) + ".fxtpic");
        fresh.ed_showwidth = editor.ed_showwidth;
        fresh.ed_showheight = editor.ed_showheight;
        fresh.FormShow();
        EXPECT_EQ(fresh.Text(), c.text);
        fresh.Close();
        EXPECT_EQ(ReadFlashTextList(fresh.ed_FileName)["TextList"], std::string(c.text) + "\r\n");
    }
    // The language is process-wide, so it is reset for the tests that follow, which expect the
    // English welcome text.
    kav::win::SetTranslationLanguage("");
}

// The first check runs with Tahoma alone installed, and the language by itself must not switch the
// font. Once the font is added, NewText() looks again and takes it.
TEST_F(FlashTextEditorTest, SimplifiedChineseTakesItsFontOnlyWhenInstalled) {
    editor.ed_language_id = kSimplifiedChinese;
    editor.FormShow();
    EXPECT_EQ(editor.ftextfontname, "Tahoma");
    installed.insert("宋体");
    editor.NewText();
    EXPECT_EQ(editor.ftextfontname, "宋体");
}

TEST_F(FlashTextEditorTest, ChineseTextIsEscapedAndReadsBackUnchanged) {
    editor.FormShow();
    editor.TextChanged("第一行\n第二行");
    editor.Close();
    const std::string file = kav::testing::ReadFileText(editor.ed_FileName);
    EXPECT_NE(file.find("\\u7b2c\\u4e00\\u884c\\r\\n"), std::string::npos) << file;

    FlashTextEditor again(Host());
    again.ed_FileName = editor.ed_FileName;
    again.ed_picName = editor.ed_picName;
    again.ed_editmode = FlashEditMode::Open;
    again.FormShow();
    EXPECT_EQ(again.Text(), "第一行\n第二行");
    EXPECT_EQ(again.WholeText(), "第一行\r\n第二行\r\n");
}

TEST_F(FlashTextEditorTest, LeadingFieldsFollowTheFontSize) {
    editor.FormShow();
    struct Case {
        std::string size;
        std::string leading, last;
    };
    for (const Case& c : {Case{"16", "2300", "1300"}, Case{"12", "1800", "950"}}) {
        editor.FontSizeChosen(c.size);
        const std::vector<std::string> fields = Fields(editor.BuildRequest().argument);
        // Stops the test before a short argument could be indexed out of range; 25 fields means 24
        // separators.
        ASSERT_EQ(fields.size(), 25u);
        EXPECT_EQ(fields[23], c.leading) << c.size;
        EXPECT_EQ(fields[24], c.last) << c.size;
    }
}

// Several values change form on the way: speed 4 is sent as 5, hold 6 as 6000, and the colour
// 0x0000FF, red in the low byte, as 0xFF0000. Speed and hold are set before FormShow(), which is
// where the editor takes them over.
TEST_F(FlashTextEditorTest, ArgumentCarriesTheEditorsChoices) {
    editor.ed_speed = 4;
    editor.ed_staytime = 6;
    editor.FormShow();
    editor.SetAlignment(2);
    editor.SetBold(true);
    editor.SetTextColor(0x0000FF);
    const std::vector<std::string> fields = Fields(editor.BuildRequest().argument);
    ASSERT_EQ(fields.size(), 25u);
    EXPECT_EQ(fields[1], "196");
    EXPECT_EQ(fields[2], "60");
    EXPECT_EQ(fields[5], "2");
    EXPECT_EQ(fields[9], "0xFF0000");
    EXPECT_EQ(fields[13], "1");
    EXPECT_EQ(fields[17], "5");
    EXPECT_EQ(fields[22], "6000");
    EXPECT_NE(editor.LastMovieCall().find("<invoke name=\"addText\""), std::string::npos);
}

// An unescaped backtick would give a 26th field and shift those behind it. Unescaping must return
// the typed text plus its closing CR LF, and the argument must also survive being wrapped in XML
// and parsed again.
TEST_F(FlashTextEditorTest, SeparatorsAndMarkupInTheTextCannotShiftFields) {
    editor.FormShow();
    editor.TextChanged("a`b^c<d>&e");
    const kav::controllers::FlashTextRequest request = editor.BuildRequest();
    const std::vector<std::string> fields = Fields(request.argument);
    ASSERT_EQ(fields.size(), 25u);
    EXPECT_EQ(fields[0].find('^'), std::string::npos);
    EXPECT_EQ(kav::controllers::UnescapeFlashField(fields[0]), "a`b^c<d>&e\r\n");
    EXPECT_EQ(request.requestXml.find("<d>"), std::string::npos);
    const auto parsed = kav::controllers::ParseFlashRequestXml(request.requestXml);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->argument, request.argument);
}

// Both limits are inside the range: 7 and 200 stay, while 6 and 300 turn into 12. A word that is
// no number remains in the box and gives size 10.
TEST_F(FlashTextEditorTest, SizeBoxTakesSevenToTwoHundredElseTwelve) {
    editor.FormShow();
    struct Case {
        std::string typed, shown;
        int32_t size;
    };
    for (const Case& c : {Case{"300", "12", 12}, Case{"7", "7", 7}, Case{"6", "12", 12},
                          Case{"200", "200", 200}, Case{"big", "big", 10}}) {
        EXPECT_EQ(editor.FontSizeChosen(c.typed), c.shown) << c.typed;
        EXPECT_EQ(editor.ftextfontsize, c.size) << c.typed;
    }
    // 20 matches none of the sizes set above, so a reset caused by the empty entry would show.
    editor.ftextfontsize = 20;
    EXPECT_EQ(editor.FontSizeChosen(""), "");
    EXPECT_EQ(editor.ftextfontsize, 20);
}

// The cap takes effect in FormShow(), so 300 is lost even when the operator changes nothing:
// Close() hands 255 back to the element.
TEST_F(FlashTextEditorTest, HoldAboveTheSpinRangeComesBackAs255) {
    editor.ed_staytime = 300;
    editor.FormShow();
    EXPECT_EQ(editor.fstaytime, 255);
    editor.Close();
    EXPECT_EQ(editor.ed_staytime, 255);
}

// The first tick after a change only waits and the second renders. Renders are counted from a
// baseline taken after FormShow(), so drawing done while opening does not matter.
TEST_F(FlashTextEditorTest, TypingRendersOnTheSecondTickAndAnEmptyBoxGetsASpace) {
    editor.FormShow();
    const int32_t before = editor.Renders();
    editor.TextChanged("");
    EXPECT_FALSE(editor.TimerTick());
    EXPECT_TRUE(editor.TimerTick());
    EXPECT_EQ(editor.Text(), " ");
    EXPECT_EQ(editor.Renders(), before + 1);
    // No change: ticks render nothing.
    EXPECT_FALSE(editor.TimerTick());
    EXPECT_FALSE(editor.TimerTick());
    EXPECT_EQ(editor.Renders(), before + 1);
}

TEST_F(FlashTextEditorTest, AlignmentIsNotStoredAndTheSnapshotIsABitmapOfTheShowSize) {
    editor.FormShow();
    editor.SetAlignment(0);
    editor.Close();
    EXPECT_EQ(ReadFlashTextList(editor.ed_FileName)["TextFontalign"], 1);
    QImage snapshot;
    // The format is named because the ".fxtpic" ending does not tell Qt that the file is a bitmap.
    ASSERT_TRUE(snapshot.load(QString::fromStdString(editor.ed_picName.string()), "BMP"));
    EXPECT_EQ(snapshot.size(), QSize(196, 60));
}

// After a failed load the editor still accepts calls, but Close() must write nothing: effect 9 is
// not handed back, ed_stunt stays 5, and the file keeps its text.
TEST_F(FlashTextEditorTest, UnreadableListIsNeitherSavedOverNorChangesTheElement) {
    std::filesystem::create_directories(editor.ed_FileName.parent_path());
    kav::testing::WriteFileText(editor.ed_FileName, "not json");
    editor.ed_editmode = FlashEditMode::Open;
    editor.ed_stunt = 5;
    EXPECT_THROW(editor.FormShow(), std::runtime_error);
    editor.SetStunt(9);
    editor.Close();
    EXPECT_EQ(editor.ed_stunt, 5);
    EXPECT_EQ(kav::testing::ReadFileText(editor.ed_FileName), "not json");
}

TEST_F(FlashTextEditorTest, CallsFromTheMovieAreReadForTheirName) {
    editor.FormShow();
    editor.FlashPlayerCFlashCall("<invoke name=\"sendText\" returntype=\"xml\"><arguments/></invoke>");
    EXPECT_EQ(editor.LastCallFunction(), "sendText");
    // A call that cannot be parsed leaves the last good name in place.
    editor.FlashPlayerCFlashCall("<broken");
    EXPECT_EQ(editor.LastCallFunction(), "sendText");
}

}  // namespace
}  // namespace kav::editors::flashtext
