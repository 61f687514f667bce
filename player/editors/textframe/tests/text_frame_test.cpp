/*
 * Tests the text frame's logic without its form, by calling the handlers a form would call. The
 * fixture supplies host callbacks that record area updates and editor requests, and an editor
 * callback that runs the real multi-line editor headless. Results are read from the elements in
 * the area, the frame's view, the recorded messages and the page pack files on disk.
 */
#include "player/editors/textframe/text_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "player/editors/textedit/multiline_editor.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/text/text_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::textframe {
namespace {

using kav::model::TElementContainer;
using kav::model::TMText;

// Member order matters: the frame holds a plain pointer to the area, so it is declared later and
// destroyed first. The temporary program folder comes first and outlives them all.
class TextFrameTest : public ::testing::Test {
  protected:
    TextFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterTextKind(factory);
        area = std::make_unique<TElementContainer>("text", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 128, 64,
                                                   factory);
        TextFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // The real editor, headless: one typed line, saved on close.
        host.openEditor = [this](const TextEditRequest& request) {
            requests.push_back(request);
            kav::editors::textedit::MultiLineEditor editor;
            editor.ed_FileName = request.fileName;
            editor.ed_editmode = static_cast<kav::editors::textedit::EditMode>(request.editmode);
            editor.ed_showwidth = request.showwidth;
            editor.ed_showheight = request.showheight;
            editor.Show("DejaVu Sans");
            QTextCursor(&editor.document()).insertText("Line");
            editor.Close();
        };
        host.projectFileName = [this] { return projectFile; };
        host.confirmSameSettings = [] { return true; };
        host.choosePicture = [this]() -> std::optional<std::string> { return picture; };
        frame = std::make_unique<TextFrame>(std::move(host));
        frame->addcontent(area.get());
    }
    // The cast to a reference throws if the element is of another kind, so a wrong item ends the
    // test instead of giving a null pointer.
    TMText& Text(int index) {
        return dynamic_cast<TMText&>(*area->ElementList[static_cast<size_t>(index)].element);
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<TextFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<TextEditRequest> requests;
    std::string projectFile;
    std::optional<std::string> picture;
};

// One click on New runs the whole chain: the item is named and selected, the editor is asked for
// with the item's side file, and the page pack exists afterwards.
TEST_F(TextFrameTest, NewItemIsNamedEditedAndPacked) {
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMText& text = Text(0);
    EXPECT_EQ(text.FileName(), "Text1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].editmode, TextEditMode::New);
    EXPECT_EQ(requests[0].fileName, home / "temp" / (text.Uniqulid() + ".orvf"));
    EXPECT_EQ(requests[0].showwidth, 128);
    EXPECT_TRUE(std::filesystem::exists(text.PackPath()));
    EXPECT_EQ(text.DocCount(), 1);
    EXPECT_EQ(area->SelElementName(), text.Uniqulid());
    EXPECT_TRUE(frame->View().itemControlsEnabled);
}

TEST_F(TextFrameTest, NamesTakeTheFirstFreeNumber) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->SelectItem(1);
    frame->sbtnDelClick();  // Text1 and Text3 remain
    frame->sbtnNewClick();
    // Deleting the middle item frees number 2, and the next new item takes it. It is still
    // appended to the end, so the list order is 1, 3, 2.
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Text1", "Text3", "Text2"}));
    frame->NameChange("  ");
    EXPECT_EQ(Text(2).FileName(), "文字");
}

TEST_F(TextFrameTest, TransitionRebuildsOnlyAcrossTheContinuousMoves) {
    frame->sbtnNewClick();
    frame->cbStuntChange(5);
    messages.clear();
    // The pack is deleted by hand to serve as a probe: it reappears only if a change rebuilds it.
    // Going from 5 to 12 leaves it missing and sends nothing, while going from 5 to 25 restores it
    // and sends one message.
    std::filesystem::remove(Text(0).PackPath());
    frame->cbStuntChange(12);
    EXPECT_FALSE(std::filesystem::exists(Text(0).PackPath()));
    EXPECT_TRUE(messages.empty());
    frame->cbStuntChange(5);
    frame->cbStuntChange(25);
    EXPECT_TRUE(std::filesystem::exists(Text(0).PackPath()));
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST_F(TextFrameTest, ContinuousMovesCapTheSpeedAndDisableTheHold) {
    frame->sbtnNewClick();
    // The speed is set straight on the element, past the frame, so that the change to 26 has a
    // value to bring down from 9 to 5.
    Text(0).SetSpeed(9);
    frame->cbStuntChange(26);
    EXPECT_EQ(Text(0).Speed(), 5);
    EXPECT_TRUE(frame->View().continuousSpeed);
    EXPECT_FALSE(frame->View().holdEnabled);
    frame->cbStuntChange(0);
    // A transition chosen by the user does not keep the earlier direction, so the item ends at -1.
    EXPECT_EQ(Text(0).Direction(), -1);
    EXPECT_TRUE(frame->View().holdEnabled);
}

TEST_F(TextFrameTest, SelectionMessagesFollowTheBackground) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    messages.clear();
    frame->SelectItem(0);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
    Text(1).Background().FBkground = true;
    Text(1).Background().FBkShowMode = 4;
    messages.clear();
    frame->SelectItem(1);
    // Selecting an item with its background on first applies the background mode, which sends the
    // file message. The plain selection message follows, and the order is part of the check.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
}

TEST_F(TextFrameTest, MissingPictureAsksAndCancelFallsBackToPlainColour) {
    frame->sbtnNewClick();
    Text(0).Background().FBkground = true;
    Text(0).Background().FBkShowMode = 3;
    // The file does not exist and `picture` holds no value, which stands for a cancelled choice.
    // The mode then drops from 3 to 4 in both the item and the view.
    Text(0).Background().FBkPicName = (home / "gone.png").string();
    frame->SelectItem(0);
    EXPECT_EQ(Text(0).Background().FBkShowMode, 4);
    EXPECT_EQ(frame->View().bkShowMode, 4);
}

TEST_F(TextFrameTest, BackgroundAlphaAndDeletingTheLastItem) {
    frame->sbtnNewClick();
    messages.clear();
    frame->BkAlphaChange(60);
    EXPECT_EQ(Text(0).Background().FBkAlpha, 60);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, true}}));
    messages.clear();
    // The path is taken beforehand because the element no longer exists after the delete.
    const auto pack = Text(0).PackPath();
    frame->sbtnDelClick();
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_FALSE(std::filesystem::exists(pack));  // no project file yet: the cache goes too
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

// The middle of three items is the source. The item below takes its transition and interval, while
// the one above keeps its own.
TEST_F(TextFrameTest, SameModeCopiesThePlaySettingsBelow) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->SelectItem(1);
    frame->cbStuntChange(7);
    frame->DelayChange(20);
    frame->SbtnSamestClick();
    EXPECT_EQ(Text(2).Stunt(), 7);
    EXPECT_EQ(Text(2).Interval(), 20);
    EXPECT_NE(Text(0).Stunt(), 7);
}

}  // namespace
}  // namespace kav::editors::textframe
