/*
 * Exercises FrameMain with no form around it: the host's callbacks are lambdas, and typed text
 * goes straight into the change, exit and commit methods. A test looks at up to three results of
 * such a call: the text handed back for the edit box, the value stored in the area, and the
 * messages that reached the owner window. Changes made directly on the area serve as set-up and
 * send nothing. The last test is separate and checks the popup placement arithmetic with plain
 * rectangles and points.
 */
#include "player/editors/framebase/frame_main.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/win/messages.h"
#include "player/editors/framebase/frame_messages.h"
#include "player/editors/framebase/popup_placement.h"
#include "player/model/core/element_container.h"

namespace kav::editors::framebase {
namespace {

using kav::model::TElementContainer;

struct Sent {
    uint32_t message = 0;
    kav::win::WParam wParam = 0;
    kav::win::LParam lParam = 0;
    TAreaUpdateRec rec;
    // Leaves `rec` out, so two property messages with different records compare equal; a test that
    // cares about the record checks its fields one by one.
    friend bool operator==(const Sent& a, const Sent& b) {
        return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
    }
};

// A frame over a 100 x 50 area at (10, 10), third in its program, on a 320 x 160 play window; the
// owner window records every message it receives.
class FrameMainTest : public ::testing::Test {
  protected:
    // The owner's handlers are bound before the frame exists, so a message sent while CreateIt
    // runs would be recorded too. Tests that expect an empty `sent_` without clearing it therefore
    // also prove that setting up is silent.
    FrameMainTest() {
        for (uint32_t message : {WM_AREA_GEOMETRY, WM_AREA_ROTATE, WM_AREA_BORDER, WM_AREA_PROPERTIES})
            owner.Bind(message, [this, message](kav::win::WParam w, kav::win::LParam l) {
                Sent sent{message, w, l, {}};
                // The lParam of this message is the address of a record. The record is copied
                // while the handler runs, because the tests look at it after the sender has
                // returned, and the address is replaced by 0 to keep the recorded value
                // predictable.
                if (message == WM_AREA_PROPERTIES) {
                    sent.rec = *reinterpret_cast<const TAreaUpdateRec*>(l);
                    sent.lParam = 0;
                }
                sent_.push_back(sent);
                return kav::win::LResult{0};
            });
        area =
            std::make_unique<TElementContainer>("text", 3, 2, "Program1", "{prog}", "Area3", 10, 10, 100, 50);
        area->SetPName("Area3");
        FrameMainHost host;
        host.playSize = [] { return QSize(320, 160); };
        host.ownerWindow = [this] { return owner.handle(); };
        host.renameNode = [this](const std::string& name) { renamed.push_back(name); };
        frame = std::make_unique<FrameMain>(std::move(host));
        // The 2 and 3 repeat the numbers given to the area above. They differ on purpose of
        // checking: geometry, rotation and border messages carry the 3, the property record
        // carries the 2.
        frame->CreateIt(area.get(), "text", "Program1", 2, 3);
    }

