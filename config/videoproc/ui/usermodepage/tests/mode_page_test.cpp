// The "Mode setting" page in the console, on the library's tasks against the simulated video
// processor: it shows the device's current mode and opens the tab and sub-tab of that mode with its
// button pressed, follows a splicing mode chosen on the LED page, sends a fixed mode and reads a user
// mode through its menu; a model without fixed modes shows its user modes alone, a first-generation
// model no current mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "config/videoproc/ui/console/testing/qiv_console_window_rig.h"
#include "config/videoproc/ui/ledscreen/led_screen_page.h"
#include "config/videoproc/ui/usermodepage/mode_page.h"

namespace kav::vp {
namespace {

constexpr std::uint8_t kLedW = 1, kLedH = 2, kDeviceMode = 5, kModeRegister = 18;

TQIVModePage& OpenModePage(TFQIV_Main& form) {
    const auto item = static_cast<std::size_t>(TQIVSettingsPage::Mode);
    EXPECT_NE(form.funcSetItems[item], nullptr);
    EXPECT_EQ(form.funcSetItems[item]->text(), QString("Mode setting"));
    QTest::mouseClick(form.funcSetItems[item], Qt::LeftButton);
    auto* page = form.findChild<TQIVModePage*>(QStringLiteral("rztbsht_Mode"));
    EXPECT_NE(page, nullptr);
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.settingsPages[item]);
    EXPECT_TRUE(page->isVisible());
    return *page;
}

QPushButton* Fixed(TQIVModePage& page, TFixedModeGroup group, int k) {
    return page.fixedModeButtons[static_cast<std::size_t>(group)][static_cast<std::size_t>(k - 1)];
}

TEST(QIVModePageConsoleTest, ADeviceInCrossSplicingAndFixedModeTwoOpensItsSubTabWithTheButtonDown) {
    testing::QIVConsoleWindowRig window(
        21586, {{kLedW, 3840}, {kLedH, 2160}, {kDeviceMode, 1}, {kModeRegister, 0x0400 | 10}, {19, 0x0800}});
    TFQIV_Main& form = window.OpenConnected();
    TQIVModePage& page = OpenModePage(form);
    EXPECT_TRUE(page.rzpnl_Mode_Current->isVisible());
    EXPECT_EQ(page.edt_Mode_Current->text(), QString("Fixed mode 2"));
    EXPECT_EQ(page.rzpgcntrl_Mode->currentWidget()->objectName(), QString("rztbsht_Mode_Fixed"));
    EXPECT_EQ(page.rzpgcntrl_Mode_Fixed->currentWidget()->objectName(), QString("rztbsht_Mode_Fixed_Field"));
    EXPECT_TRUE(Fixed(page, TFixedModeGroup::Field, 2)->isChecked());
    EXPECT_TRUE(Fixed(page, TFixedModeGroup::Field, 2)->isEnabled());
    EXPECT_FALSE(Fixed(page, TFixedModeGroup::Field, 1)->isChecked());

    // Horizontal splicing chosen and sent on the LED page: the mode page shows its sub-tab, the same
    // mode down.
    QTest::mouseClick(form.funcSetItems[0], Qt::LeftButton);
    auto* led = form.findChild<TQIVLedScreenPage*>(QStringLiteral("rztbsht_LED_H"));
    ASSERT_NE(led, nullptr);
    const int horizontal = led->cbb_Splic_mode->findText(QStringLiteral("Horizontal splicing"));
    ASSERT_GE(horizontal, 0);
    led->cbb_Splic_mode->setCurrentIndex(horizontal);
    // Chosen, not yet sent: the mode page already shows the sub-tab of the new mode.
    OpenModePage(form);
    EXPECT_EQ(page.rzpgcntrl_Mode_Fixed->currentWidget()->objectName(),
              QString("rztbsht_Mode_Fixed_Horizontal"));
    EXPECT_TRUE(Fixed(page, TFixedModeGroup::Horizontal, 2)->isChecked());
    QTest::mouseClick(form.funcSetItems[0], Qt::LeftButton);
    ASSERT_TRUE(window.RunRequest([&] { led->rzbtbtn_LEDscreen1->click(); }));
    EXPECT_EQ(window.Device(kDeviceMode), 3);
    OpenModePage(form);
    EXPECT_EQ(page.rzpgcntrl_Mode_Fixed->currentWidget()->objectName(),
              QString("rztbsht_Mode_Fixed_Horizontal"));
    EXPECT_TRUE(Fixed(page, TFixedModeGroup::Horizontal, 2)->isChecked());

    // "Fixed mode 3" sets the device's mode.
    ASSERT_TRUE(window.RunRequest([&] { Fixed(page, TFixedModeGroup::Horizontal, 3)->click(); }));
    EXPECT_EQ(window.Device(kModeRegister) & 0xFF, 11);
    EXPECT_TRUE(Fixed(page, TFixedModeGroup::Horizontal, 3)->isChecked());
    EXPECT_FALSE(Fixed(page, TFixedModeGroup::Horizontal, 2)->isChecked());
    // The page follows the device's mode as it was read back after the write.
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return page.edt_Mode_Current->text() == "Fixed mode 3"; }))
        << page.edt_Mode_Current->text().toStdString();

    // "Read user mode" of "User mode 3", which holds parameters: its list fills.
    page.rzpgcntrl_Mode->setCurrentWidget(page.findChild<QWidget*>(QStringLiteral("rztbsht_Mode_User")));
    QMenu* menu = page.userModeButtons[2]->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_TRUE(window.RunRequest([&] { menu->actions()[1]->trigger(); }));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return page.lst_Mode_User->count() > 1; }));
    EXPECT_EQ(page.lst_Mode_User->item(0)->text(), QString("User mode 3"));
    form.close();
}

