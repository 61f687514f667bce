/*
 * Sends the three device tasks through a real worker thread and checks the reported result and the
 * frame that reached the simulated device. Each case registers the tasks on a new worker, sends
 * one item request and pumps messages until the finished report arrives; only then are the
 * recorded requests examined.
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

// The console's requests reach the device through the worker's task table.
TEST(DeviceTaskLines, TheWorkerRunsEachTaskOfTheTable) {
    struct Case {
        cfg::TSendType kind;
        std::uint8_t addr;
        std::uint16_t data;
        std::uint8_t command;
        std::vector<std::uint8_t> first;  // the frame's first data bytes
    };
    // Values travel low byte first: 62 and 0x0200 give 0x3E, 0x00, 0x02. The clock's data depends
    // on the time, so its list is empty and a 0x87 frame alone is enough.
    const Case cases[] = {
        {cfg::SendType_QIV_VGADDC, 0x54, 0, 0xB0, {0x54}},
        {cfg::SendType_VPH_Testpattern, 62, 0x0200, 0xB0, {0x3E, 0x00, 0x02}},
        {cfg::SendType_QIV_Timing, 0, 0, 0x87, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        testing::QIVSerialSimRig rig(1, false);
        testing::QIVReportWindow window(rig.guard);
        link::TCommunicateThread worker(rig.guard, rig.link);
        const testing::SimTaskBlocksSettings settings;
        RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));

        // SendCommand is not given the kind of task, so it has to be on the link before the call.
        rig.link.SendType = c.kind;
        link::TQIVItemRequest item;
        item.qiv_AddressNo = 1;
        item.qiv_type = sim::kSimQIVType;
        item.qiv_addr = c.addr;
        item.qiv_data = c.data;
        worker.SendCommand(rig.link, "Send", window.handle(), item);
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
        EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data),
                  cfg::seOK);
        bool found = false;
        for (const auto& r : rig.system.Requests()) {
            if (r.command != c.command) continue;
            // Command 0xB0 also carries other codes, so frames with another first byte are passed
            // over and cannot overwrite `found`.
            if (c.command == 0xB0 && (r.data.empty() || r.data[0] != c.first[0])) continue;
            found =
                r.data.size() >= c.first.size() && std::equal(c.first.begin(), c.first.end(), r.data.begin());
        }
        EXPECT_TRUE(found);
        // The worker was built on this case's guard and link, so it is stopped before they go out
        // of scope.
        worker.TerminateThread();
    }
}

}  // namespace
}  // namespace kav::vp
