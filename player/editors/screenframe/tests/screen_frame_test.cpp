// The screen frame: a draft of the screen's entry is checked and applied together, through the
// presenter and through the form as a user fills it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <optional>

#include "player/editors/screenframe/screen_frame.h"
#include "player/editors/screenframe/screen_frame_form.h"

namespace kav::editors::screenframe {
namespace {

struct Applied {
    std::optional<std::pair<int32_t, ScreenEntry>> last;
    ScreenFrameHost Host() {
        return {[] {
                    return std::pair<int32_t, int32_t>{4096, 2048};
                },
                [this](int32_t index, const ScreenEntry& entry) {
                    // Overwritten by a later call, so it shows the latest entry but not how many
                    // were applied.
                    last = {index, entry};
                },
                int64_t{2048} * 2048};
    }
};

// Passes all the checks of that host, so a test can break a single rule by one edit.
const ScreenEntry kLed1{"LED1", 0, 0, 384, 192, 0};

// The cases follow the order in which Check tests the rules, and each one breaks a single rule so
// that no earlier fault hides the expected one. The tall screen, for instance, is 384 x 4096, or
// 1572864 pixels, which is over the height limit but under the pixel bound.
TEST(ScreenFrameTest, FaultyDraftsAreNotApplied) {
    const struct {
        const char* name;
        std::function<void(ScreenFrame&)> edit;
        ScreenEntryFault fault;
    } cases[] = {
        {"blank name", [](ScreenFrame& f) { f.SetName("   "); }, ScreenEntryFault::EmptyName},
        {"long name", [](ScreenFrame& f) { f.SetName(std::string(40, 'x')); }, ScreenEntryFault::NameTooLong},
        {"too narrow", [](ScreenFrame& f) { f.SetWidth(8); }, ScreenEntryFault::TooSmall},
        {"too tall for the adapter", [](ScreenFrame& f) { f.SetHeight(4096); }, ScreenEntryFault::TooLarge},
        {"more pixels than a play window may have",
         [](ScreenFrame& f) {
             f.SetWidth(4096);
             // 4096 x 1025 is 4198400, just over the 4194304 allowed, while both sides are within
             // the adapter's limits. A height of 1024 would meet the bound exactly and pass.
             f.SetHeight(1025);
         },
         ScreenEntryFault::TooManyPixels},
        {"no such rotation", [](ScreenFrame& f) { f.SetRotate(4); }, ScreenEntryFault::Rotation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Applied applied;
        ScreenFrame frame(applied.Host());
        frame.Bind(0, kLed1);
        c.edit(frame);
        // The setters accept faulty values; the refusal comes from Apply.
        EXPECT_TRUE(frame.View().modified);
        EXPECT_EQ(frame.Apply(), c.fault);
        EXPECT_EQ(frame.View().fault, c.fault);
        EXPECT_FALSE(applied.last);
    }
}

TEST(ScreenFrameTest, AGoodDraftIsAppliedOnceAndCanBeUndoneBefore) {
    Applied applied;
    ScreenFrame frame(applied.Host());
    frame.Bind(1, kLed1);
    frame.SetName("Hall\nscreen");
    frame.SetLeft(100);
    frame.SetWidth(512);
    frame.Revert();
    EXPECT_EQ(frame.View().draft, kLed1);
    EXPECT_FALSE(frame.View().modified);

    // Revert dropped the first round of edits, so the name is entered again. Left and width are
    // not, which is why the applied entry below has 0 and 384 rather than 100 and 512.
    frame.SetName("Hall\nscreen");
    frame.SetTop(-20);
    frame.SetHeight(256);
    EXPECT_EQ(frame.Apply(), ScreenEntryFault::None);
    ASSERT_TRUE(applied.last);
    EXPECT_EQ(applied.last->first, 1);
    EXPECT_EQ(applied.last->second, (ScreenEntry{"Hall screen", 0, -20, 384, 256, 0}));
    EXPECT_FALSE(frame.View().modified);
    frame.Bind(-1, {});
    // Ignored, as no screen is bound any more.
    frame.SetWidth(99);
    EXPECT_FALSE(frame.View().bound);
}

TEST(ScreenFrameTest, TheFormAppliesWhatTheUserTyped) {
    Applied applied;
    TFramScreen form(applied.Host());
    form.resize(400, 500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.edtName->isEnabled());
    form.Bind(0, kLed1);
    EXPECT_EQ(form.edtName->text().toStdString(), "LED1");
    EXPECT_EQ(form.spWidth->value(), 384);
    EXPECT_FALSE(form.btnApply->isEnabled()) << "nothing changed yet";

    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    form.edtName->selectAll();
    QTest::keyClicks(form.edtName, "Front");
    form.spWidth->setFocus();
    form.spWidth->selectAll();
    QTest::keyClicks(form.spWidth, "640");
    // Enter commits the number; until then the draft still has 384.
    QTest::keyClick(form.spWidth, Qt::Key_Enter);
    ASSERT_TRUE(form.btnApply->isEnabled());
    form.btnApply->click();
    ASSERT_TRUE(applied.last);
    EXPECT_EQ(applied.last->second, (ScreenEntry{"Front", 0, 0, 640, 192, 0}));
    EXPECT_FALSE(form.btnApply->isEnabled());
    EXPECT_TRUE(form.lblFault->text().isEmpty());

    // setValue emits valueChanged as a committed entry does, so the draft becomes 3000 high. That
    // is over the adapter's 2048, and Apply refuses it.
    form.spHeight->setValue(3000);
    form.btnApply->click();
    EXPECT_FALSE(form.lblFault->text().isEmpty()) << "the fault is shown";
    // Still the height from the first Apply, since the host was not called again.
    EXPECT_EQ(applied.last->second.height, 192);
    // Saves a picture of the form when the variable is set; the result of the test does not depend
    // on it.
    if (const char* shot = std::getenv("KAV_FRAME_SHOT")) form.grab().save(QString::fromLocal8Bit(shot));
}

// The operator types a new size and clicks Apply at once, without Enter or Tab: Apply stood greyed out
// while the number was being typed, so the click did nothing and the screen kept its old size. Apply
// is offered as soon as a number is typed and applies it, and Undo brings the typed number back.
TEST(ScreenFrameTest, ANumberTypedWithoutEnterIsApplied) {
    Applied applied;
    TFramScreen form(applied.Host());
    form.resize(400, 500);
    form.show();
    form.activateWindow();
    // Keyboard focus, and with it the commit on leaving a box, works only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Bind(0, kLed1);
    form.spWidth->setFocus();
    form.spWidth->selectAll();
    QTest::keyClicks(form.spWidth, "640");
    // The buttons are on although the number is not yet in the draft.
    EXPECT_TRUE(form.btnApply->isEnabled());
    EXPECT_TRUE(form.btnRevert->isEnabled());
    // A real mouse press is used because a disabled button swallows it, which is the case under
    // test.
    QTest::mouseClick(form.btnApply, Qt::LeftButton);
    ASSERT_TRUE(applied.last);
    EXPECT_EQ(applied.last->second, (ScreenEntry{"LED1", 0, 0, 640, 192, 0}));
    EXPECT_FALSE(form.btnApply->isEnabled());

    form.spHeight->setFocus();
    form.spHeight->selectAll();
    QTest::keyClicks(form.spHeight, "300");
    QTest::mouseClick(form.btnRevert, Qt::LeftButton);
    // Undo returns to the entry applied above, 640 x 192, not to the one first bound.
    EXPECT_EQ(form.spHeight->value(), 192);
    EXPECT_FALSE(form.btnApply->isEnabled());
    EXPECT_EQ(applied.last->second.height, 192);
}

}  // namespace
}  // namespace kav::editors::screenframe
