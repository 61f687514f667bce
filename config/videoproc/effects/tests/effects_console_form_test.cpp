// The effect page as the console shows it: after a connection its ranges are the connected model's,
// and a moved track bar reaches the worker as a write for the console's current device.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <mutex>

#include "config/videoproc/console/qiv_main_form.h"
#include "config/videoproc/effects/effects_page.h"
#include "config/videoproc/exchange/qiv_reports.h"
#include "config/videoproc/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/profile/qiv_catalog.h"
#include "config/videoproc/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

// Follows one brightness change from the track bar to the queued request. The connection has to
// come first, since it supplies the model whose ranges the page shows and the device address that
// the request carries.
TEST(QIVEffectsConsoleForm, ThePageFollowsTheConnectedModelAndSendsForTheCurrentDevice) {
    testing::QIVSerialSimRig rig{1, false};
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker(rig.guard, rig.link);
    // A stand-in for the connection task: device 1 and its parameters, as the task reports them.
    worker.RegisterOperation(cfg::SendType_QIV_Connecting, [&](link::TWorkerJob& job) {
        TQIVCall call{job.guard, job.link, job.packet, job.status, rig.state, job.wnd()};
        cfg::tag_QIVVersion version;
        version.QIV_Type = 21586;
        version.Address = 1;
        version.Setup_Enable = true;
        SendQIVDataReport(call, QIVReport_Device, version);
        cfg::tag_QIVParameters params;
        params.QIV_Type = 21586;
        params.Address_No = 1;
        SendQIVDataReport(call, QIVReport_Parameters, params);
        return true;
    });
    // Guards the list of writes, which the worker's operation fills while the test's own thread
    // reads it.
    std::mutex mutex;
    std::vector<link::TWorkerRequest> writes;
    // Keeps a copy of the request instead of sending anything to the device, so its arguments and
    // window handle can be compared after the job has ended.
    worker.RegisterOperation(cfg::SendType_QIV_WriteComPara, [&](link::TWorkerJob& job) {
        std::lock_guard lock(mutex);
        writes.push_back(job.request);
        return true;
    });
    const std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    TFQIV_Main form(TQIVConsoleEnvironment{rig.guard,
                                           rig.link,
                                           &worker,
                                           qiv,
                                           rig.state,
                                           QIVListCatalog().list,
                                           &prompter,
                                           [&] { return ports; },
                                           [](bool) { return cfg::Ttag_adapterInfos{}; },
                                           {},
                                           {},
                                           {},
                                           {}});
    form.m_nLanguageID = 1;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The profile read further down belongs to the connected model, so it must not be read before
    // the reports have arrived.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    rig.state.QIVLiveSetInterval = 50;

    // The page is looked up by object name and type together; a child with this name but another
    // type would also give null.
    auto* page = form.findChild<TQIVEffectsPage*>("rztbsht_Effect");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form.rzpgcntrl_Settings->tabText(form.rzpgcntrl_Settings->indexOf(page)), "Effect setting");
    form.rzpgcntrl_Settings->setCurrentWidget(page);
    // Expected limits are taken from the shared state's profile rather than written as numbers, so
    // the test keeps to whatever the catalog says about this model.
    const tag_QIVRange profile = rig.state.Profile();
    auto* bright = page->spinEdits[static_cast<int>(TQIVRepeatValue::Bright)];
    EXPECT_EQ(bright->maximum(), profile.Range_Bright_Max);
    EXPECT_EQ(bright->value(), qiv.GetQIV_filepara(0).Brightness);
    // Compared with the feature flag instead of true, so the check holds whether or not the model
    // offers effects.
    EXPECT_EQ(page->grp_Picture->isEnabled(), form.presenter().view().features.effect);

    // One step above the middle of the range: limits of 0 and 100 would give 0 + 50 + 1 = 51. The
    // value has to differ from the current one, because a slider emits no change signal when set
    // to the value it already has.
    const int target =
        profile.Range_Bright_Min + (profile.Range_Bright_Max - profile.Range_Bright_Min) / 2 + 1;
    page->trackBars[static_cast<int>(TQIVRepeatValue::Bright)]->setValue(target);
    // The lock is taken anew for each poll and released in between, so the worker can get in to
    // add its request.
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        std::lock_guard lock(mutex);
        return !writes.empty();
    }));
    // Held to the end of the test, so that a further write cannot grow the vector while its first
    // element is being read.
    std::lock_guard lock(mutex);
    const auto* item = writes[0].ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    // The expected address depends on the protocol of the profile as well as on the row of the
    // value, so it is worked out the same way for the connected model.
    EXPECT_EQ(item->qiv_addr,
              *QIVParamAddress(QIVRepeatRowOf(TQIVRepeatValue::Bright).address, profile.QIV_Protocol));
    EXPECT_EQ(item->qiv_data, target);
    EXPECT_EQ(item->qiv_type, 21586);
    EXPECT_EQ(item->qiv_AddressNo, 1);
    EXPECT_EQ(writes[0].hdl, form.ReportWindow());
}

}  // namespace
}  // namespace kav::vp