TEST(QIVModePageConsoleTest, AUserModeOpensTheUserTabWithItsButtonDown) {
    testing::QIVConsoleWindowRig window(
        21586, {{kLedW, 1920}, {kLedH, 1080}, {kDeviceMode, 2}, {kModeRegister, 3}, {19, 0x0800}});
    TFQIV_Main& form = window.OpenConnected();
    TQIVModePage& page = OpenModePage(form);
    EXPECT_EQ(page.edt_Mode_Current->text(), QString("User mode 4"));
    EXPECT_EQ(page.rzpgcntrl_Mode->currentWidget()->objectName(), QString("rztbsht_Mode_User"));
    EXPECT_TRUE(page.userModeButtons[3]->isChecked());
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(Fixed(page, TFixedModeGroup::Vertical, k)->isChecked()) << k;
    form.close();
}

TEST(QIVModePageConsoleTest, AModelWithoutFixedModesShowsItsUserModesAlone) {
    // QIV-P8E: Enable_Fixmode="0".
    testing::QIVConsoleWindowRig window(22354, {{kLedW, 1920}, {kLedH, 1080}, {20, 0x0800}});
    TFQIV_Main& form = window.OpenConnected();
    TQIVModePage& page = OpenModePage(form);
    EXPECT_TRUE(page.rzpnl_Mode_Current->isVisible());
    EXPECT_FALSE(page.rzpgcntrl_Mode->tabBar()->isVisible());
    EXPECT_EQ(page.rzpgcntrl_Mode->currentWidget()->objectName(), QString("rztbsht_Mode_User"));
    for (const auto& group : page.fixedModeButtons)
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(group[static_cast<std::size_t>(k)]->isEnabled());
    EXPECT_TRUE(page.userModeButtons[0]->isVisible());
    form.close();
}

TEST(QIVModePageConsoleTest, AFirstGenerationModelShowsNoCurrentMode) {
    // QIV-P6, LED screen within a 1280 x 1024 output.
    testing::QIVConsoleWindowRig window(21330,
                                        {{0, 1280}, {1, 1024}, {17, 1}, {39, 1280}, {40, 1024}, {41, 60}});
    TFQIV_Main& form = window.OpenConnected();
    TQIVModePage& page = OpenModePage(form);
    EXPECT_FALSE(page.rzpnl_Mode_Current->isVisible());
    EXPECT_FALSE(page.rzpgcntrl_Mode->tabBar()->isVisible());
    EXPECT_EQ(page.rzpgcntrl_Mode->currentWidget()->objectName(), QString("rztbsht_Mode_User"));
    for (QToolButton* button : page.userModeButtons)
        EXPECT_FALSE(button->isChecked());
    form.close();
}

}  // namespace
}  // namespace kav::vp