    // Members are destroyed in reverse order, so the frame goes first, while the area it was given
    // by raw pointer and the owner window its host lambda refers to still exist.
    kav::win::MessageWindow owner;
    std::vector<Sent> sent_;
    std::vector<std::string> renamed;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<FrameMain> frame;
};

TEST_F(FrameMainTest, FillingCopiesTheAreaAndSendsNothing) {
    area->SetBorderWidth(2);
    area->SetAlpha(70);
    frame->addcontent();
    EXPECT_EQ(frame->View().name, "Area3");
    EXPECT_EQ(frame->View().border, 2);
    EXPECT_TRUE(frame->View().colorEnabled);
    EXPECT_EQ(frame->View().x, "10");
    EXPECT_EQ(frame->View().width, "100");
    EXPECT_EQ(frame->View().alpha, "70");
    // After filling, the frame must be ready for the operator: `bInit` is down again, since a
    // change arriving while it is set is ignored, as the rename test shows.
    EXPECT_TRUE(frame->FSendMsg);
    EXPECT_FALSE(frame->bInit);
    EXPECT_TRUE(sent_.empty());
}

// Typed positions are kept inside the 320 x 160 play window before they are stored and sent.
TEST_F(FrameMainTest, PositionsAreClampedToThePlayWindow) {
    struct Case {
        bool xAxis;
        int32_t extent;  // the area's width or height
        QString typed;
        QString shown;
        int32_t stored;
    };
    // For X 250 and width 100 the end would be 350, past 320, so X becomes 320 - 100 = 220. With
    // width 400 the same sum gives -80, which is raised to 0. For Y 150 and height 50 the result
    // is 160 - 50 = 110.
    const Case cases[] = {
        {true, 100, "40", "40", 40},    {true, 100, "250", "220", 220},  // X + W beyond PW: X = PW - W
        {true, 100, "-5", "0", 0},      {true, 400, "10", "0", 0},       // wider than the play window
        {false, 50, "150", "110", 110}, {false, 50, "-1", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        sent_.clear();
        if (c.xAxis)
            area->SetWidth(c.extent);
        else
            area->SetHeight(c.extent);
        const QString shown = c.xAxis ? frame->SpeStartXChange(c.typed) : frame->SpeStartYChange(c.typed);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(c.xAxis ? area->StartX() : area->StartY(), c.stored);
        ASSERT_EQ(sent_.size(), 1u);
        // A move carries the area's number 3 and lParam 0; a committed size carries lParam 1.
        EXPECT_EQ(sent_[0], (Sent{WM_AREA_GEOMETRY, 3, 0, {}}));
    }
}

// A position moved back from the far edge says which size does not fit from the typed one; a kept
// position or one raised from below 0 says nothing.
TEST_F(FrameMainTest, APositionMovedBackFromTheFarEdgeSaysWhy) {
    struct Case {
        bool xAxis;
        int32_t extent;
        QString typed;
        QString note;
    };
    // The note quotes the typed value, not the corrected one. Its limit is never below 0: an area
    // 400 wide on a 320 wide screen gives "at most 0" rather than -80. A position that ends
    // exactly on the edge, 220 + 100 = 320, fits and gives no note.
    const Case cases[] = {
        {true, 100, "250",
         "Left 250 does not fit: the area is 100 pixels wide and the screen 320, so Left is at most 220. "
         "Reduce the area's width first to place it further right."},
        {true, 400, "10",
         "Left 10 does not fit: the area is 400 pixels wide and the screen 320, so Left is at most 0. "
         "Reduce the area's width first to place it further right."},
        {false, 50, "111",
         "Top 111 does not fit: the area is 50 pixels high and the screen 160, so Top is at most 110. "
         "Reduce the area's height first to place it further down."},
        {true, 100, "220", ""},  // ends on the far edge
        {false, 50, "110", ""},
        {true, 100, "-5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (c.xAxis)
            area->SetWidth(c.extent);
        else
            area->SetHeight(c.extent);
        if (c.xAxis)
            frame->SpeStartXChange(c.typed);
        else
            frame->SpeStartYChange(c.typed);
        EXPECT_EQ(frame->PositionNote(), c.note);
    }
    // The next change that is kept clears the note.
    area->SetWidth(100);
    frame->SpeStartXChange("250");
    frame->SpeStartXChange("2");
    EXPECT_EQ(frame->PositionNote(), "");
}

// An empty box is left empty while typing, so the operator can clear it before entering a new
// number. Leaving the box settles it as 0, which is then stored and sent once.
TEST_F(FrameMainTest, EmptyPositionWaitsForTheExitAndThenIsZero) {
    EXPECT_EQ(frame->SpeStartXChange(""), "");
    EXPECT_EQ(area->StartX(), 10);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(frame->SpeStartXExit(""), "0");
    EXPECT_EQ(area->StartX(), 0);
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(FrameMainTest, TypedSizeIsCutAndStoredOnlyOnCommit) {
    // X is 10: at most 310 fit.
    EXPECT_EQ(frame->SpeWidthChange("500"), "310");
    EXPECT_EQ(frame->SpeWidthChange("200"), "200");
    EXPECT_EQ(area->Width(), 100);
    EXPECT_TRUE(sent_.empty());
    // The change calls above only correct the text in the box; this commit is what alters the area
    // and sends the message.
    EXPECT_EQ(frame->SpeWidthCommit("200", false), "200");
    EXPECT_EQ(area->Width(), 200);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], (Sent{WM_AREA_GEOMETRY, 3, 1, {}}));
}

TEST_F(FrameMainTest, SmallOrEmptySizesBecomeSixteen) {
    struct Case {
        QString typed;
        bool enter;
    };
    for (const Case& c :
         {Case{"", false}, Case{"", true}, Case{"0", true}, Case{"0", false}, Case{"8", true}}) {
        SCOPED_TRACE(c.typed.toStdString());
        sent_.clear();
        // Restores a height other than 16 before each case, so that the 16 found afterwards comes
        // from this commit and not from the previous one.
        area->SetHeight(50);
        EXPECT_EQ(frame->SpeHeightCommit(c.typed, c.enter), "16");
        EXPECT_EQ(area->Height(), 16);
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].lParam, 1);
    }
}

TEST_F(FrameMainTest, BorderNoneDisablesTheColourAndSendsOnce) {
    area->SetBorderWidth(1);
    // Fills the view again, because the border was set on the area itself; the colour starts
    // enabled and the later check sees it switched off.
    frame->addcontent();
    frame->cbBorderChange(0);
    EXPECT_EQ(area->BorderWidth(), 0);
    EXPECT_FALSE(frame->View().colorEnabled);
    // Choosing the border the area already has is no change, so the count below stays at one
    // message.
    frame->cbBorderChange(0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], (Sent{WM_AREA_BORDER, 3, 0, {}}));
}

