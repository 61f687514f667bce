// The resolution, crop and EDID pages as the console window shows them, used as a user would: connected
// to the simulated device by the console's own connection, an edit typed into and left, "Send"
// clicked, and the device's answer read back into the page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/croppage/crop_page.h"
#include "config/videoproc/ui/edidpage/edid_page.h"
#include "config/videoproc/ui/resolutionpage/resolution_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

void Type(QSpinBox* edit, int value) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(value));
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(QIVConsolePagesForm, CropAndEdidAreSentFromTheirPagesAndReadBack) {
    // Before the rig: the worker's tasks read it until the worker ends.
    const testing::SimTaskBlocksSettings settings;
    testing::QIVConsoleFormRig fixture;
    auto& sim = fixture.rig;
    // Image 1 shows HDMI1 with a 1920 x 1080 signal, which the device crops.
    sim.system.WithDevices([](auto& devices) {
        devices[0].params[20] = 2;
        devices[0].params[77] = 1920;
        devices[0].params[78] = 1080;
        devices[0].params[47] = 1U << 2;
    });
    sim.state.QIVIdlePollCount = 3;
    RegisterQIVTasks(fixture.worker, sim.state, testing::SimTaskBlocks(settings));
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.crop; }));

    QTabWidget& tabs = *form.rzpgcntrl_Settings;
    auto* resolution = form.findChild<TQIVResolutionPage*>("rztbsht_LED_M");
    auto* inputs = form.findChild<TQIVResolutionPage*>("rztbsht_EDID_M");
    auto* crop = form.findChild<TQIVCropPage*>("rztbsht_Crop");
    auto* edid = form.findChild<TQIVEdidPage*>("rztbsht_EDID");
    ASSERT_TRUE(resolution && inputs && crop && edid);
    // The LED screen and output resolution groups sit on the LED-screen page, the input resolutions
    // on the EDID page; crop and EDID have pages of their own.
    EXPECT_TRUE(form.settingsPages[0]->isAncestorOf(resolution));
    EXPECT_TRUE(edid->parentWidget()->isAncestorOf(inputs));
    EXPECT_EQ(tabs.tabText(tabs.indexOf(crop)), "Crop setting");
    EXPECT_EQ(tabs.tabText(tabs.indexOf(edid->parentWidget())), "Input source setting");

    // A generation-1 model has no resolution groups of its own.
    // Pages are chosen on the group bar, as a user does: the console keeps that choice across its
    // refreshes.
    QTest::mouseClick(form.funcSetItems[0], Qt::LeftButton);
    EXPECT_EQ(tabs.currentWidget(), form.settingsPages[0]);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return resolution->groups[0]->isHidden(); }));
    EXPECT_FALSE(resolution->rzrdbtn_M_Reso_Auto->isEnabled());

    QTest::mouseClick(form.funcSetItems[2], Qt::LeftButton);
    EXPECT_EQ(tabs.currentWidget(), crop);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return crop->rzbtbtn_Crop_Send->isEnabled(); }));
    EXPECT_EQ(crop->edt_Crop_Source->text(), "HDMI1");
    Type(crop->edits[0], 5000);  // wider than the input: held at its width
    EXPECT_EQ(crop->edits[0]->value(), 1920);
    Type(crop->edits[0], 800);
    Type(crop->edits[2], 64);
    QTest::mouseClick(crop->rzbtbtn_Crop_Send, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return fixture.qiv.GetQIV_para(0).Cut_W == 800; }));
    EXPECT_EQ(sim.system.WithDevices([](auto& d) { return d[0].params[49]; }), 64);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return crop->rzbtbtn_Crop_Send->isEnabled(); }));

    QTest::mouseClick(form.funcSetItems[5], Qt::LeftButton);
    EXPECT_EQ(tabs.currentWidget(), edid->parentWidget());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return edid->rzbtbtn_EDID_Send->isEnabled(); }));
    edid->cbb_EDID_Source->setCurrentIndex(edid->cbb_EDID_Source->findText("HDMI1"));
    Type(edid->edits[1], 1200);
    Type(edid->edits[0], 2560);
    QTest::mouseClick(edid->rzbtbtn_EDID_Send, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return fixture.qiv.GetQIV_para(0).HDMI1_EDID_W == 2560; }));
    EXPECT_EQ(fixture.qiv.GetQIV_para(0).HDMI1_EDID_H, 1200);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return edid->edits[0]->value() == 2560; }));
    EXPECT_EQ(edid->edits[2]->value(), 60);

    // The sheets of the single inputs are there but never shown: the page stays on all inputs.
    const QTabBar& sheets = *edid->rzpgcntrl_EDID->tabBar();
    for (const TQIVEdidPage::InputSheet& input : edid->inputSheets)
        EXPECT_FALSE(sheets.isTabVisible(edid->rzpgcntrl_EDID->indexOf(input.sheet)));
    EXPECT_EQ(edid->rzpgcntrl_EDID->currentIndex(), 0);
}

}  // namespace
}  // namespace kav::vp
