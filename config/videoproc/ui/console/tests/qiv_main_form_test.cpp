// The console window opened once: shown unconnected, its connection attempt queued on the worker,
// the reports shown, and closed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "config/model/common/shared_data.h"
#include "config/videoproc/ui/canvas/canvas_widget.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "testing/wait_until.h"

namespace kav::vp {
namespace {

TEST(QIVMainFormTest, OpensConnectsThroughTheWorkerAndShowsDeviceOne) {
    testing::QIVConsoleFormRig fixture;
    auto& rig = fixture.rig;
    TFQIV_Main& form = fixture.Open();
    form.m_TxtoQIV = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(rig.guard.QIVConsoleActive.load());
    EXPECT_EQ(cfg::SharedData().SysParameter.nLanguageID, 1);
    EXPECT_EQ(form.rztb_Connect->text(), QString("Connect"));
    EXPECT_EQ(form.cbb_Serial_port->count(), 1);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    EXPECT_EQ(form.windowTitle(), QString("Video processor  -  QIV-T5"));
    EXPECT_EQ(form.edt_Device->text(), QString("QIV-T5"));
    EXPECT_GT(form.tv_Parameters->topLevelItemCount(), 3);
    EXPECT_FALSE(form.addressCombos[0]->isVisible());    // the model does not cascade
    EXPECT_EQ(form.rzpgcntrl_Mmenu->currentIndex(), 1);  // the sources after a connection
    EXPECT_TRUE(form.scrlbx_Picture->isEnabled());
    EXPECT_TRUE(form.rzpgcntrl_Communication->isEnabled());  // given back at the end of the request
    // The canvas shows image 1 of the device.
    ASSERT_NE(form.canvas(), nullptr);
    ASSERT_FALSE(form.canvas()->Canvas().Areas().empty());
    EXPECT_EQ(form.canvas()->Canvas().Areas()[0].id, 0);
    // The group bar: an item for each page the console has, each showing its page.
    ASSERT_NE(form.funcSetItems[3], nullptr);  // "Effect setting"
    EXPECT_EQ(form.funcSetItems[3]->text(), QString("Effect setting"));
    ASSERT_NE(form.funcSetItems[2], nullptr);
    EXPECT_EQ(form.funcSetItems[2]->text(), QString("Crop setting"));
    ASSERT_NE(form.funcSetItems[1], nullptr);
    EXPECT_EQ(form.funcSetItems[1]->text(), QString("Image layout"));
    QTest::mouseClick(form.funcSetItems[1], Qt::LeftButton);
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.settingsPages[1]);
    EXPECT_EQ(form.settingsPages[1]->objectName(), QString("rztbsht_Layout"));
    QTest::mouseClick(form.funcSetItems[0], Qt::LeftButton);
    EXPECT_EQ(form.funcSetItems[6], nullptr);  // "VGA setting" is never shown
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.settingsPages[0]);
    EXPECT_TRUE(form.settingsPages[0]->isAncestorOf(form.rztbsht_LEDscreen));
    QTest::mouseClick(form.funcSetItems[9], Qt::LeftButton);
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.rztbsht_Upgrade);
    EXPECT_EQ(form.presenter().view().settingsPage, TQIVSettingsPage::Upgrade);
    QTest::mouseClick(form.funcSetItems[3], Qt::LeftButton);
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.settingsPages[3]);
    EXPECT_FALSE(form.rzpgcntrl_Settings->tabBar()->isVisible());
    // "IP configuration" on the LAN page opens the dialog with the console's enabling.
    std::optional<bool> opened;
    fixture.linkDialog = [&](bool wireless, bool enabled) {
        EXPECT_FALSE(wireless);
        opened = enabled;
        return false;
    };
    form.linkDialogButtons[0]->click();
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(*opened);
    EXPECT_EQ(form.windowTitle(), QString("Video processor  -  QIV-T5"));  // nothing changed
    // The upgrade-only layout and back.
    form.SetUpgradeOnlyLayout(true);
    EXPECT_FALSE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_FALSE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.rztbsht_Upgrade);
    EXPECT_EQ(form.minimumSize(), QSize(300, 540));
    form.SetUpgradeOnlyLayout(false);
    EXPECT_TRUE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_TRUE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.minimumSize(), QSize(800, 600));
    form.close();
    EXPECT_FALSE(form.isVisible());
}

TEST(QIVMainFormTest, TheScaleBarFollowsItsTrackBarAndZoomsTheCanvasOnReleaseOrEnter) {
    testing::QIVConsoleFormRig fixture;
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    ASSERT_NE(form.canvas(), nullptr);
    QSlider* track = form.advtrckbr_SizeMove;
    EXPECT_EQ(track->minimum(), 8);
    EXPECT_EQ(track->maximum(), 100);
    const int fitted = form.canvas()->Canvas().Scale();
    EXPECT_EQ(track->value(), std::clamp(fitted, 8, 100));

    // Moving the track bar: the label follows, the canvas keeps its scale.
    track->setFocus();
    track->setValue(40);
    QTest::keyClick(track, Qt::Key_Right);
    EXPECT_EQ(track->value(), 41);
    EXPECT_EQ(form.lbl_SizeMove->text(), QString("41%"));
    EXPECT_EQ(form.canvas()->Canvas().Scale(), fitted);
    // Enter zooms the canvas to the position.
    QTest::keyClick(track, Qt::Key_Return);
    EXPECT_EQ(form.canvas()->Canvas().Scale(), 41);

    // A click on the track bar's groove moves it and zooms when the button comes up.
    const QPoint right(track->width() - 3, track->height() / 2);
    QTest::mousePress(track, Qt::LeftButton, {}, right);
    EXPECT_GT(track->value(), 41);
    EXPECT_EQ(form.canvas()->Canvas().Scale(), 41);
    QTest::mouseRelease(track, Qt::LeftButton, {}, right);
    EXPECT_EQ(form.canvas()->Canvas().Scale(), track->value());
    EXPECT_EQ(form.lbl_SizeMove->text(), QString::number(track->value()) + "%");
    form.close();
}

TEST(QIVMainFormTest, TheGroupBarWidensForALongCaption) {
    testing::QIVConsoleFormRig fixture;
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QPushButton* input =
        form.funcSetItems[static_cast<std::size_t>(TQIVSettingsPage::EDID)];  // "Input source setting"
    ASSERT_NE(input, nullptr);
    // A translation as long as the German one.
    input->setText(QStringLiteral("Eingangsquelleneinstellung"));
    // The bar is laid out again once the window system has taken the window's new size.
    kav::testing::StepUntil([&] { return input->width() >= input->sizeHint().width(); },
                            [] { QTest::qWait(5); });
    EXPECT_GE(input->width(), input->sizeHint().width()) << "the caption is shown whole";
    EXPECT_GE(form.rzgrpbr_SMenu->width(), 160);
}

}  // namespace
}  // namespace kav::vp
