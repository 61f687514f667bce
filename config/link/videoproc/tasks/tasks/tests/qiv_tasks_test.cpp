/*
 * Runs table tasks through a real worker thread against the simulator. Each test registers the
 * tasks, sets the link's SendType to choose the table line, queues a command and pumps until the
 * worker's closing report arrives; the results are examined after that. The cases cover a
 * connection on the simulator's blocks and on the library's, a request the task refuses, and a
 * kind left unregistered because a block is missing.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// A connection request queued with the worker runs the registered task against the simulator and
// ends with the worker's closing report.
TEST(QIVTasksTest, TheWorkerRunsTheConnectionTaskOfTheTable) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));

    rig.link.SendType = cfg::SendType_QIV_Connecting;
    worker.SendCommand(rig.link, "Connect", window.handle());
    // SendCommand only queues the request, so the test has to wait. The closing report comes last,
    // which means the task's other reports are already there when the wait ends.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));

    const auto finished = window.OfKind(QIVReport_Finished);
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(finished[0].Record->Data), cfg::seOK);
    EXPECT_EQ(window.OfKind(QIVReport_Device).size(), 1u);
    EXPECT_EQ(window.OfKind(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(window.OfKind(QIVReport_Schedule).size(), 1u);
    // RunQIVTask clears the flag when the task returns, before the worker closes the request.
    EXPECT_FALSE(rig.state.QIVRequestRunning);
    worker.TerminateThread();
}

TEST(QIVTasksTest, AReadRequestForAnotherModelEndsWithTheTypeError) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));

    rig.link.SendType = cfg::SendType_QIV_ReadParas;
    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    // Differs from the simulated device's type, which is what makes the task stop.
    item.qiv_type = 1234;
    worker.SendCommand(rig.link, "Read", window.handle(), item);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data),
              cfg::seQIVTypeErr);
    // The mismatch is found before any parameters are reported.
    EXPECT_TRUE(window.OfKind(QIVReport_Parameters).empty());
    worker.TerminateThread();
}

// As the library registers them: the library's blocks and the built-in catalog.
TEST(QIVTasksTest, TheWorkerConnectsOnTheLibraryBlocks) {
    testing::QIVSerialSimRig rig(1, false);
    // The library's look-up block reads the class list from the state, so without this the
    // connection would find no model. The simulator's blocks in the tests above do not depend on
    // it.
    rig.state.QIVCatalogClassList = QIVListCatalog().list;
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    RegisterQIVTasks(worker, rig.state, QIVLibraryBlocks(rig.state));

    rig.link.SendType = cfg::SendType_QIV_Connecting;
    worker.SendCommand(rig.link, "Connect", window.handle());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    const auto device = window.OfKind(QIVReport_Device);
    ASSERT_EQ(device.size(), 1u);
    const auto version = std::any_cast<cfg::tag_QIVVersion>(device[0].Record->Data);
    // Type and firmware version come from the simulated device by way of the library's identify
    // block, not from values set in this test.
    EXPECT_EQ(version.QIV_Type, sim::kSimQIVType);
    EXPECT_TRUE(version.Setup_Enable);
    EXPECT_EQ(version.Firmware_Version, "V21031581");
    EXPECT_EQ(window.OfKind(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(window.OfKind(QIVReport_Schedule).size(), 1u);
    worker.TerminateThread();
}

TEST(QIVTasksTest, ATaskMissingABuildingBlockIsNotRegistered) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    TQIVTaskBlocks blocks = testing::SimTaskBlocks(settings);
    blocks.queryCrop = nullptr;  // only the parameter reading task reads crop settings
    // A second worker, given the full set of blocks, serves only to learn how many tasks a
    // complete registration yields. The count is compared rather than written out, so new table
    // lines do not break the test.
    link::TCommunicateThread complete(rig.guard, rig.link);
    const int all = RegisterQIVTasks(complete, rig.state, testing::SimTaskBlocks(settings));
    complete.TerminateThread();
    // One fewer, because a single table line has NeedCrop in its mask.
    EXPECT_EQ(RegisterQIVTasks(worker, rig.state, blocks), all - 1);

    rig.link.SendType = cfg::SendType_QIV_ReadParas;
    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    item.qiv_type = sim::kSimQIVType;
    worker.SendCommand(rig.link, "Read", window.handle(), item);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    // The result the worker gives to a kind that has no operation. The request still ends with a
    // closing report, so the sender is not left waiting.
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data),
              cfg::seBusy);
    // Nothing was sent to the device, not even an identification.
    EXPECT_EQ(rig.system.RequestCount(), 0u);
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
