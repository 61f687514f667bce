/*
 * Checks DatabaseFrame without any widgets, against a real element container and SQLite file. The
 * fixture's host callbacks stand in for the form: they run the dialog logic headless, record each
 * table editor request and collect the messages meant for the main window. Tests either add
 * elements through the frame's buttons or put them straight into the area and bind it again, then
 * compare the element, the view and the recorded messages.
 */
#include "player/editors/database/frame/database_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "player/editors/database/connection/sel_db_type.h"
#include "player/editors/database/table/tests/editor_fixture.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/database/database_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

using kav::model::TElementContainer;
using kav::model::TMDatabase;

// Members are destroyed in reverse order, so the frame goes before the area it borrows, and the
// area before the factory and the temporary folder.
class DatabaseFrameTest : public ::testing::Test {
  protected:
    DatabaseFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterDatabaseKind(factory);
        // The numbers return in the assertions: index 3 gives element index 2, and a new element
        // starts at x 10 with width 300.
        area = std::make_unique<TElementContainer>("database", 3, 0, "Program1", "{prog}", "Area1", 10, 20,
                                                   300, 100, factory);
        testing::MakeShopSqlite(home / "shop.db");
        DatabaseFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // The real dialogs, headless: SQLite chosen with the shop file (or a missing file when
        // `connects` is false), then the table editor closed.
        host.openConnection = [this](TMDatabase& element) {
            SelDbType dialog(SelDbTypeHost{});
            dialog.seldatabase = &element;
            dialog.FormShow();
            dialog.cmb_DBstyleChange(static_cast<int32_t>(DbKind::SQLite));
            dialog.SetSource(connects ? (home / "shop.db").string() : (home / "junk.db").string());
            // With `connects` false, the presence of junk.db picks the outcome: if it exists, the
            // connection is tried and fails; if not, the dialog is cancelled.
            if (connects || std::filesystem::exists(home / "junk.db"))
                dialog.Button1Click();
            else
                dialog.Button2Click();
        };
        host.openTableEditor = [this](const TableEditRequest& request) {
            // Recorded before the editor runs, so a request counts even if FormShow returns false.
            requests.push_back(request);
            SelDbEdit editor(SelDbEditHost{});
            editor.ed_mode = request.mode;
            editor.FMdatabase = request.element;
            editor.db_FileName = request.fileName;
            editor.ed_element_index = request.elementIndex;
            if (editor.FormShow()) editor.FormClose();
        };
        // No picture is ever chosen, which the background test relies on.
        host.choosePicture = [] { return std::optional<std::string>(); };
        frame = std::make_unique<DatabaseFrame>(std::move(host));
        frame->addcontent(area.get());
    }
    // The reference cast throws std::bad_cast if the element is of another kind; the index is not
    // checked, so tests assert the list size first where it matters.
    TMDatabase& Element(int index) {
        return dynamic_cast<TMDatabase&>(*area->ElementList[static_cast<size_t>(index)].element);
    }
    // Goes past the frame, whose view does not learn of the element until the test calls
    // addcontent again.
    void AddNamed(const std::string& name) {
        auto* element = area->AddItem(name, "database", area->ECuniqulid(), "");
        element->SetFileName(name);
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<DatabaseFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<TableEditRequest> requests;
    bool connects = true;
};

TEST_F(DatabaseFrameTest, AddConnectsEditsAndWritesTheTableFile) {
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMDatabase& element = Element(0);
    EXPECT_EQ(element.FileName(), "Database1");
    EXPECT_EQ(element.StartX(), 10);
    EXPECT_EQ(element.Width(), 300);
    EXPECT_TRUE(element.FFirstConnect);
    EXPECT_EQ(element.FProviderName, "SQLite");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, TableEditMode::New);
    EXPECT_EQ(requests[0].elementIndex, 2);
    EXPECT_EQ(requests[0].fileName, home / "temp" / (element.Uniqulid() + ".odbf"));
    EXPECT_EQ(element.FRealFileName, requests[0].fileName.string());
    EXPECT_TRUE(std::filesystem::exists(requests[0].fileName));
    EXPECT_NE(element.Uniqulid(), area->ECuniqulid());
    EXPECT_EQ(area->SelElementName(), element.Uniqulid());
    EXPECT_TRUE(frame->View().itemControlsEnabled);
    EXPECT_TRUE(frame->View().editEnabled);

    // The area is widened after the element was created; editing the table brings the element to
    // the new width.
    area->SetWidth(320);
    frame->sbtnEditClick();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].mode, TableEditMode::Edit);
    EXPECT_EQ(requests[1].fileName, requests[0].fileName);
    EXPECT_EQ(element.Width(), 320);
}

// One add succeeds, one fails its connection test and one is cancelled. Only the first may leave
// an element or reach the table editor, so a single request is recorded and the selection is back
// on Database1.
TEST_F(DatabaseFrameTest, FailedOrCancelledConnectionRemovesTheNewElement) {
    frame->sbtnNewClick();
    connects = false;
    kav::testing::WriteFileText(home / "junk.db", "not a database");
    frame->sbtnNewClick();  // the test fails
    std::filesystem::remove(home / "junk.db");
    frame->sbtnNewClick();  // cancelled
    ASSERT_EQ(area->ElementList.size(), 1u);
    EXPECT_EQ(frame->View().names, std::vector<std::string>{"Database1"});
    EXPECT_EQ(frame->View().selected, 0);
    EXPECT_EQ(requests.size(), 1u);
}

