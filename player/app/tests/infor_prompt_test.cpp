/*
 * Checks the prompt dialog in its two modes: texts, geometry and timer once shown, the effect of
 * the buttons, and the closing when nobody answers. A counter passed as the force-close action
 * tells a plain close from a forced one. Where a test picks a mode, it sets fmode before the
 * dialog is shown and reads the widgets afterwards.
 */
#include "player/app/infor_prompt.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace kav::app {
namespace {

using namespace std::chrono_literals;

struct PromptCase {
    int32_t mode;
    const char* label;
    const char* button1;
    int button1Left;
    bool button2Visible;
    bool timerRuns;
};

TEST(InforPrompt, ShowsTheTextsAndButtonsOfEachMode) {
    // Mode 0 has two buttons and a running timer. Mode 1 has one button, centred in the 293 wide
    // dialog at (293 - 104) / 2 = 94 in whole pixels, and no running timer.
    const PromptCase cases[] = {
        {0, "Already have a software running.", "Force close", 29, true, true},
        {1, "Display driver is not installed or abnormal, please reinstall the graphics driver", "OK",
         (293 - 104) / 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TFrmInforPrompt prompt;
        prompt.fmode = c.mode;
        prompt.show();
        EXPECT_EQ(prompt.windowTitle(), "Prompt");
        EXPECT_EQ(prompt.size(), QSize(293, 112));
        EXPECT_EQ(prompt.Label1->text(), c.label);
        EXPECT_TRUE(prompt.Label1->wordWrap());
        EXPECT_EQ(prompt.Label1->size(), QSize(289, 76));
        EXPECT_EQ(prompt.Button1->text(), c.button1);
        EXPECT_EQ(prompt.Button1->geometry(), QRect(c.button1Left, 85, 104, 25));
        EXPECT_EQ(prompt.Button2->isVisible(), c.button2Visible);
        EXPECT_EQ(prompt.Button2->text(), "Cancel");
        // Holds in mode 1 as well, where the button is hidden but keeps its text and place.
        EXPECT_EQ(prompt.Button2->geometry(), QRect(165, 85, 104, 25));
        EXPECT_EQ(prompt.Timer1->interval(), 5000);
        EXPECT_EQ(prompt.Timer1->isActive(), c.timerRuns);
    }
}

TEST(InforPrompt, ForceCloseEndsTheProgramsOnlyInModeZero) {
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        int forced = 0;
        TFrmInforPrompt prompt(nullptr, 5000ms, [&] { ++forced; });
        prompt.fmode = mode;
        prompt.show();
        QTest::mouseClick(prompt.Button1, Qt::LeftButton);
        // In mode 1 the same button only closes the dialog, so the counter stays at 0.
        EXPECT_EQ(forced, mode == 0 ? 1 : 0);
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_FALSE(prompt.Timer1->isActive());
    }
}

TEST(InforPrompt, CancelClosesWithoutEndingAnything) {
    int forced = 0;
    TFrmInforPrompt prompt(nullptr, 5000ms, [&] { ++forced; });
    prompt.show();
    QTest::mouseClick(prompt.Button2, Qt::LeftButton);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(forced, 0);
}

TEST(InforPrompt, UnattendedPromptClosesItselfWhenTheTimerFires) {
    int forced = 0;
    TFrmInforPrompt prompt(nullptr, 10ms, [&] { ++forced; });
    prompt.fmode = 0;
    QSignalSpy finished(&prompt, &QDialog::finished);
    bool stuck = false;
    QTimer::singleShot(0, &prompt, [&] { EXPECT_TRUE(prompt.Timer1->isActive()); });
    // exec() returns only when the dialog closes, so a prompt timer that failed to fire would hang
    // the test; after 10 seconds this closes the dialog and records the failure.
    QTimer::singleShot(10000, &prompt, [&] {
        stuck = true;
        prompt.reject();
    });
    prompt.exec();
    EXPECT_FALSE(stuck);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(prompt.Timer1->isActive());
    EXPECT_EQ(forced, 0);
}

}  // namespace
}  // namespace kav::app
