/*
 * Tests the software options at three levels: the plain functions that read, check and apply them,
 * the settings file they are saved to, and the dialog form itself. The function tests change one
 * set of default options at a time and look at the verdict or the reported change. The form tests
 * type and click as an operator would, then read the result from `options()`. A counting prompter
 * takes the place of message boxes, so a refused entry shows up as a number and the test never
 * waits for an answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "platform/win/ini_file.h"
#include "player/dialogs/softset/soft_set_form.h"
#include "player/foundation/settings/settings_file.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

// Answers Ok to each request at once and counts it, which lets a test tell "one message was shown"
// from "none was".
class CountingPrompter : public win::Prompter {
  public:
    win::PromptResult Ask(const win::PromptRequest&) override {
        ++asked;
        return win::PromptResult::Ok;
    }
    int asked = 0;
};

// A case starts from the defaults and changes only what it names, so a refusal can come only from
// that change. The changes are lambdas without captures because `change` is a plain function
// pointer.
TEST(SoftwareOptions, EntriesOutsideTheirRangesAreNamed) {
    const struct {
        const char* what;
        void (*change)(SoftwareOptions&);
        bool good;
    } cases[] = {
        {"defaults", [](SoftwareOptions&) {}, true},
        {"no screen", [](SoftwareOptions& o) { o.screenCount = 0; }, false},
        {"too many screens", [](SoftwareOptions& o) { o.screenCount = 9; }, false},
        {"shutdown at 25:00",
         [](SoftwareOptions& o) {
             // The switch has to be on for the time to matter: the "unused bad time" case keeps
             // Shutdown off and its unreadable time is accepted.
             o.Shutdown = true;
             o.ShutdownTime = "25:00:00";
         },
         false},
        {"unused bad time", [](SoftwareOptions& o) { o.ShutdownTime = "later"; }, true},
        {"restart without leading zero",
         [](SoftwareOptions& o) {
             // The hour needs two digits: "1:00:00" is refused, although it names the same time as
             // the accepted form "01:00:00".
             o.Restart = true;
             o.RestartTime = "1:00:00";
         },
         false},
        {"restart 23:59:59",
         [](SoftwareOptions& o) {
             o.Restart = true;
             o.RestartTime = "23:59:59";
         },
         true},
        {"volume 101", [](SoftwareOptions& o) { o.BackGroundMusicVolue = 101; }, false},
        {"no still time", [](SoftwareOptions& o) { o.gStaticTime = 0; }, false},
        {"frame time 5 ms", [](SoftwareOptions& o) { o.GigabitRenderMs = 5; }, false},
        {"backup once a day",
         [](SoftwareOptions& o) {
             // 1440 minutes is the last good value; the next case adds one minute and is refused.
             o.ProBackup = true;
             o.ProBackupTime = 24 * 60;
         },
         true},
        {"backup past a day",
         [](SoftwareOptions& o) {
             o.ProBackup = true;
             o.ProBackupTime = 24 * 60 + 1;
         },
         false},
    };
    for (const auto& c : cases) {
        SoftwareOptions o;
        c.change(o);
        // With 8 as the largest screen count, the case with 9 screens is one too many. The case
        // name is printed on failure because the loop shares one line.
        EXPECT_EQ(!CheckOptions(o, 8).has_value(), c.good) << c.what;
    }
}

// Applies twice to the same settings: first a change unrelated to the restart, then a new restart
// time, so the flag is seen both false and true. The screen count starts at 2 because OptionsOf
// takes it from the size of `screens`.
TEST(SoftwareOptions, ApplyTellsWhetherTheRestartSettingsChanged) {
    foundation::KavrinovaSettings s;
    s.screens.resize(2);
    SoftwareOptions o = OptionsOf(s);
    EXPECT_EQ(o.screenCount, 2);
    o.ExitYesNo = true;
    OptionsChange change = ApplyOptions(o, s);
    EXPECT_FALSE(change.restartChanged);
    EXPECT_TRUE(s.ExitYesNo);
    o.RestartTime = "02:30:00";
    o.screenCount = 3;
    change = ApplyOptions(o, s);
    EXPECT_TRUE(change.restartChanged);
    EXPECT_EQ(s.RestartTime, "02:30:00");
    EXPECT_EQ(change.screensBefore, 2);
    EXPECT_EQ(change.screensAfter, 3);
}

TEST(SoftwareOptions, SavedSettingsReadBackAndLeaveTheScreenCountAlone) {
    kav::testing::TempDir dir;
    const auto ini = dir / "KavrinovaConfig.ini";
    // The file starts with a count of 2 while the settings below hold 5, so a save that wrote the
    // count would be noticed.
    kav::testing::WriteFileText(ini, "[Settings]\nWndRectCount=2\n");
    foundation::KavrinovaSettings s;
    s.ExitYesNo = true;
    s.ShutdownTime = "22:15:00";
    s.gStaticTime = 45;
    s.WndRectCount = 5;
    foundation::SaveSoftwareSettings(s, ini);
    const win::IniFile saved(ini);
    EXPECT_TRUE(saved.ReadBool("Settings", "ExitYesNo", false));
    EXPECT_EQ(saved.ReadString("Settings", "ShutdownTime", ""), "22:15:00");
    EXPECT_EQ(saved.ReadInteger("Settings", "gStaticTime", 0), 45);
    EXPECT_EQ(saved.ReadInteger("Settings", "WndRectCount", 0), 2);
}

TEST(SoftSetForm, FaultyTimeKeepsTheDialogOpenUntilCorrected) {
    CountingPrompter prompter;
    SoftwareOptions start;
    // The largest screen count passed here is 4, so the 3 set below is within range.
    TfrmSoftSet form(start, 4, prompter);
    form.show();
    ASSERT_EQ(form.pages->count(), 4);
    form.seScreenCount->setValue(3);
    // Shutdown is off in the default options; without this click the faulty time would not be
    // checked and OK would accept it.
    form.chkShutdown->click();
    // The field opens with the stored time and typed keys are added to what is there, so it is
    // emptied first.
    form.edtShutdownTime->clear();
    QTest::keyClicks(form.edtShutdownTime, "7 pm");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_TRUE(form.isVisible());
    form.edtShutdownTime->clear();
    QTest::keyClicks(form.edtShutdownTime, "19:00:00");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Still 1: the corrected time closed the dialog without a second message.
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_TRUE(form.options().Shutdown);
    EXPECT_EQ(form.options().ShutdownTime, "19:00:00");
    EXPECT_EQ(form.options().screenCount, 3);
}

// The backup timer runs every ProBackupTime minutes: the dialog has to ask for minutes. It asked for
// hours, so "2" meant a backup every two minutes, not every two hours.
TEST(SoftSetForm, BackupIntervalIsEnteredInTheMinutesTheTimerCounts) {
    CountingPrompter prompter;
    TfrmSoftSet form(SoftwareOptions{}, 4, prompter);
    // The unit appears only in the label, which is reached through the form layout that pairs it
    // with the spin box. Both casts give null when the widgets are arranged otherwise, and the
    // assertions stop the test before such a pointer is used.
    auto* layout = qobject_cast<QFormLayout*>(form.seBackupTime->parentWidget()->layout());
    ASSERT_NE(layout, nullptr);
    auto* label = qobject_cast<QLabel*>(layout->labelForField(form.seBackupTime));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains("(min)")) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains("(h)")) << label->text().toStdString();
    // The largest interval offered still fits the timer's interval in milliseconds.
    EXPECT_LE(static_cast<int64_t>(form.seBackupTime->maximum()) * 60000, std::numeric_limits<int>::max());
    // A spin box pulls a value outside its range back to the limit, so reading 90 again also shows
    // that the range reaches past 24, and that no conversion happens on the way.
    form.seBackupTime->setValue(90);
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.options().ProBackupTime, 90);
}

}  // namespace
}  // namespace kav::dialogs
