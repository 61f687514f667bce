/*
 * Drives the real dialog with made-up readings and checks what its widgets show. Each test builds
 * a dialog with Make, shows it and calls Timer1Timer directly, so the rows are filled without
 * waiting for the timer. Widgets are then looked up by object name and compared with exact texts.
 * The readings belong to the fixture and are fetched through a callback, so a test can change the
 * machine while the dialog is open.
 */
#include "envcheck/dialog/get_envi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "envcheck/dialog/wait_indicator.h"
#include "envcheck/presenter/language.h"
#include "envcheck/tests/sample_readings.h"
#include "testing/stepped_clock.h"

namespace kav::envcheck {
namespace {

// Holds what the dialog depends on. The presenter's callback captures this fixture, so a dialog
// must not outlive it; the tests keep theirs in local variables, which end first.
class DialogTest : public ::testing::Test {
  protected:
    std::unique_ptr<TGetEnvi> Make(const char* language) {
        // The callback returns a copy of readings_ as it is at the time of the call, so a change
        // made after Make shows up at the next reading.
        auto presenter =
            std::make_unique<EnvironmentPresenter>([this] { return readings_; }, LoadCatalog(language));
        auto dialog = std::make_unique<TGetEnvi>(std::move(presenter), std::vector<QByteArray>{}, clock_);
        dialog->move(0, 0);
        return dialog;
    }
    template <class T>
    static T* Child(QWidget& w, const char* name) {
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        // Names the missing widget in the failure message, as the type alone would not tell which
        // lookup failed.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    EnvironmentReadings readings_ = [] {
        // Changes one value of the shared sample: 2042 MB is 2042 / 1024 = 1.994 GB, which checks
        // the rounding to two decimals.
        auto r = testing::SampleReadings();
        r.memoryMB = 2042;
        return r;
    }();
    kav::testing::SteppedClock clock_;
};

// Checks the dialog before and after its first test: the timer runs and the button is disabled
// until the test is done, then both states are reversed.
TEST_F(DialogTest, ShowingStartsTheTimerAndTheTestFillsTwelveRowsAndThePages) {
    auto dialog = Make("en");
    dialog->show();
    auto* timer = Child<QTimer>(*dialog, "Timer1");
    auto* button = Child<QPushButton>(*dialog, "Button1");
    EXPECT_TRUE(timer->isActive());
    // One second between showing the dialog and the test; only the setting is checked, as the slot
    // is called by hand below.
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(button->isEnabled());

    dialog->Timer1Timer();  // runs the test under the wait indicator and returns when it is done
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(dialog->waitIndicator().form().isVisible());

    auto* list = Child<QTreeWidget>(*dialog, "ListView1");
    // ASSERT rather than EXPECT, because the loop below reads rows 0 to 11 and topLevelItem
    // returns null past the end.
    ASSERT_EQ(list->topLevelItemCount(), 12);
    const char* captions[] = {"Operating System", "CPU",           "System IP",
                              "WinPcap tool",     "Serial driver", "Compatibility Pack",
                              "PPTView player",   "firewall",      "Physical Memory",
                              "audio driver",     "network card",  "DirectX"};
    // The captions stand in row order, so this also pins the order that the kRow constants index.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list->topLevelItem(i)->text(0), captions[i]) << i;
    EXPECT_EQ(list->topLevelItem(kRowPhysicalMemory)->text(1), "1.99 GB");
    EXPECT_FALSE(list->topLevelItem(kRowPhysicalMemory)->icon(0).isNull());
    EXPECT_EQ(list->topLevelItem(kRowSerialDriver)->text(1), "not install");

    // Row buttons: shown where something is missing, always for the firewall.
    ASSERT_NE(dialog->RowButton(kRowPacketCapture), nullptr);
    // isVisibleTo asks whether the button itself is hidden relative to the dialog, whatever the
    // state of the window on screen. This row has a button but hides it, as the tool is installed
    // in the sample.
    EXPECT_FALSE(dialog->RowButton(kRowPacketCapture)->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->RowButton(kRowSerialDriver)->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->RowButton(kRowSerialDriver)->text(), "install");
    EXPECT_EQ(dialog->RowButton(kRowFirewall)->text(), "close");
    EXPECT_TRUE(dialog->RowButton(kRowFirewall)->isVisibleTo(dialog.get()));
    // Null means that the row has no button at all, unlike the hidden one of the packet capture
    // row.
    EXPECT_EQ(dialog->RowButton(kRowCpu), nullptr);

    auto* memo = Child<QPlainTextEdit>(*dialog, "Memo_msg");
    EXPECT_EQ(memo->toPlainText(), "click one line show dital!");
    EXPECT_EQ(Child<QTreeWidget>(*dialog, "LstV_System")->topLevelItemCount(), 13);
    EXPECT_EQ(Child<QTreeWidget>(*dialog, "LstV_Display")->topLevelItemCount(), 15);
    auto* sound = Child<QTreeWidget>(*dialog, "LstV_Sound");
    // Stops here on a wrong count, since row 0 is read next.
    ASSERT_EQ(sound->topLevelItemCount(), 10);
    EXPECT_EQ(sound->topLevelItem(0)->text(1), "HDA Intel PCH");
    auto* pages = Child<QTabWidget>(*dialog, "PageControl1");
    EXPECT_EQ(pages->tabText(0), "Other");
    EXPECT_EQ(pages->tabText(3), "Sound");
    EXPECT_EQ(dialog->windowTitle(), "environment test");
}

// Follows the memo and the serial driver row through a selection, a click without the driver, a
// click after it was installed, and a second full test.
TEST_F(DialogTest, ClickingARowExplainsItAndARowButtonGivesGuidance) {
    auto dialog = Make("en");
    dialog->show();
    dialog->Timer1Timer();
    auto* list = Child<QTreeWidget>(*dialog, "ListView1");
    auto* memo = Child<QPlainTextEdit>(*dialog, "Memo_msg");
    // Changing the current item stands in for the mouse click; the explanation must follow the
    // selection.
    list->setCurrentItem(list->topLevelItem(kRowNetworkCard));
    EXPECT_EQ(memo->toPlainText(), "NIC：\neth0 (e1000e)\nwlan0 (iwlwifi)");
    list->setCurrentItem(list->topLevelItem(kRowGraphics));
    EXPECT_EQ(memo->toPlainText(), "") << "the last row has no explanation";

    // The driver is still missing, so the click only writes the command into the memo and the
    // button stays.
    dialog->RowButton(kRowSerialDriver)->click();
    EXPECT_TRUE(memo->toPlainText().endsWith("sudo modprobe cp210x pl2303"));
    EXPECT_TRUE(dialog->RowButton(kRowSerialDriver)->isVisibleTo(dialog.get()));
    readings_.serialDriver = true;  // installed in a terminal meanwhile
    // The same button now finds the driver: the row's text changes and the button hides, without a
    // new full test.
    dialog->RowButton(kRowSerialDriver)->click();
    EXPECT_EQ(list->topLevelItem(kRowSerialDriver)->text(1), "already install");
    EXPECT_FALSE(dialog->RowButton(kRowSerialDriver)->isVisibleTo(dialog.get()));

    // A second test replaces the row buttons.
    QToolButton* before = dialog->RowButton(kRowFirewall);
    // The old button is only compared by address afterwards and not used, because the new test may
    // have deleted it.
    dialog->readenvi();
    EXPECT_NE(dialog->RowButton(kRowFirewall), nullptr);
    EXPECT_NE(dialog->RowButton(kRowFirewall), before);
    // The explanation left by the clicks is replaced by the opening hint.
    EXPECT_EQ(memo->toPlainText(), "click one line show dital!");
}

TEST_F(DialogTest, EnglishTextsStayLeftToRightInAMirroredHost) {
    // The player mirrors its whole application in Arabic, for which this library has no translations.
    struct Mirrored {
        // The destructor restores the direction even when an ASSERT leaves the test early;
        // otherwise later tests in this process would run mirrored. It has to be set before Make,
        // so that the dialog is built under it.
        Mirrored() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
        ~Mirrored() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    } mirrored;
    // The temporary string lives until Make returns, which keeps the pointer valid during the
    // call.
    auto dialog = Make(LanguageCodeOf(9).c_str());
    dialog->show();
    dialog->Timer1Timer();
    EXPECT_EQ(dialog->layoutDirection(), Qt::LeftToRight);
    auto* list = Child<QTreeWidget>(*dialog, "ListView1");
    EXPECT_EQ(list->layoutDirection(), Qt::LeftToRight);
    // The row buttons in the third column, right of the captions and values.
    QToolButton* button = dialog->RowButton(kRowFirewall);
    ASSERT_NE(button, nullptr);
    // Both sides are in viewport coordinates: the button's left edge must lie at or beyond the
    // widths of the first two columns. In a mirrored list the third column would be at the left
    // and fail this.
    EXPECT_GE(button->mapTo(list->viewport(), QPoint(0, 0)).x(), list->columnWidth(0) + list->columnWidth(1));
    EXPECT_LT(Child<QPushButton>(*dialog, "Button1")->mapTo(dialog.get(), QPoint(0, 0)).x(),
              dialog->width() / 2)
        << "the test button at the left";
}

// Checks one text of each kind in the second catalogue: titles, captions, values, row buttons,
// tabs and the wait window.
TEST_F(DialogTest, SimplifiedChineseTexts) {
    auto dialog = Make(LanguageCodeOf(2).c_str());
    dialog->show();
    dialog->Timer1Timer();
    auto* list = Child<QTreeWidget>(*dialog, "ListView1");
    EXPECT_EQ(dialog->windowTitle(), "环境检测");
    EXPECT_EQ(Child<QPushButton>(*dialog, "Button1")->text(), "环境检测");
    EXPECT_EQ(list->topLevelItem(kRowOperatingSystem)->text(0), "操作系统");
    // This caption stays the same as in English.
    EXPECT_EQ(list->topLevelItem(kRowCpu)->text(0), "CPU");
    EXPECT_EQ(list->topLevelItem(kRowPacketCapture)->text(1), "已安装");
    EXPECT_EQ(list->topLevelItem(kRowSerialDriver)->text(1), "未安装");
    EXPECT_EQ(dialog->RowButton(kRowSerialDriver)->text(), "安装");
    EXPECT_EQ(dialog->RowButton(kRowFirewall)->text(), "关闭");
    EXPECT_EQ(Child<QTabWidget>(*dialog, "PageControl1")->tabText(0), "其他");
    EXPECT_EQ(dialog->waitIndicator().form().windowTitle(), "请稍候...");
}

}  // namespace
}  // namespace kav::envcheck
