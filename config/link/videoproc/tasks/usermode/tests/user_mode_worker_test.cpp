/*
 * Drives a simulated device through a real worker thread: the QIV tasks are registered with the
 * worker, a read request for mode 0 is queued, and the reports that arrive at a window are
 * checked. The send type is set on the link before the command is queued, and the worker is
 * stopped after the checks.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// A user-mode read queued with the worker runs the registered task and reports the mode.
TEST(UserModeWorker, TheWorkerRunsTheReadTaskOfTheTable) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(testing::SimTaskBlocksSettings{}));

    rig.link.SendType = cfg::SendType_QIV_ReadModeUser;
    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    item.qiv_type = sim::kSimQIVType;
    item.qiv_addr = 0;
    worker.SendCommand(rig.link, "Read user mode", window.handle(), item);
    // A false result ends the test here, so element 0 below is read only when a finished report
    // exists.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    EXPECT_EQ(window.OfKind(QIVReport_UserMode).size(), 1u);
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
