/*
 * Runs the flash-text frame on a real container and a real editor without a window, then checks
 * the item, its files, the view and the host's reports. A click goes through the frame to
 * openEditor, which types, closes at once, hands the effect settings back and records the request.
 * Tests share two logs, messages for update reports and requests for editor calls, and clear
 * messages where earlier steps would blur the count.
 */
#include "player/editors/flashtext/flash_text_frame.h"

#include <gtest/gtest.h>

#include <QImage>

#include "player/editors/flashtext/flash_text_editor.h"
#include "player/model/core/element_container.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/flashtext/tests/blinto_for_tests.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::flashtext {
namespace {

using kav::model::TElementContainer;
using kav::model::TMFlashText;

class FlashTextFrameTest : public ::testing::Test {
  protected:
    FlashTextFrameTest() {
        kav::model::RegisterFlashTextKind(factory);
        area = std::make_unique<TElementContainer>("flashtext", 1, 0, "Program1", "{prog}", "Area1", 0, 0,
                                                   200, 64, factory);
        FlashTextFrameHost host;
        // The lambdas read typed, editorStunt and projectFile when called, so a test can change
        // them between clicks.
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // The real editor, headless: the typed text replaces the welcome text, then it closes.
        host.openEditor = [this](FlashEditRequest& request) {
            FlashTextEditor editor(FlashTextEditorHost{});
            editor.ed_FileName = request.fileName;
            editor.ed_picName = request.picName;
            editor.ed_editmode = request.editmode;
            editor.ed_showwidth = request.showwidth;
            editor.ed_showheight = request.showheight;
            editor.ed_stunt = request.stunt;
            editor.ed_speed = request.speed;
            editor.ed_staytime = request.staytime;
            editor.FormShow();
            editor.TextChanged(typed);
            editor.SetStunt(editorStunt);
            editor.Close();
            // The settings are copied back after Close and the request is logged last, so requests
            // holds the returned values, not the ones the frame asked with.
            request.stunt = editor.ed_stunt;
            request.speed = editor.ed_speed;
            request.staytime = editor.ed_staytime;
            requests.push_back(request);
        };
        host.projectFileName = [this] { return projectFile; };
        host.confirmSameSettings = [] { return true; };
        frame = std::make_unique<FlashTextFrame>(std::move(host));
        frame->addcontent(area.get());
    }
    TMFlashText& Item(int index) {
        // Casting to a reference throws std::bad_cast for an element of another kind, so a wrong
        // item fails the test.
        return dynamic_cast<TMFlashText&>(*area->ElementList[static_cast<size_t>(index)].element);
    }