TEST_F(FrameMainTest, GaugeReleaseSetsTheAreaAlphaAndReportsProperties) {
    // A release of the gauge opened for the background's transparency must leave the area's own
    // value at 100 and send nothing; the style passed along decides which value is meant.
    frame->OnGaugeValue(static_cast<int32_t>(GaugeStyle::BackgroundAlpha), 55);
    EXPECT_EQ(area->Alpha(), 100);
    EXPECT_TRUE(sent_.empty());
    frame->OnGaugeValue(static_cast<int32_t>(GaugeStyle::AreaAlpha), 40);
    EXPECT_EQ(area->Alpha(), 40);
    EXPECT_EQ(frame->View().alpha, "40");
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].message, WM_AREA_PROPERTIES);
    EXPECT_EQ(sent_[0].rec.area, 2);
    EXPECT_EQ(sent_[0].rec.changeFile, 0);
    EXPECT_EQ(sent_[0].rec.changeBackground, 0);
}

TEST_F(FrameMainTest, NameRenamesTheAreaAndTheNodeWithoutAMessage) {
    frame->NameTextChange("Headline");
    EXPECT_EQ(area->PName(), "Headline");
    EXPECT_EQ(renamed, std::vector<std::string>{"Headline"});
    EXPECT_TRUE(sent_.empty());
    // Raises the flag by hand to imitate a name box being filled by the program: the text change
    // must then not rename the area.
    frame->bInit = true;
    frame->NameTextChange("Other");
    EXPECT_EQ(area->PName(), "Headline");
}

TEST_F(FrameMainTest, RotationAndLockReport) {
    frame->CbrotateChange(2);
    frame->ckbLockClick(true);
    EXPECT_EQ(area->Rotate(), 2);
    EXPECT_TRUE(area->Locked());
    // Locking is reported as a geometry message with lParam 0, the same form as a move.
    EXPECT_EQ(sent_, (std::vector<Sent>{{WM_AREA_ROTATE, 3, 0, {}}, {WM_AREA_GEOMETRY, 3, 0, {}}}));
}

// A default QSize is invalid, so there is no screen to fit into and the limit is 65536. The width
// commit is cut to that number even though X is 300 by then.
TEST(FrameMainUnknownPlayWindow, OnlyTheEditRangeLimits) {
    TElementContainer area("text", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 100, 50);
    FrameMainHost host;
    host.playSize = [] { return QSize(); };  // no play window yet
    FrameMain frame(std::move(host));
    frame.CreateIt(&area, "text", "Program1", 0, 1);
    EXPECT_EQ(frame.SpeStartXChange("300"), "300");
    EXPECT_EQ(frame.SpeWidthChange("900"), "900");
    EXPECT_EQ(frame.SpeWidthCommit("99999", true), "65536");
    // The commit above left the area 65536 wide, so no room remains for X: 65536 - 65536 = 0.
    EXPECT_EQ(frame.SpeStartXChange("99999"), "0");  // the edits' range is no screen to name
    EXPECT_EQ(frame.PositionNote(), "");
}

TEST(PopupPlacement, GaugeGoesBelowAboveOrLeftOfTheControl) {
    const QSize popup(124, 20);
    const QSize screen(800, 600);
    struct Case {
        QRect control;
        QPoint at;
    };
    // Below means top plus height, 100 + 22 = 122. At 590 the popup would end at 590 + 8 + 20 =
    // 618, past 600, so it starts at 590 - 20 = 570. At 750 it would end at 874, so it starts at
    // 750 + 40 - 124 = 666; the edge used is x plus width, one more than QRect::right() returns.
    const Case cases[] = {
        {QRect(100, 100, 60, 22), QPoint(100, 122)},  // below
        {QRect(100, 590, 60, 8), QPoint(100, 570)},   // too low: above
        {QRect(750, 100, 40, 22), QPoint(666, 122)},  // too narrow: ends at the right edge
        {QRect(10, 5, 30, 8), QPoint(10, 13)},
        {QRect(-50, 595, 20, 10), QPoint(0, 575)},  // negative left raised to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupAtRect(c.control, popup, screen), c.at) << c.control.x() << "," << c.control.y();
    // Each axis is corrected by itself: 800 - 124 = 676 and 600 - 20 = 580.
    EXPECT_EQ(PopupAtMouse(QPoint(790, 595), popup, screen), QPoint(676, 580));
    EXPECT_EQ(PopupAtMouse(QPoint(5, 5), popup, screen), QPoint(5, 5));
    // The cursor less the popup's size: 400 - 382 = 18 and 300 - 182 = 118. In the next check both
    // differences are negative and become 0.
    EXPECT_EQ(PopupEndingAtMouse(QPoint(400, 300), QSize(382, 182)), QPoint(18, 118));
    EXPECT_EQ(PopupEndingAtMouse(QPoint(100, 50), QSize(382, 182)), QPoint(0, 0));
}

}  // namespace
}  // namespace kav::editors::framebase
