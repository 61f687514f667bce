/*
 * Tests the cell frame at two levels. Most tests drive CellFrame directly on a 128 x 64 area, with
 * a host that records requests and messages and runs the real GridEditor without a window. The
 * last two build the TframCell form and work it through Qt events and signals. Results are read
 * from the view, from the elements in the area and from the document and pack files on disk, so a
 * test that counts messages clears the list just before the step it measures.
 */
#include "player/editors/celltable/frame/cell_frame_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "player/editors/celltable/form/grid_edit_form.h"
#include "player/editors/celltable/grid_editor.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::celltable {
namespace {

using kav::model::TElementContainer;
using kav::model::TMCell;

// Each test gets its own area, frame and temporary folder. The area starts empty, and a test binds
// it with addcontent before using the frame.
class CellFrameTest : public ::testing::Test {
  protected:
    // The transition list and the cell kind are registered before the area and the frame are
    // built, so that both are ready when tables are created.
    CellFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterCellKind(factory);
        area = std::make_unique<TElementContainer>("cell", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 128, 64,
                                                   factory);
        CellFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // The real editor, headless: a new 2 x 2 table, saved on close.
        host.openEditor = [this](const GridEditRequest& request) {
            // The request is recorded first, then the editor runs to its end, so the document has
            // been written by the time the frame continues after this callback.
            requests.push_back(request);
            GridEditor editor;
            editor.ed_FileName = request.fileName;
            editor.ed_editmode = request.editmode;
            editor.ed_showwidth = request.showwidth;
            editor.ed_showheight = request.showheight;
            editor.tablecol = editor.tablerow = 2;
            editor.Show("DejaVu Sans");
            editor.Close();
        };
        // Reads the member at call time, so a test can turn a saved project into an unsaved one
        // halfway through.
        host.projectFileName = [this] { return projectFile; };
        host.confirmSameSettings = [] { return true; };
        frame = std::make_unique<CellFrame>(std::move(host));
    }
    // The index must be within the list, as operator[] does not check it. An element of another
    // kind makes the reference cast throw std::bad_cast, which fails the test.
    TMCell& Cell(int index) {
        return dynamic_cast<TMCell&>(*area->ElementList[static_cast<size_t>(index)].element);
    }

    // Members are destroyed in reverse order: the frame goes before the area it points to, and the
    // folder outlives both.
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<CellFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<GridEditRequest> requests;
    std::string projectFile;
};

// With no table to read, the view falls back to defaults such as speed 2, and binding the area
// sends no message.
TEST_F(CellFrameTest, EmptyAreaDisablesTheTableControls) {
    frame->addcontent(area.get());
    EXPECT_FALSE(frame->View().tableControlsEnabled);
    EXPECT_FALSE(frame->View().editEnabled);
    EXPECT_EQ(frame->View().speed, 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CellFrameTest, NewTableIsNamedEditedAndPacked) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMCell& cell = Cell(0);
    EXPECT_EQ(cell.FileName(), "Table1");
    EXPECT_EQ(frame->View().names, std::vector<std::string>{"Table1"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].editmode, 0);
    EXPECT_EQ(requests[0].showwidth, 128);
    // The size offered to the editor is that of the area, 128 x 64, which the fixture set.
    EXPECT_EQ(requests[0].showheight, 64);
    EXPECT_EQ(requests[0].fileName, (home / "temp" / (cell.Uniqulid() + ".orvg")).string());
    EXPECT_EQ(cell.RealFileName(), requests[0].fileName);
    EXPECT_TRUE(std::filesystem::exists(cell.PackPath()));
    EXPECT_EQ(cell.DocCount(), 1);
    EXPECT_EQ(area->SelElementName(), cell.Uniqulid());
    EXPECT_TRUE(frame->View().tableControlsEnabled);
    // Table1 and Table3 present: the next is Table2.
    frame->sbtnNewClick();
    // The second click made Table2 and selected it, so this rename leaves Table1 and Table3. A
    // name built from the count, 2 + 1, would clash with Table3; the search for the first free
    // number gives Table2.
    frame->NameChange("Table3");
    frame->sbtnNewClick();
    EXPECT_EQ(Cell(2).FileName(), "Table2");
}

