/*
 * Tests the presenter without any form: each test calls it as the form would and then looks at its
 * view, the area's elements, the pack files on disk and the reports sent to the host. The
 * fixture's host answers prompts from member variables and runs the real text editor headless, so
 * every new item gets a true document and pack. Tests often delete a pack first, so that finding
 * it again proves a rebuild.
 */
#include "player/editors/singleline/single_line_frame.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include <filesystem>

#include "player/editors/textedit/singleline_editor.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::singleline {
namespace {

using kav::model::TElementContainer;
using kav::model::TMSingleLine;

// Members are destroyed in reverse order of declaration: the presenter goes before the area it is
// bound to, the area before the factory it was built with, and the temporary folder last of these.
class SingleLineFrameTest : public ::testing::Test {
  protected:
    SingleLineFrameTest() {
        kav::model::RegisterSingleLineKind(factory);
        area = std::make_unique<TElementContainer>("singletext", 1, 0, "Program1", "{prog}", "Area1", 0, 0,
                                                   128, 32, factory);
        SingleLineFrameHost host;
        // Each report is kept as the pair (changebk, changefile), in the order sent.
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // The real editor, headless: one typed word, saved on close.
        host.openEditor = [this](const SingleLineEditRequest& request) {
            // Recorded before the editor runs, so that tests can check what was asked for. Only
            // the file name, mode and page size are passed on; an import file is recorded but not
            // read.
            requests.push_back(request);
            kav::editors::textedit::SingleLineEditor editor;
            editor.ed_FileName = request.fileName;
            editor.ed_editmode = static_cast<kav::editors::textedit::EditMode>(request.editmode);
            editor.ed_showwidth = request.showwidth;
            editor.ed_showheight = request.showheight;
            editor.Show("DejaVu Sans");
            QTextCursor(&editor.document()).insertText("Subtitle text");
            editor.Close();
        };
        // The callbacks read the fixture's members when they are called, so a test can change an
        // answer after the presenter exists.
        host.projectFileName = [this] { return projectFile; };
        host.confirmSameSettings = [] { return true; };
        host.confirmHeadtail = [this] { return headtailAnswer; };
        // Empty unless a test sets it, which stands for a cancelled file dialog.
        host.choosePicture = [this]() -> std::optional<std::string> { return picture; };
        frame = std::make_unique<SingleLineFrame>(std::move(host));
        frame->addcontent(area.get());
    }
    // The cast to a reference throws if the element is of another kind, so a wrong type fails the
    // test at once.
    TMSingleLine& Line(int index) {
        return dynamic_cast<TMSingleLine&>(*area->ElementList[static_cast<size_t>(index)].element);
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<SingleLineFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<SingleLineEditRequest> requests;
    std::string projectFile;
    std::optional<std::string> picture;
    bool headtailAnswer = true;
};

TEST_F(SingleLineFrameTest, NewItemIsADocumentEditedAndPacked) {
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMSingleLine& line = Line(0);
    EXPECT_EQ(line.FileName(), "Subtitle1");
    EXPECT_EQ(line.FileStyle(), 1);
    EXPECT_EQ(line.FileKind(), ".orvs");
    EXPECT_EQ(line.Direction(), 0);
    // A new item starts with 10 although it moves left; the one-step hold of moving effects is set
    // only when the effect is changed.
    EXPECT_EQ(line.Interval(), 10);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].editmode, SingleLineEditMode::New);
    // The document is named after the item's unique id and not its caption, so renaming an item
    // leaves its file alone.
    EXPECT_EQ(requests[0].fileName, home / "temp" / (line.Uniqulid() + ".orvs"));
    EXPECT_EQ(line.RealFileName(), requests[0].fileName.string());
    // The pack and the page count are there as soon as the click returns, because the editor has
    // closed by then.
    EXPECT_TRUE(std::filesystem::exists(line.PackPath()));
    EXPECT_GE(line.DocCount(), 1);
    EXPECT_EQ(area->SelElementName(), line.Uniqulid());
    EXPECT_TRUE(frame->View().itemControlsEnabled);
    EXPECT_TRUE(frame->View().nameEnabled);
}

TEST_F(SingleLineFrameTest, NamesReuseTheSmallestFreeNumber) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Subtitle1", "Subtitle2"}));
    frame->SelectItem(0);
    // Deleting "Subtitle1" frees number 1. The next new item takes it, and not 3, but is still
    // added at the end of the list.
    frame->sbtnDelClick();
    frame->sbtnNewClick();
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Subtitle2", "Subtitle1"}));
}

