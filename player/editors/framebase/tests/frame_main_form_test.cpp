#include "player/editors/framebase/frame_main_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "platform/win/prompt.h"
#include "player/editors/framebase/frame_messages.h"
#include "player/model/core/element_container.h"
#include "testing/pump_until.h"

namespace kav::editors::framebase {
namespace {

using kav::model::TElementContainer;

// The frame as the operator meets it: type a width and press Enter, open the transparency popup and
// release its slider.
TEST(TframMainForm, TypedSizeAndTransparencyReachTheArea) {
    kav::win::MessageWindow owner;
    std::vector<std::pair<uint32_t, kav::win::LParam>> sent;
    TAreaUpdateRec rec;
    for (uint32_t message : {WM_AREA_GEOMETRY, WM_AREA_PROPERTIES})
        owner.Bind(message, [&, message](kav::win::WParam, kav::win::LParam l) {
            if (message == WM_AREA_PROPERTIES) rec = *reinterpret_cast<const TAreaUpdateRec*>(l);
            sent.emplace_back(message, message == WM_AREA_PROPERTIES ? 0 : l);
            return kav::win::LResult{0};
        });
    TElementContainer area("text", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 64, 32);
    FrameMainHost host;
    host.playSize = [] { return QSize(256, 128); };
    host.ownerWindow = [&] { return owner.handle(); };
    TframMain form(std::move(host));
    form.addcontent(&area, "text", "Program1", 0, 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.SpeWidth->text(), "64");

    form.SpeWidth->setFocus();
    form.SpeWidth->selectAll();
    QTest::keyClicks(form.SpeWidth, "300");
    EXPECT_EQ(form.SpeWidth->text(), "256");  // cut to the play window while typing
    EXPECT_EQ(area.Width(), 64);
    QTest::keyClick(form.SpeWidth, Qt::Key_Return);
    EXPECT_EQ(area.Width(), 256);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::pair<uint32_t, kav::win::LParam>{WM_AREA_GEOMETRY, 1}));

    QTest::mouseClick(form.spbtn_alphaarea, Qt::LeftButton);
    TfrmGaugebar* gauge = form.Gauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->rckbr_Manual->value(), 100);
    QTest::mouseClick(form.spbtn_alphaarea, Qt::LeftButton);  // a second click opens nothing new
    EXPECT_EQ(form.Gauge(), gauge);
    gauge->rckbr_Manual->setValue(40);
    QTest::mouseRelease(gauge->rckbr_Manual, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return area.Alpha() == 40; }));
    EXPECT_EQ(form.edt_alphaarea->text(), "40");
    EXPECT_EQ(rec.area, 0);
    EXPECT_EQ(rec.changeFile, 0);
    gauge->close();
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.Gauge() == nullptr; }));
}

// Left typed key by key for an area 64 wide on a 256 wide play window: "1", "19" are kept, "193"
// would end past the edge, so the box shows 192, the operator is told which width does not fit and
// the box is chosen again, so that the next keys replace the corrected value.
TEST(TframMainForm, ALeftPastTheEdgeIsNamedAndTheBoxChosenAgain) {
    kav::win::MessageWindow owner;
    std::vector<kav::win::WParam> moved;
    owner.Bind(WM_AREA_GEOMETRY, [&](kav::win::WParam w, kav::win::LParam) {
        moved.push_back(w);
        return kav::win::LResult{0};
    });
    TElementContainer area("text", 1, 0, "Program1", "{prog}", "Area1", 8, 8, 64, 32);
    kav::win::ScriptedPrompter prompter;
    FrameMainHost host;
    host.playSize = [] { return QSize(256, 128); };
    host.ownerWindow = [&] { return owner.handle(); };
    host.prompter = &prompter;
    TframMain form(std::move(host));
    form.addcontent(&area, "text", "Program1", 0, 1);
    form.show();
    // Asked of the window system, which gives a shown window the focus with or without a window
    // manager; Qt's own note of an active window does not move the X server's focus.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.SpeStartX->setFocus();
    form.SpeStartX->selectAll();
    QTest::keyClicks(form.SpeStartX, "19");
    EXPECT_EQ(area.StartX(), 19);
    EXPECT_TRUE(prompter.asked().empty());
    QTest::keyClicks(form.SpeStartX, "3");
    EXPECT_EQ(form.SpeStartX->text(), "192");
    EXPECT_EQ(area.StartX(), 192);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              "Left 193 does not fit: the area is 64 pixels wide and the screen 256, so Left is at most 192. "
              "Reduce the area's width first to place it further right.");
    EXPECT_EQ(prompter.asked()[0].icon, kav::win::PromptIcon::Warning);
    EXPECT_TRUE(form.SpeStartX->hasFocus());
    EXPECT_EQ(form.SpeStartX->selectedText(), "192");

    QTest::keyClicks(form.SpeStartX, "50");
    EXPECT_EQ(form.SpeStartX->text(), "50");
    EXPECT_EQ(area.StartX(), 50);
    EXPECT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(moved, (std::vector<kav::win::WParam>{1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace kav::editors::framebase
