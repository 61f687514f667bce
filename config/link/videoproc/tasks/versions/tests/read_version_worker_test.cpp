// The version reading as the worker runs it: a request queued with the worker, the task line run with
// the shared state's profile and catalog and this library's identify block, and the closing report.
#include <gtest/gtest.h>

#include <any>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/identify/qiv_identify.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/videoproc/tasks/versions/read_version_task.h"
#include "config/link/worker/communicate_thread.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// Follows one request over both threads: this one queues it and pumps the window's messages, while
// the worker opens the link, runs the version line and posts the reports.
TEST(ReadVersionWorker, TheWorkerRunsTheVersionLineWithTheStatesProfile) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    TQIVTaskBlocks blocks = testing::SimTaskBlocks(settings);
    // Replaces the simulated identify block with the library's own, so the model check runs the
    // real code; the other blocks stay as SimTaskBlocks made them.
    blocks.identify = IdentifyQIVDevice;
    worker.RegisterOperation(cfg::SendType_QIV_ReadVersion, [&](link::TWorkerJob& job) {
        return RunQIVTask(&RunQIVReadVersionLine, job, rig.state, blocks);
    });
    rig.state.QIVCatalogClassList = QIVListCatalog().list;
    tag_QIVRange profile;
    ASSERT_TRUE(ApplyQIVCatalogProfile(rig.state.QIVCatalogClassList, sim::kSimQIVType, 0x81, profile).found);
    profile.Enable_BarCode = true;  // QIV-T5 with a readable bar code
    rig.state.SetProfile(profile);

    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    item.qiv_type = sim::kSimQIVType;
    // The kind has to be set before SendCommand, which copies it from the link into the queued
    // request.
    rig.link.SendType = cfg::SendType_QIV_ReadVersion;
    worker.SendCommand(rig.link, "Read versions", window.handle(), item);
    // The worker posts the finished report after the operation has returned, so the firmware
    // report was posted before it and can be read without another wait.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));

    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    const auto reports = window.OfKind(QIVReport_Firmware);
    ASSERT_EQ(reports.size(), 1u);
    const auto record = std::any_cast<cfg::tag_QIVFirmware>(reports[0].Record->Data);
    EXPECT_EQ(record.BarCode_Data, "QIVSIM0000000001");
    // QIV-T5 has two FPGAs.
    EXPECT_EQ(record.FPGA1_Version.Firmware_Version.substr(0, 10), "V01.05.B2 ");
    EXPECT_EQ(record.FPGA2_Version.Firmware_Version.substr(0, 10), "V01.05.B3 ");
    EXPECT_FALSE(rig.state.QIVRequestRunning);
    // Joins the thread while everything the registered operation holds by reference still exists.
    // The blocks are declared after the worker, so at the end of the scope they are destroyed
    // before the worker's destructor would stop the thread.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
