// The console's debug panel as a technician uses it, on the library's tasks against the simulated
// video processor: shown with Ctrl+Shift+D, its timing edits changing the link settings and the
// repeat timers' interval, the traffic log of a request and its reply, and the feature switches.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include "config/videoproc/ui/console/testing/qiv_console_window_rig.h"
#include "config/videoproc/ui/debugpanel/debug_panel.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

QStringList Lines(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

TRzSpinEditEx* Edit(TQIVDebugPanel& panel, const char* name) {
    return panel.findChild<TRzSpinEditEx*>(QString::fromLatin1(name));
}

class QIVDebugPanelConsoleTest : public ::testing::Test {
  protected:
    QIVDebugPanelConsoleTest()
        : window(21586, {{1, 1920}, {2, 1080}, {3, 60}, {19, 0x0800}, {21, 1920}, {22, 1080}}) {}

    TQIVDebugPanel& ShowPanel(TFQIV_Main& form) {
        auto* panel = form.findChild<TQIVDebugPanel*>(QStringLiteral("pnl1"));
        EXPECT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(panel->isVisible());
        return *panel;
    }

    testing::QIVConsoleWindowRig window;
};

TEST_F(QIVDebugPanelConsoleTest, TimingEditsChangeTheLinkSettingsAndTheRepeatTimers) {
    TFQIV_Main& form = window.OpenConnected();
    TQIVDebugPanel& panel = ShowPanel(form);
    auto& state = window.rig.state;
    EXPECT_EQ(Edit(panel, "RzSpinEditEx5")->value(), 800);
    EXPECT_EQ(state.QIVRepeatTimerInterval, 1000);  // the timers' standard interval so far

    Edit(panel, "RzSpinEditEx5")->setValue(300);
    EXPECT_EQ(state.QIVLiveSetInterval, 300);
    EXPECT_EQ(state.QIVRepeatTimerInterval, 300);
    // A brightness change on the effect page is sent 300 ms later.
    QTest::mouseClick(form.funcSetItems[static_cast<std::size_t>(TQIVSettingsPage::Effect)], Qt::LeftButton);
    auto* effects = form.findChild<TQIVEffectsPage*>(QStringLiteral("rztbsht_Effect"));
    ASSERT_NE(effects, nullptr);
    effects->trackBars[static_cast<int>(TQIVRepeatValue::Bright)]->setValue(33);
    const auto due = effects->presenter().timers().NextDueIn();
    ASSERT_TRUE(due.has_value());
    EXPECT_LE(*due, std::chrono::milliseconds(300));
    EXPECT_GT(*due, std::chrono::milliseconds(0));

    Edit(panel, "RzSpinEditEx3")->setValue(5);
    EXPECT_EQ(state.QIVIdlePollCount, 5);
    EXPECT_EQ(panel.lbl55->text(), QString("5"));
    Edit(panel, "RzSpinEditEx8")->setValue(100000);
    EXPECT_EQ(state.QIVCmd84WaitTimeout, 65535);
    Edit(panel, "RzSpinEditEx1")->setValue(70);
    EXPECT_EQ(state.QIVFrameGap, 70);

    // "False" and "True" switch the console's features.
    panel.Button4->click();
    EXPECT_FALSE(form.presenter().view().features.enabled);
    panel.Button3->click();
    EXPECT_TRUE(form.presenter().view().features.enabled);
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(panel.isVisible());
    form.close();
}

TEST_F(QIVDebugPanelConsoleTest, TheTrafficLogShowsARequestAndItsReplyWhileItRuns) {
    TFQIV_Main& form = window.OpenConnected();
    TQIVDebugPanel& panel = ShowPanel(form);
    EXPECT_EQ(panel.btn_TrafficLog->text(), QString("Start"));
    // Off: a request logs nothing.
    ASSERT_TRUE(window.RunRequest([&] { form.rzgrp_ParasSetItems0->click(); }));
    panel.TakeLog();
    EXPECT_EQ(panel.lst_Traffic->count(), 0);

    panel.btn_TrafficLog->click();
    EXPECT_EQ(panel.btn_TrafficLog->text(), QString("Stop"));
    EXPECT_TRUE(window.rig.state.QIVTrafficLogOn);
    ASSERT_TRUE(window.RunRequest([&] { form.rzgrp_ParasSetItems0->click(); }));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return panel.lst_Traffic->count() > 0; }));
    const QStringList lines = Lines(*panel.lst_Traffic);
    const QRegularExpression time(QStringLiteral(R"(^\[ \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \]$)"));
    const QRegularExpression bytes(QStringLiteral(R"(^(TX|RX) --> ([0-9A-F]{2} ){1,12}$)"));
    const QRegularExpression more(QStringLiteral(R"(^ {12}([0-9A-F]{2} ){0,12}$)"));
    // The first frame is the request; a reply follows, closed by its line of dashes.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(time.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("TX_len = ")) << lines[1].toStdString();
    EXPECT_TRUE(bytes.match(lines[2]).hasMatch()) << lines[2].toStdString();
    const int reply = static_cast<int>(lines.indexOf(QRegularExpression(QStringLiteral("^RX_len = \\d+$"))));
    ASSERT_GT(reply, 2);
    EXPECT_TRUE(time.match(lines[reply - 1]).hasMatch());
    EXPECT_TRUE(lines[reply + 1].startsWith("RX --> "));
    // Each frame's byte rows add up to the length its entry names.
    int at = 0;
    while (at < lines.size()) {
        ASSERT_TRUE(time.match(lines[at]).hasMatch()) << at << ": " << lines[at].toStdString();
        const bool received = lines[at + 1].startsWith("RX");
        const int length = lines[at + 1].mid(9).toInt();
        int counted = 0;
        int row = at + 2;
        for (;
             row < lines.size() && (bytes.match(lines[row]).hasMatch() || more.match(lines[row]).hasMatch());
             ++row)
            counted += static_cast<int>(lines[row].mid(row == at + 2 ? 7 : 12).size()) / 3;
        EXPECT_EQ(counted, length) << lines[at + 1].toStdString();
        if (received) {
            ASSERT_LT(row, lines.size());
            EXPECT_EQ(lines[row], QString(66, '-'));
            ++row;
        }
        at = row;
    }

    // Stopped: the next request adds nothing.
    panel.btn_TrafficLog->click();
    EXPECT_FALSE(window.rig.state.QIVTrafficLogOn);
    const int before = panel.lst_Traffic->count();
    ASSERT_TRUE(window.RunRequest([&] { form.rzgrp_ParasSetItems0->click(); }));
    panel.TakeLog();
    EXPECT_EQ(panel.lst_Traffic->count(), before);
    form.close();
    // The log is off with the console gone.
    EXPECT_FALSE(window.rig.state.QIVTrafficLogOn);
}

}  // namespace
}  // namespace kav::vp