    // Declared first, so the temporary folder exists before the other members and outlives them.
    // In the same way frame is destroyed before the area whose raw pointer it was given.
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<FlashTextFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<FlashEditRequest> requests;
    std::string projectFile;
    std::string typed = "Hello";
    int editorStunt = 3;
};

TEST_F(FlashTextFrameTest, NewItemGetsItsListInTempAndItsSnapshotInCaches) {
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMFlashText& item = Item(0);
    EXPECT_EQ(item.FileName(), "Text1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].editmode, FlashEditMode::New);
    // Both file names come from the item's id, not from its visible name Text1.
    EXPECT_EQ(requests[0].fileName, home / "temp" / (item.Uniqulid() + ".ofxt"));
    EXPECT_EQ(requests[0].picName, home / "caches" / (item.Uniqulid() + ".fxtpic"));
    EXPECT_EQ(requests[0].stunt, 3);  // handed back by the editor
    EXPECT_EQ(requests[0].speed, 0);
    EXPECT_EQ(requests[0].staytime, 1);
    EXPECT_EQ(item.RealFileName(), requests[0].fileName.string());
    EXPECT_TRUE(std::filesystem::exists(item.RealFileName()));
    EXPECT_EQ(item.Stunt(), 3);
    EXPECT_TRUE(std::filesystem::exists(item.PicturePath()));
    EXPECT_EQ(area->SelElementName(), item.Uniqulid());
    EXPECT_TRUE(frame->View().itemControlsEnabled);
    EXPECT_EQ(frame->View().stunt, 3);
}

TEST_F(FlashTextFrameTest, NamesTakeTheSmallestFreeNumber) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Text1", "Text2"}));
    frame->SelectItem(0);
    frame->sbtnDelClick();
    frame->sbtnNewClick();
    // Deleting Text1 frees number 1, so the next item takes it instead of 3. It is still appended,
    // hence Text2 before Text1.
    EXPECT_EQ(frame->View().names, (std::vector<std::string>{"Text2", "Text1"}));
}

TEST_F(FlashTextFrameTest, EditorShowSizeIsTheInnerSizeTurnedWithTheItem) {
    frame->sbtnNewClick();
    TMFlashText& item = Item(0);
    item.SetBorderWith(2);
    frame->sbtnEditClick();
    item.SetRotate(2);
    frame->sbtnEditClick();
    // One request comes from creating the item and two from the edits, so the edits sit at index 1
    // and 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].editmode, FlashEditMode::Open);
    // The border of 2 comes off both sides: 200 - 4 = 196 and 64 - 4 = 60. Rotation 2 then swaps
    // the pair to 60 x 196.
    EXPECT_EQ(QSize(requests[1].showwidth, requests[1].showheight), QSize(196, 60));
    EXPECT_EQ(QSize(requests[2].showwidth, requests[2].showheight), QSize(60, 196));
}

TEST_F(FlashTextFrameTest, CachePictureIsRenderedOnlyWhenMissingOrOfAnotherSize) {
    frame->sbtnNewClick();
    TMFlashText& item = Item(0);
    const auto picture = item.PicturePath();
    // A picture of the right size stays as it is.
    QImage marker(200, 64, QImage::Format_RGB32);
    // Green is the marker: a pixel that is still green after a step shows that the picture was
    // left alone.
    marker.fill(Qt::green);
    ASSERT_TRUE(marker.save(QString::fromStdString(picture.string()), "BMP"));
    frame->SelectItem(0);
    QImage kept(QString::fromStdString(picture.string()), "BMP");
    EXPECT_EQ(kept.pixel(0, 0), QColor(Qt::green).rgb());
    // A new size renders it anew.
    item.SetWidth(120);
    frame->SelectItem(0);
    QImage rendered(QString::fromStdString(picture.string()), "BMP");
    EXPECT_EQ(rendered.size(), QSize(120, 64));
    EXPECT_NE(rendered.pixel(0, 0), QColor(Qt::green).rgb());
    // A new effect renders it anew whatever its size.
    marker.scaled(120, 64).save(QString::fromStdString(picture.string()), "BMP");
    // The green picture now has the current 120 x 64, so a size check alone would keep it; losing
    // the green must come from the new effect.
    frame->cbStuntChange(7);
    EXPECT_EQ(item.Stunt(), 7);
    EXPECT_NE(QImage(QString::fromStdString(picture.string()), "BMP").pixel(0, 0), QColor(Qt::green).rgb());
}

TEST_F(FlashTextFrameTest, SameModeOnTheSecondOfFourChangesOnlyTheLaterItems) {
    for (int i = 0; i < 4; ++i)
        frame->sbtnNewClick();
    // The item added last is the selected one, and no items follow it to copy to.
    EXPECT_FALSE(frame->View().sameEnabled);
    frame->SelectItem(1);
    EXPECT_TRUE(frame->View().sameEnabled);
    frame->cbStuntChange(40);
    frame->SpeedChange(9);
    frame->DelayChange(20);
    frame->SbtnSamestClick();
    for (int i : {2, 3}) {
        EXPECT_EQ(Item(i).Stunt(), 40);
        EXPECT_EQ(Item(i).Speed(), 9);
        EXPECT_EQ(Item(i).Interval(), 20);
    }
    // Item 0 lies before the selected item and keeps the 3 it got from the editor.
    EXPECT_EQ(Item(0).Stunt(), 3);
}

TEST_F(FlashTextFrameTest, DeletingTheOnlyItemDisablesTheControlsAndReportsOnce) {
    frame->sbtnNewClick();
    const auto picture = Item(0).PicturePath();
    const auto list = Item(0).RealFileName();
    messages.clear();
    frame->sbtnDelClick();
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    EXPECT_FALSE(frame->View().editEnabled);
    // Comparing the whole vector makes a second report fail the test just as a wrong flag would.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE(std::filesystem::exists(picture));  // no project file yet
    EXPECT_TRUE(std::filesystem::exists(list));      // the list file is kept
}

TEST_F(FlashTextFrameTest, AlphaWithoutASelectionOnlyShowsTheValue) {
    messages.clear();
    frame->BkAlphaChange(40);
    EXPECT_EQ(frame->View().bkAlpha, 40);
    EXPECT_TRUE(messages.empty());
    frame->sbtnNewClick();
    messages.clear();
    frame->BkAlphaChange(30);
    EXPECT_EQ(Item(0).Background().FBkAlpha, 30);
    // With an item selected, the same call stores the value and sends one report, with file set
    // and bk clear.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST_F(FlashTextFrameTest, BlankNameBecomesText) {
    frame->sbtnNewClick();
    frame->NameChange("  ");
    // Two spaces count as blank, and the fallback carries no number, unlike the names given to new
    // items.
    EXPECT_EQ(Item(0).FileName(), "Text");
    frame->NameChange("Sale");
    EXPECT_EQ(frame->View().names[0], "Sale");
}

}  // namespace
}  // namespace kav::editors::flashtext