// Bound again (the area chosen anew, or its project opened again), the frame lists the subtitles by
// their own names, renamed ones included.
TEST_F(SingleLineFrameTest, ABoundAreaListsItsSubtitlesByName) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    // Renames the second item, since a new item becomes the selected one.
    frame->NameChange("Evening news");
    frame->addcontent(area.get());
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Subtitle1", "Evening news"}));
    EXPECT_EQ(frame->View().name, "Evening news") << "the remembered item is selected";
}

TEST_F(SingleLineFrameTest, EditorPageIsTheInnerSizeTurnedWithTheArea) {
    // The 128 x 32 area loses one pixel on each side, which gives 126 x 30; this rotation then
    // swaps the sides, so the page is 30 wide and 126 high.
    area->SetBorderWidth(1);
    area->SetRotate(2);
    frame->sbtnNewClick();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].showwidth, 30);
    EXPECT_EQ(requests[0].showheight, 126);
}

TEST_F(SingleLineFrameTest, DirectShowHoldsFiveSecondsAndMovesHoldOneStep) {
    frame->sbtnNewClick();
    struct Case {
        int effect;
        int hold;
        bool holdEnabled;
        bool speedEnabled;
    };
    // Each effect differs from the one before it, starting from the new item's 0, because an
    // unchanged effect is ignored. Going back to 2 after 1 shows the hold rise from 1 to 10, which
    // the first case cannot show as a new item already holds 10.
    for (const Case& c : {Case{2, 10, true, false}, Case{1, 1, false, true}, Case{2, 10, true, false},
                          Case{0, 1, false, true}}) {
        frame->DirectionChange(c.effect);
        EXPECT_EQ(Line(0).Direction(), c.effect);
        EXPECT_EQ(Line(0).Interval(), c.hold) << c.effect;
        EXPECT_EQ(frame->View().interval, c.hold);
        EXPECT_EQ(frame->View().holdEnabled, c.holdEnabled);
        EXPECT_EQ(frame->View().speedEnabled, c.speedEnabled);
    }
}

TEST_F(SingleLineFrameTest, ChangedEffectRebuildsThePackAndReports) {
    frame->sbtnNewClick();
    // With the pack gone, its presence later can only come from a rebuild.
    std::filesystem::remove(Line(0).PackPath());
    messages.clear();
    // Choosing the effect the item already has must neither rebuild nor report.
    frame->DirectionChange(0);  // unchanged
    EXPECT_FALSE(std::filesystem::exists(Line(0).PackPath()));
    EXPECT_TRUE(messages.empty());
    frame->DirectionChange(1);
    EXPECT_TRUE(std::filesystem::exists(Line(0).PackPath()));
    // One change gives exactly one report, with both flags false.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(SingleLineFrameTest, HeadToTailHandsTheFirstEffectOnWithRebuilds) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    // Gives the three items the effects 2, 1 and 0, so both followers really have to change when
    // the flag is set.
    frame->SelectItem(1);
    frame->DirectionChange(1);
    frame->SelectItem(0);
    frame->DirectionChange(2);
    std::filesystem::remove(Line(1).PackPath());
    std::filesystem::remove(Line(2).PackPath());

    frame->CBallconnectClick(true);
    EXPECT_TRUE(area->Headtail());
    for (int i : {1, 2}) {
        EXPECT_EQ(Line(i).Direction(), 2) << i;
        EXPECT_TRUE(std::filesystem::exists(Line(i).PackPath())) << i;
    }
    // A later item follows the first: its play settings are locked.
    frame->SelectItem(1);
    EXPECT_TRUE(frame->View().playSettingsLocked);
    // The first item's new effect reaches every other item.
    frame->SelectItem(0);
    EXPECT_FALSE(frame->View().playSettingsLocked);
    // Removed once more, so that the rebuild after the first item's change is not confused with
    // the one from setting the flag.
    std::filesystem::remove(Line(2).PackPath());
    frame->DirectionChange(0);
    EXPECT_EQ(Line(1).Direction(), 0);
    EXPECT_EQ(Line(2).Direction(), 0);
    EXPECT_TRUE(std::filesystem::exists(Line(2).PackPath()));

    frame->CBallconnectClick(false);
    EXPECT_FALSE(area->Headtail());
    // The same item that was locked above is free again once the flag is off.
    frame->SelectItem(1);
    EXPECT_FALSE(frame->View().playSettingsLocked);
}

