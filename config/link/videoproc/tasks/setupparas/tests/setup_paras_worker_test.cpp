// The parameter setup as the worker runs it: a request queued with the worker, the line of the task
// table run on the table's building blocks, and the worker's closing report.
#include <gtest/gtest.h>

#include <memory>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_para.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

TEST(SetupParasWorker, TheTaskTableRunsTheSetupWithTheStatesProfile) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    profile.Range_WinCount = 1;
    rig.state.SetProfile(profile);

    auto para = std::make_shared<cfg::TQIV_para>();
    para->QIV_Type = sim::kSimQIVType;
    para->Brightness = 66;
    rig.link.SendType = cfg::SendType_QIV_SetupParas;
    worker.SendCommand(rig.link, "Setup", window.handle(),
                       link::TQIVParasRequest{link::TQIVParas{para}, false, 0});
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));

    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    ASSERT_EQ(window.OfKind(QIVReport_Parameters).size(), 1u);
    rig.system.WithDevices([](auto& d) { EXPECT_EQ(d[0].params[6], 66); });
    // The generation-3 list write of the profile the state held.
    bool listWrite = false;
    for (const auto& r : rig.system.Requests())
        listWrite |= r.command == 0xB0 && r.data.size() > 1 && r.data[1] == 0xC0;
    EXPECT_TRUE(listWrite);
    EXPECT_FALSE(rig.state.QIVRequestRunning);
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
