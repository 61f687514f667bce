/*
 * Tests the CopyAreaFrame logic without widgets, calling the handlers that the form's signals
 * would call. The fixture keeps a small program in memory and counts updateareaproper calls in
 * messages, so a test can check both what was stored and whether the change was announced. Select
 * repeats what the main window does on a selection, and calling it again shows how the frame
 * reacts to areas renamed or deleted in between.
 */
#include "player/editors/copyarea/copy_area_frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::copyarea {
namespace {

using kav::model::TElementContainer;
using kav::model::TMCopyarea;

class CopyAreaFrameTest : public ::testing::Test {
  protected:
    CopyAreaFrameTest() : program("Program1", kav::model::kNormalProgram) {
        kav::model::RegisterCopyAreaKind(factory);
        // The pointer stays good when AddArea appends more areas, since the list holds unique_ptrs
        // and the containers themselves don't move.
        copy = &AddArea("copy", "Copy1", 0, 0, 64, 64);
        CopyAreaFrameHost host;
        host.updateareaproper = [this] { ++messages; };
        frame = std::make_unique<CopyAreaFrame>(std::move(host));
    }
    // The area number is the list size plus one, so Copy1 gets 1 and the next area 2. Areas are
    // added before Select so that addzonelist finds them.
    TElementContainer& AddArea(const char* type, const char* name, int x, int y, int w, int h) {
        program.fPlayAreaList.push_back(
            std::make_unique<TElementContainer>(type, static_cast<int>(program.fPlayAreaList.size()) + 1, 0,
                                                "Program1", "{prog}", name, x, y, w, h, factory));
        return *program.fPlayAreaList.back();
    }
    // The lists must be filled first: binding checks the element's stored source area against
    // them.
    void Select() {
        frame->addzonelist(&program);
        frame->addcontent(copy);
    }
    // Dereferences without a check, so Select has to run before this or Source is used.
    TMCopyarea& Element() { return *frame->Element(); }
    std::array<int32_t, 4> Source() {
        return {Element().FCopysource_x, Element().FCopysource_y, Element().FCopysource_w,
                Element().FCopysource_h};
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::TPlayD3DBillList program;
    TElementContainer* copy = nullptr;
    std::unique_ptr<CopyAreaFrame> frame;
    int messages = 0;
};

// The area starts with no element, and binding creates one, selects it and gives it the default
// source of 256 by 256 at the origin.
TEST_F(CopyAreaFrameTest, AnEmptyAreaGetsADesktopCopyElement) {
    Select();
    ASSERT_EQ(copy->ElementList.size(), 1u);
    EXPECT_EQ(Element().ElementName, "复制区域1");
    EXPECT_EQ(Element().FileName(), "复制区域1");
    EXPECT_EQ(copy->SelElementName(), Element().Uniqulid());
    const CopyAreaFrameView& v = frame->View();
    EXPECT_EQ(v.kind, 0);
    EXPECT_TRUE(v.sourceEnabled);
    EXPECT_EQ(v.source, (std::array<std::string, 4>{"0", "0", "256", "256"}));
    EXPECT_TRUE(v.background);
}

// Copy areas can't be a source for one another, so a second one doesn't make the program choice
// available. Asking for style 1 anyway leaves both the element and the view on the desktop.
TEST_F(CopyAreaFrameTest, OnlyCopyAreasOfferOnlyTheDesktop) {
    AddArea("copy", "Copy2", 0, 0, 32, 32);
    Select();
    EXPECT_FALSE(frame->View().programKindOffered);
    frame->cmbCopyStyleChange(1);
    EXPECT_EQ(Element().FCopystyle, 0);
    EXPECT_EQ(frame->View().kind, 0);
}

TEST_F(CopyAreaFrameTest, ChoosingAProgramAreaCopiesItsRectangle) {
    AddArea("text", "Text1", 10, 20, 400, 100);
    AddArea("copy", "Copy2", 0, 0, 32, 32);
    AddArea("picture", "Pic1", 5, 5, 8, 70000);
    Select();
    // Copy areas are left out, so list indexes differ from program positions: Pic1 is entry 1 here
    // but fPlayAreaList[3].
    EXPECT_EQ(frame->View().areaNames, (std::vector<std::string>{"Text1", "Pic1"}));
    const int before = messages;
    frame->cmbCopyStyleChange(1);
    EXPECT_FALSE(frame->View().sourceEnabled);
    frame->cmbAeraListChange(0);
    EXPECT_EQ(Source(), (std::array<int32_t, 4>{10, 20, 400, 100}));
    EXPECT_EQ(Element().FCopyareaname, "Text1");
    EXPECT_EQ(Element().FCopyAreauniquid, program.fPlayAreaList[1]->ECuniqulid());
    EXPECT_EQ(Element().FCopyAreaindex, 0);
    // One notification for each of the two changes, the style and the area.
    EXPECT_EQ(messages, before + 2);
    // The same area again changes nothing.
    frame->cmbAeraListChange(0);
    EXPECT_EQ(messages, before + 2);
    // Sizes are held to the boxes' range.
    frame->cmbAeraListChange(1);
    // Pic1 is 8 by 70000: the width is raised to 16 and the height cut to 65536, while the
    // position 5, 5 is taken over unchanged.
    EXPECT_EQ(Source(), (std::array<int32_t, 4>{5, 5, 16, 65536}));
    // A renamed copied area is picked up on the next selection.
    program.fPlayAreaList[3]->SetPName("Renamed");
    Select();
    // The stored name was still "Pic1" when the area was bound again, so the area can't have been
    // found by its name.
    EXPECT_EQ(frame->View().areaIndex, 1);
    EXPECT_EQ(Element().FCopyareaname, "Renamed");
}

TEST_F(CopyAreaFrameTest, ADeletedSourceAreaFallsBackToTheDesktopAndNotifies) {
    AddArea("text", "Text1", 10, 20, 400, 100);
    Select();
    frame->cmbCopyStyleChange(1);
    frame->cmbAeraListChange(0);
    // Removes Text1, the area just chosen as source. The element still refers to it until the next
    // Select.
    program.fPlayAreaList.pop_back();
    const int before = messages;
    Select();
    EXPECT_EQ(Element().FCopystyle, 0);
    EXPECT_EQ(Source(), kFallbackSource);
    EXPECT_EQ(frame->View().kind, 0);
    EXPECT_TRUE(frame->View().sourceEnabled);
    // The fallback changes the element during binding, so it is announced like an edit by the
    // user.
    EXPECT_EQ(messages, before + 1);
}

TEST_F(CopyAreaFrameTest, SourceBoxesCommitOnEnterOnly) {
    Select();
    // The rows run in order on one element, so each stored rectangle builds on the row before. An
    // empty text keeps the last value, as with Left staying at 120. Letters turn a position into 0
    // and a width into 16, and a height of 0 becomes 256. A width of 8 is stored as typed, below
    // the 16 that leaving the box would enforce.
    const struct {
        SourceBox box;
        const char* typed;
        const char* shown;
        std::array<int32_t, 4> stored;
    } cases[] = {
        {SourceBox::Left, "120", "120", {120, 0, 256, 256}},
        {SourceBox::Top, "-30", "-30", {120, -30, 256, 256}},
        {SourceBox::Left, "", "120", {120, -30, 256, 256}},
        {SourceBox::Top, "ab", "0", {120, 0, 256, 256}},
        {SourceBox::Width, "8", "8", {120, 0, 8, 256}},
        {SourceBox::Width, "abc", "16", {120, 0, 16, 256}},
        {SourceBox::Height, "0", "256", {120, 0, 16, 256}},
        {SourceBox::Height, "", "256", {120, 0, 16, 256}},
        {SourceBox::Height, "480", "480", {120, 0, 16, 480}},
    };
    for (const auto& c : cases) {
        const int before = messages;
        EXPECT_EQ(frame->SourceEnter(c.box, c.typed), c.shown) << c.typed;
        EXPECT_EQ(Source(), c.stored) << c.typed;
        // Enter notifies even when the stored value ends up the same, as in the rows with empty
        // text.
        EXPECT_EQ(messages, before + 1) << c.typed;
    }
    // Leaving a box stores nothing; a size is only brought into range.
    EXPECT_EQ(frame->SourceExit(SourceBox::Left, "77"), "77");
    EXPECT_EQ(frame->SourceExit(SourceBox::Width, "3"), "16");
    EXPECT_EQ(frame->SourceExit(SourceBox::Height, "99999"), "65536");
    // Still the rectangle from the last row of the table, so none of the three exits reached the
    // element.
    EXPECT_EQ(Source(), (std::array<int32_t, 4>{120, 0, 16, 480}));
}

TEST_F(CopyAreaFrameTest, SelectManualUsesThePickerOrDoesNothingWithoutIt) {
    Select();
    const int before = messages;
    // The fixture's host has no pickRegion, so the click returns without a change or a
    // notification.
    frame->BtnselcopyClick();
    EXPECT_EQ(Source(), kFallbackSource);
    EXPECT_EQ(messages, before);

    std::array<int32_t, 4> seen{};
    CopyAreaFrameHost host;
    host.updateareaproper = [this] { ++messages; };
    host.languageId = [] { return 2052; };
    // The rectangle goes both ways: it arrives holding the current source and carries the picked
    // one back.
    host.pickRegion = [&seen](int32_t language, std::uintptr_t, std::array<int32_t, 4>& rect) {
        EXPECT_EQ(language, 2052);
        seen = rect;
        rect = {30, 40, 300, 200};
    };
    frame = std::make_unique<CopyAreaFrame>(std::move(host));
    // The new frame is bound to nothing yet. Selecting binds it to the element the first frame
    // created, which still has the fallback source.
    Select();
    frame->SourceEnter(SourceBox::Left, "5");
    frame->BtnselcopyClick();
    // The left edge of 5 entered just before is included, so the picker opens on the committed
    // source and not on the defaults.
    EXPECT_EQ(seen, (std::array<int32_t, 4>{5, 0, 256, 256}));
    EXPECT_EQ(Source(), (std::array<int32_t, 4>{30, 40, 300, 200}));
    EXPECT_EQ(frame->View().source, (std::array<std::string, 4>{"30", "40", "300", "200"}));
}

// Speed, hold time and the crop switch are stored without a notification, while effect, background
// and colour each send one.
TEST_F(CopyAreaFrameTest, TimingStoresSilentlyAndTheRestNotifies) {
    Select();
    int before = messages;
    frame->cbspeedChange(9);
    frame->SpEdtDelayChange(99);
    frame->Chk_cropClick(true);
    EXPECT_EQ(messages, before);
    EXPECT_EQ(Element().FCopySpeed, 9);
    EXPECT_EQ(Element().FCopyStaytime, 99);
    EXPECT_TRUE(Element().FCopyCut);
    EXPECT_TRUE(frame->View().cutEnabled);
    frame->cbEffectionChange(2);
    frame->chk_copybksetupClick(false);
    frame->ColorPickerBtn_singleChange(0x00FF00);
    EXPECT_EQ(messages, before + 3);
    EXPECT_EQ(Element().FCopystretch, 2);
    EXPECT_FALSE(Element().FCopybk);
    EXPECT_EQ(Element().FCopybkcolor, 0x00FF00);
    // Binding runs the background box's handler when its state changes.
    auto other = std::make_unique<TElementContainer>("copy", 9, 0, "Program1", "{prog}", "Copy9", 0, 0, 64,
                                                     64, factory);
    // The view now has the background off, and a newly created copy element has it on. Binding the
    // other area is therefore a change of state, which accounts for the one message.
    before = messages;
    frame->addcontent(other.get());
    EXPECT_TRUE(frame->View().background);
    EXPECT_EQ(messages, before + 1);
    frame->setcutminmax(200, 100, true);
    // The largest offset leaves room for the smallest cut of 16: 200 - 16 = 184 across and 100 -
    // 16 = 84 down. The size itself may reach the full 200 by 100.
    EXPECT_EQ(frame->View().cutMax, (std::array<int32_t, 4>{184, 84, 200, 100}));
    EXPECT_EQ(frame->View().cutMin, (std::array<int32_t, 4>{0, 0, 16, 16}));
}

}  // namespace
}  // namespace kav::editors::copyarea