TEST_F(CellFrameTest, TransitionGroupsDecideTheRebuild) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    TMCell& cell = Cell(0);
    frame->cmbStuntChange(5);
    // Deleting the pack makes a rebuild visible: the file exists again only if the frame wrote it
    // anew.
    std::filesystem::remove(cell.PackPath());
    messages.clear();
    frame->cmbStuntChange(12);  // page transition to page transition
    EXPECT_FALSE(std::filesystem::exists(cell.PackPath()));
    EXPECT_TRUE(messages.empty());
    frame->cmbStuntChange(24);  // the static show: its own speed list, still pages
    EXPECT_FALSE(std::filesystem::exists(cell.PackPath()));
    EXPECT_TRUE(frame->View().continuousSpeed);
    EXPECT_FALSE(frame->View().holdEnabled);
    frame->cmbStuntChange(25);  // into the continuous moves
    EXPECT_TRUE(std::filesystem::exists(cell.PackPath()));
    // The list was cleared before the change to 12, so this one message covers all three changes:
    // 5 to 12 and 12 to 24 sent nothing, and 24 to 25 sent it along with the rebuild.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_pair(false, false));
    EXPECT_EQ(cell.Stunt(), 25);
}

TEST_F(CellFrameTest, ContinuousMovesCapTheSpeed) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    // Speed 9 is valid for page transitions but above 5, the highest index for the continuous
    // moves, so the change to 26 lowers it to 5 in both the table and the view.
    frame->SpeedChange(9);
    frame->cmbStuntChange(26);
    EXPECT_EQ(Cell(0).Speed(), 5);
    EXPECT_EQ(frame->View().speed, 5);
    EXPECT_FALSE(frame->View().holdEnabled);
    EXPECT_EQ(Cell(0).Direction(), 0);
    frame->cmbStuntChange(0);
    // A continuous move starts with direction 0, while a transition without directions stores -1
    // and disables the list.
    EXPECT_EQ(Cell(0).Direction(), -1);
    EXPECT_FALSE(frame->View().directionEnabled);
}

TEST_F(CellFrameTest, SelectionSendsOneMessageUnlessTheOwnerSaysSkip) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    // A new table becomes the selected one, so the rename applies to index 1.
    frame->NameChange("Renamed");
    messages.clear();
    frame->SelectTable(0);
    EXPECT_EQ(messages.size(), 1u);
    frame->SelectTable(1);
    EXPECT_EQ(frame->View().name, "Renamed");
    EXPECT_EQ(frame->View().names[1], "Renamed");
    frame->BackgroundCheck(true);
    messages.clear();
    frame->SelectTable(0);
    frame->SelectTable(1);  // its background is on: applied as chosen, then the redraw
    // Table 0 has no background and sends one message; table 1 sends two, which makes 1 + 2 = 3.
    EXPECT_EQ(messages.size(), 3u);
    messages.clear();
    // The flag silences one selection and is then cleared, yet the area still remembers the new
    // index.
    frame->bimage_change = true;
    frame->SelectTable(0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(frame->bimage_change);
    EXPECT_EQ(area->Selectindex(), 0);
}

TEST_F(CellFrameTest, DeleteRemovesThePackOnlyWithoutAProjectFile) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    // The path is copied now because the element is gone after the delete.
    const auto kept = Cell(1).PackPath();
    // A project name that is not empty is enough to keep the pack; no such file has to exist.
    projectFile = "/somewhere/project.kav";
    frame->sbtnDelClick();  // the second table, of a saved project: its pack stays
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(area->ElementList.size(), 1u);
    EXPECT_EQ(frame->View().selected, 0);
    projectFile.clear();
    const auto gone = Cell(0).PackPath();
    messages.clear();
    frame->sbtnDelClick();
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_FALSE(frame->View().tableControlsEnabled);
    // Deleting the last table leaves nothing to select, so no message goes out.
    EXPECT_TRUE(messages.empty());
}