// With 1 and 3 taken the new element gets number 2, yet it is appended, so it sits at index 2 and
// is selected there.
TEST_F(DatabaseFrameTest, NewNameTakesTheFirstFreeNumber) {
    AddNamed("Database1");
    AddNamed("Database3");
    frame->addcontent(area.get());
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 3u);
    EXPECT_EQ(Element(2).FileName(), "Database2");
    EXPECT_EQ(frame->View().selected, 2);
}

TEST_F(DatabaseFrameTest, TransitionsAndAlignment) {
    const auto names = frame->addstuntlist();
    // "Random" plus 24 transitions fill indexes 0 to 24, so the first scrolling effect, 25, lies
    // just past this list.
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names[0], "Random");
    AddNamed("Database1");
    frame->addcontent(area.get());
    TMDatabase& element = Element(0);
    // A hold time different from kPageHold, so that the reset to 10 on the transition change is
    // visible.
    element.SetInterval(40);
    frame->cbStuntChange(5);
    EXPECT_EQ(element.Direction(), 5);
    EXPECT_EQ(element.Interval(), 10);
    EXPECT_EQ(frame->View().interval, 10);
    EXPECT_FALSE(frame->View().continuousSpeed);
    EXPECT_EQ(messages.size(), 1u);
    frame->cbStuntChange(5);
    EXPECT_EQ(messages.size(), 1u);  // the same transition again: no message

    frame->cbStuntChange(DatabaseFrame::kFirstScrollingEffect);
    EXPECT_EQ(element.Interval(), 1);
    EXPECT_TRUE(frame->View().continuousSpeed);
    EXPECT_FALSE(frame->View().holdEnabled);
    EXPECT_FALSE(frame->View().positionEnabled);

    // From here the count starts at zero: setting the same alignment again sends nothing, a new
    // alignment sends one message, and speed and hold time reach the element without adding
    // another.
    messages.clear();
    frame->PositionChange(element.FPosition);
    EXPECT_TRUE(messages.empty());
    frame->PositionChange(2);
    EXPECT_EQ(element.FPosition, 2);
    EXPECT_EQ(messages.size(), 1u);
    frame->SpeedChange(6);
    frame->DelayChange(33);
    EXPECT_EQ(element.Speed(), 6);
    EXPECT_EQ(element.Interval(), 33);
    EXPECT_EQ(messages.size(), 1u);
}

// Renaming and moving must reach both the element and the view without sending a message.
TEST_F(DatabaseFrameTest, RenameReorderAndDelete) {
    for (const char* name : {"Database1", "Database2", "Database3"})
        AddNamed(name);
    frame->addcontent(area.get());
    frame->NameChange("Prices");
    EXPECT_EQ(frame->View().names[0], "Prices");
    EXPECT_EQ(Element(0).FileName(), "Prices");

    EXPECT_FALSE(frame->View().upEnabled);
    frame->sbtnDownClick();
    EXPECT_EQ(Element(1).FileName(), "Prices");
    EXPECT_EQ(frame->View().selected, 1);
    EXPECT_TRUE(frame->View().upEnabled);
    EXPECT_TRUE(messages.empty());

    // The order is now Database2, Prices, Database3. Deleting index 0 keeps the selection at 0,
    // which is then Prices.
    frame->SelectItem(0);
    frame->sbtnDelClick();
    ASSERT_EQ(area->ElementList.size(), 2u);
    EXPECT_EQ(frame->View().selected, 0);
    EXPECT_EQ(frame->View().name, "Prices");
    frame->sbtnDelClick();
    frame->sbtnDelClick();
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_FALSE(frame->View().itemControlsEnabled);
    EXPECT_FALSE(frame->View().deleteEnabled);
    // All three deletions together produce just one message.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DatabaseFrameTest, BackgroundChangesReachTheElement) {
    AddNamed("Database1");
    frame->addcontent(area.get());
    TMDatabase& element = Element(0);
    frame->BackgroundCheck(true);
    EXPECT_TRUE(element.FBackground.FBkground);
    frame->BkShowModeChange(3);  // a picture without a file, none chosen: the plain colour
    EXPECT_EQ(element.FBackground.FBkShowMode, 4);
    frame->BkColorChange(0x123456);
    frame->BkAlphaChange(140);
    frame->GradientColourChange(2, 0x00FF00);
    EXPECT_EQ(element.FBackground.FBkColor, 0x123456);
    // The 140 passed above is limited to 100.
    EXPECT_EQ(element.FBackground.FBkAlpha, 100);
    EXPECT_EQ(element.FBackground.FBKgradientC, 0x00FF00);
    // Background changes report changebk false and changefile true, with at least one message for
    // each of the five calls above.
    for (const auto& m : messages)
        EXPECT_EQ(m, std::make_pair(false, true));
    EXPECT_GE(messages.size(), 5u);
}

}  // namespace
}  // namespace kav::editors::database
