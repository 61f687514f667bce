// The effect page as the console shows it: after a connection its ranges are the connected model's,
// and a moved track bar reaches the worker as a write for the console's current device.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <mutex>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

TEST(QIVEffectsConsoleForm, ThePageFollowsTheConnectedModelAndSendsForTheCurrentDevice) {
    // Before the rig, so the worker and the window are gone before them.
    std::mutex mutex;
    std::vector<link::TWorkerRequest> writes;
    testing::QIVConsoleFormRig fixture;
    auto& rig = fixture.rig;
    auto& qiv = fixture.qiv;
    auto& worker = fixture.worker;
    worker.RegisterOperation(cfg::SendType_QIV_WriteComPara, [&](link::TWorkerJob& job) {
        std::lock_guard lock(mutex);
        writes.push_back(job.request);
        return true;
    });
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    rig.state.QIVRepeatTimerInterval = 50;

    auto* page = form.findChild<TQIVEffectsPage*>("rztbsht_Effect");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form.rzpgcntrl_Settings->tabText(form.rzpgcntrl_Settings->indexOf(page)), "Effect setting");
    QTest::mouseClick(form.funcSetItems[3], Qt::LeftButton);  // "Effect setting" on the group bar
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), page);
    const tag_QIVRange profile = rig.state.Profile();
    auto* bright = page->spinEdits[static_cast<int>(TQIVRepeatValue::Bright)];
    EXPECT_EQ(bright->maximum(), profile.Range_Bright_Max);
    EXPECT_EQ(bright->value(), qiv.GetQIV_filepara(0).Brightness);
    EXPECT_EQ(page->grp_Picture->isEnabled(), form.presenter().view().features.effect);

    const int target =
        profile.Range_Bright_Min + (profile.Range_Bright_Max - profile.Range_Bright_Min) / 2 + 1;
    page->trackBars[static_cast<int>(TQIVRepeatValue::Bright)]->setValue(target);
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        std::lock_guard lock(mutex);
        return !writes.empty();
    }));
    std::lock_guard lock(mutex);
    const auto* item = writes[0].ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->qiv_addr,
              *QIVParamAddress(QIVRepeatRowOf(TQIVRepeatValue::Bright).address, profile.QIV_Protocol));
    EXPECT_EQ(item->qiv_data, target);
    EXPECT_EQ(item->qiv_type, 21586);
    EXPECT_EQ(item->qiv_AddressNo, 1);
    EXPECT_EQ(writes[0].hdl, form.ReportWindow());
}

TEST(QIVEffectsConsoleForm, TheValuesKeepTheirHeightInTheConsolesSettingsPane) {
    testing::QIVConsoleFormRig fixture;
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    auto* page = form.findChild<TQIVEffectsPage*>("rztbsht_Effect");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(form.funcSetItems[3], Qt::LeftButton);  // "Effect setting" on the group bar
    ASSERT_EQ(form.rzpgcntrl_Settings->currentWidget(), page);
    QApplication::processEvents();
    // The pane at the console's size is shorter than the page: the rows keep their height and the
    // page scrolls rather than squeezing the edits until their digits are cut off.
    int checked = 0;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        ++checked;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace kav::vp
