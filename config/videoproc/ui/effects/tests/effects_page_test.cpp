// The effect page opened once: the profile's ranges and the device's values shown, a track bar
// moving its edit and sending the value after the repeat interval, a colour preset locking the
// colour controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QTest>
#include <mutex>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

using V = TQIVRepeatValue;

// Runs the real page over a worker whose write operation only records requests, so the whole path
// from slider to queued request is covered without a device answering.
TEST(QIVEffectsPageForm, TrackBarMovesItsEditAndTheValueIsSentAfterTheInterval) {
    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    link::TCommunicateThread worker(rig.guard, rig.link);
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    // The handler runs for the worker while the test reads the same vector, hence the lock on both
    // sides.
    worker.RegisterOperation(cfg::SendType_QIV_WriteComPara, [&](link::TWorkerJob& job) {
        std::lock_guard lock(mutex);
        seen.push_back(job.request);
        return true;
    });
    tag_QIVRange profile;
    profile.QIV_Protocol = 1;
    profile.Range_Bright_Max = 100;
    profile.Range_ColorTemp_R_Max = profile.Range_ColorTemp_G_Max = profile.Range_ColorTemp_B_Max = 255;
    rig.state.SetProfile(profile);
    // The page runs on the system clock here, so a short interval keeps the real waiting time low.
    rig.state.QIVRepeatTimerInterval = 100;
    cfg::Tqiv qiv;
    // Set before the page is built, so that the first display already has a value to show.
    qiv.GetQIV_filepara(0).Brightness = 30;
    qiv.GetQIV_filepara(0).ColorTemp_Type = 0;
    TQIVDispatcher dispatcher(rig.guard, rig.link, &worker, window.handle());
    TQIVEffectsPage page({dispatcher, qiv, rig.state, {}, win::SystemClock()}, [] {
        // The first flag enables the picture group and the second, false, leaves the audio group
        // disabled; both are checked below.
        return TQIVEffectsEnabled{true, false};
    });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    TRzSpinEditEx* bright = page.spinEdits[static_cast<int>(V::Bright)];
    QSlider* brightTrack = page.trackBars[static_cast<int>(V::Bright)];
    EXPECT_EQ(bright->objectName(), "RzSpinEditEx_Effect_Bright");
    EXPECT_EQ(bright->maximum(), 100);
    EXPECT_EQ(bright->value(), 30);
    EXPECT_EQ(page.trackBars[static_cast<int>(V::Dycontrast)], nullptr);
    EXPECT_TRUE(page.grp_Picture->isEnabled());
    EXPECT_FALSE(page.grp_Audio->isEnabled());

    // Setting the slider from code emits the same change signal as dragging it. The edit and the
    // working copy must follow within this call; only the sending waits for the interval.
    brightTrack->setValue(64);
    EXPECT_EQ(bright->value(), 64);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Brightness, 64);
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        std::lock_guard lock(mutex);
        return !seen.empty();
    }));
    {
        std::lock_guard lock(mutex);
        const auto* item = seen[0].ArgsAs<link::TQIVItemRequest>();
        ASSERT_NE(item, nullptr);
        // Protocol 1 uses the second column of the brightness row {5, 6, 6}.
        EXPECT_EQ(item->qiv_addr, 6);
        EXPECT_EQ(item->qiv_data, 64);
    }

    // A value read back from the device reaches the shown page.
    qiv.GetQIV_filepara(0).Brightness = 12;
    // The record was changed without telling the page, so the page has to notice by itself while
    // events are pumped.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return bright->value() == 12; }));
    EXPECT_EQ(brightTrack->value(), 12);

    // Warm is index 1, which is also the number stored as the type. Any locked colour shows it:
    // one edit and one slider are sampled.
    page.cbb_Effect_ColorTemp_Type->setCurrentIndex(static_cast<int>(TQIVColorTempType::Warm));
    EXPECT_FALSE(page.spinEdits[static_cast<int>(V::ColorTemp_R)]->isEnabled());
    EXPECT_FALSE(page.trackBars[static_cast<int>(V::ColorTemp_B)]->isEnabled());
    EXPECT_EQ(qiv.GetQIV_filepara(0).ColorTemp_Type, 1);
    page.close();
    // Stops the worker while mutex and seen still exist: they are declared after it and so are
    // destroyed before it.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