TEST_F(CellFrameTest, SameSettingsCopyDownAndMovesFollowTheSelection) {
    frame->addcontent(area.get());
    for (int i = 0; i < 3; ++i)
        frame->sbtnNewClick();
    frame->SelectTable(1);
    frame->cmbStuntChange(7);
    // The value counts half seconds, so 40 is a hold time of 20 seconds.
    frame->DelayChange(40);
    // The settings go from table 1 to the tables after it: table 2 takes them over and table 0
    // keeps its own.
    frame->SbtnSamestClick();
    EXPECT_EQ(Cell(2).Stunt(), 7);
    EXPECT_EQ(Cell(2).Interval(), 40);
    EXPECT_NE(Cell(0).Interval(), 40);
    // Taken by value before the move, since index 1 refers to another table afterwards.
    const std::string id = Cell(1).Uniqulid();
    frame->sbtnUpClick();
    EXPECT_EQ(Cell(0).Uniqulid(), id);
    EXPECT_EQ(frame->View().selected, 0);
    EXPECT_FALSE(frame->View().upEnabled);
    EXPECT_EQ(frame->View().names[0], "Table2");
}

TEST_F(CellFrameTest, PictureBackgroundWithoutAPictureFallsBackToPlainColour) {
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    frame->BackgroundCheck(true);
    // Kind 3 needs a picture. As none is chosen, the table ends up with kind 4, the plain colour,
    // and the view follows it.
    frame->BkShowModeChange(3);  // the picture dialog is cancelled
    EXPECT_EQ(Cell(0).Background().FBkShowMode, 4);
    EXPECT_EQ(frame->View().bkShowMode, 4);
    frame->BkAlphaChange(60);
    EXPECT_EQ(Cell(0).Background().FBkAlpha, 60);
    frame->BkColorChange(0x0000FF);
    EXPECT_EQ(Cell(0).Background().FBkColor, 0x0000FF);
}

// The frame as the main window shows it: "New/Open Table" opens the editor, the operator types
// into a cell and closes it; the list, the document and the pack follow.
TEST_F(CellFrameTest, FormNewTableThroughTheEditor) {
    kav::win::ScriptedPrompter prompter;
    int reported = 0;
    CellFrameWiring wiring;
    wiring.updateareaproper = [&](bool, bool) { ++reported; };
    wiring.projectFileName = [] { return std::string(); };
    TframCell form(prompter, std::move(wiring));
    form.resize(300, 500);
    form.show();
    form.addcontent(area.get());
    EXPECT_FALSE(form.sbtnEdit->isEnabled());
    EXPECT_GT(form.cmbStunt->count(), 1);
    // Has to be queued before the click: the click blocks in the editor's modal loop, and the
    // timer fires inside that loop to type and close the editor.
    QTimer::singleShot(0, [] {
        auto* editor = dynamic_cast<TfrmGridEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        QTextTable* table = editor->editor().table();
        const QRect caret = editor->RVE()->cursorRect(table->cellAt(0, 1).firstCursorPosition());
        // The click puts the caret into row 0, column 1, so the typed text lands in that cell.
        QTest::mouseClick(editor->RVE()->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(2, 0));
        QTest::keyClicks(editor->RVE(), "42");
        editor->close();
    });
    QTest::mouseClick(form.sbtnNew, Qt::LeftButton);
    ASSERT_EQ(form.lstboxCell->count(), 1);
    EXPECT_EQ(form.lstboxCell->item(0)->text(), "Table1");
    EXPECT_TRUE(form.sbtnEdit->isEnabled());
    // The document is loaded again from disk, so the check covers what was saved and not what the
    // editor held in memory.
    kav::foundation::RichDocument saved;
    ASSERT_TRUE(saved.LoadHtmlFile(Cell(0).RealFileName()));
    ASSERT_NE(FirstTable(saved.document()), nullptr);
    EXPECT_EQ(CellText(*FirstTable(saved.document()), 0, 1), "42");
    EXPECT_TRUE(std::filesystem::exists(Cell(0).PackPath()));
    EXPECT_GE(reported, 1);
    // A continuous move from the list: the hold time is disabled.
    form.cmbStunt->setCurrentIndex(26);
    EXPECT_FALSE(form.SpEdtDelay->isEnabled());
    EXPECT_TRUE(form.cbgridspeed_conu->isVisible());
}