TEST_F(SingleLineFrameTest, CancelledHeadToTailLeavesTheFlagOff) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->SelectItem(1);
    // The second item differs from the first, whose effect is 0. Had the effect been handed on in
    // spite of the refusal, the last check would find 0 and not 1.
    frame->DirectionChange(1);
    headtailAnswer = false;
    frame->CBallconnectClick(true);
    EXPECT_FALSE(area->Headtail());
    EXPECT_FALSE(frame->View().headtail);
    EXPECT_EQ(Line(1).Direction(), 1);
}

TEST_F(SingleLineFrameTest, NewItemCopiesTheSelectedBackground) {
    frame->sbtnNewClick();
    // Written straight into the element and not through the presenter, so the copy must come from
    // the selected item's own data. The first item is still selected when the second is made.
    auto& bk = Line(0).Background();
    bk.FBkground = true;
    bk.FBkShowMode = 2;
    bk.FBKgradientstyle = 3;
    bk.FBKgradientC = 0x123456;
    bk.FBkAlpha = 40;
    frame->sbtnNewClick();
    const auto& copied = Line(1).Background();
    EXPECT_TRUE(copied.FBkground);
    EXPECT_EQ(copied.FBkShowMode, 2);
    EXPECT_EQ(copied.FBKgradientstyle, 3);
    EXPECT_EQ(copied.FBKgradientC, 0x123456);
    EXPECT_EQ(copied.FBkAlpha, 40);
}

TEST_F(SingleLineFrameTest, SameModeAndDeletingTheFirstOfThree) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    // The button acts on the items below the selected one, and the last has none.
    EXPECT_FALSE(frame->View().sameEnabled);  // the last is selected
    frame->SelectItem(0);
    // The effect has to be set before the hold time, because changing the effect resets the hold
    // to 10 and would undo the 30.
    frame->DirectionChange(2);
    frame->SpeedChange(3);
    frame->DelayChange(30);
    frame->SbtnSamestClick();
    for (int i : {1, 2}) {
        EXPECT_EQ(Line(i).Direction(), 2);
        EXPECT_EQ(Line(i).Speed(), 3);
        EXPECT_EQ(Line(i).Interval(), 30);
    }
    // The path and the second item's id are read now, because the indexes shift once the first
    // item is deleted.
    const auto pack = Line(0).PackPath();
    const std::string second = Line(1).Uniqulid();
    frame->sbtnDelClick();
    EXPECT_FALSE(std::filesystem::exists(pack));  // no project file yet: the pack goes too
    // The selection stays at index 0, which is now the former second item; the area remembers it
    // by its unique id.
    EXPECT_EQ(frame->View().selected, 0);
    EXPECT_EQ(area->SelElementName(), second);
    EXPECT_EQ(area->Selectindex(), -1);
}

TEST_F(SingleLineFrameTest, SavedProjectKeepsTheDeletedItemsPack) {
    frame->sbtnNewClick();
    // Set after the item was made, as when a project is saved later. The file itself is not
    // created: a path that is not empty is enough to keep the pack.
    projectFile = (home / "Project" / "p.qy").string();
    const auto pack = Line(0).PackPath();
    messages.clear();
    frame->sbtnDelClick();
    EXPECT_TRUE(std::filesystem::exists(pack));
    // The only item is gone, so the item controls close again.
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(SingleLineFrameTest, MissingPictureAsksAndCancelFallsBackToPlainColour) {
    frame->sbtnNewClick();
    // Makes the item ask for a picture that does not exist in the fresh temporary folder.
    // Selecting it again runs the check, and with no picture chosen the mode goes from 3 to 4 in
    // both the element and the view.
    Line(0).Background().FBkground = true;
    Line(0).Background().FBkShowMode = 3;
    Line(0).Background().FBkPicName = (home / "gone.png").string();
    frame->SelectItem(0);
    EXPECT_EQ(Line(0).Background().FBkShowMode, 4);
    EXPECT_EQ(frame->View().bkShowMode, 4);
}

TEST_F(SingleLineFrameTest, ImportTakesOnlyTextAndRtfFiles) {
    // Refused by its extension before an item is created, so the area stays empty.
    frame->sbtnAddClick(home / "picture.png");
    EXPECT_TRUE(area->ElementList.empty());
    // The upper-case extension shows that case is ignored. The file need not exist, because the
    // fixture's editor is not given the import path.
    frame->sbtnAddClick(home / "story.TXT");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].editmode, SingleLineEditMode::Import);
    EXPECT_EQ(requests[0].importFile, home / "story.TXT");
}

}  // namespace
}  // namespace kav::editors::singleline