// The background pages as the operator uses them: ".." on a texture page and on the gradient page opens
// the picker with that set; a click on an entry stores it in the table and reports the change.
TEST_F(CellFrameTest, FormTexturePagesOpenThePickerAndStoreTheChoice) {
    kav::win::ScriptedPrompter prompter;
    int reported = 0;
    CellFrameWiring wiring;
    wiring.updateareaproper = [&](bool, bool) { ++reported; };
    wiring.projectFileName = [] { return std::string(); };
    TframCell form(prompter, std::move(wiring));
    form.resize(300, 600);
    form.show();
    // Added straight to the area, without the editor. This must precede form.addcontent, which
    // fills the list from the area.
    ASSERT_NE(area->AddItem("Table1", "cell", area->ECuniqulid(), {}), nullptr);
    form.addcontent(area.get());
    form.chk_cellbksetup->setChecked(true);

    struct Case {
        int kind;  // the background kind chosen in ComboBox1
        QPushButton* button;
        kav::editors::framebase::TextureSet set;
        int entry;
    };
    const Case cases[] = {
        {0, form.background.texture1, kav::editors::framebase::TextureSet::Static, 4},
        {1, form.background.texture2, kav::editors::framebase::TextureSet::Animated, 9},
        {2, form.background.gradientStyle, kav::editors::framebase::TextureSet::Gradient, 3}};
    for (const Case& c : cases) {
        form.background.ComboBox1->setCurrentIndex(c.kind);
        ASSERT_EQ(form.background.RzPC_background->currentIndex(), c.kind);
        ASSERT_TRUE(c.button->isVisible()) << c.kind;
        QTest::mouseClick(c.button, Qt::LeftButton);
        // The picker has no meta-object of its own: found by its name.
        auto* picker = dynamic_cast<kav::editors::framebase::Tfrm_Res*>(form.findChild<QWidget*>("frm_Res"));
        ASSERT_NE(picker, nullptr) << c.kind;
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->picker().bkcustom_mode, c.set);
        ASSERT_GT(picker->ListView_static->count(), c.entry);
        // Choosing the kind may already have reported changes, so the click is compared with the
        // count just before it.
        const int before = reported;
        // Emitting the signal directly avoids having to scroll the entry into view for a real
        // click.
        emit picker->ListView_static->itemClicked(picker->ListView_static->item(c.entry));
        EXPECT_GT(reported, before) << c.kind;
        // Destroys the closed picker now. Otherwise findChild could return the old one in the next
        // round, and the form opens no second picker while the first still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto& bk = Cell(0).Background();
    EXPECT_EQ(bk.FBkShowMode, 2);
    // The two texture sets store the entry plus one, so 4 gives 5 and 9 gives 10, while the
    // gradient style is stored as it is, 3. Changing the kind keeps the numbers of the other
    // kinds.
    EXPECT_EQ(bk.FBKlomaraA, 5);
    EXPECT_EQ(bk.FBKlomaraB, 10);
    EXPECT_EQ(bk.FBKgradientstyle, 3);
}

}  // namespace
}  // namespace kav::editors::celltable
