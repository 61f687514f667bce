// A batch of register writes through the worker, the guard and the serial line to a simulator that
// drops and damages replies.
#include <gtest/gtest.h>

#include <map>

#include "config/link/worker/tests/worker_rig.h"

namespace kav::link {
namespace {

TEST(WorkerBatchTest, ThousandWritesOverALossyLineEachConfirmedOrReportedFailed) {
    testing::WorkerRig rig;
    rig.sim.controller.SetRandomFaults(0.10, 0.05, 20251216);
    rig.sim.link.nReadWaitTimeOut = 200;  // short reply waits keep the run fast
    int index = 0;
    std::map<int, bool> confirmedByCard;  // write -> the card holds its value afterwards
    rig.worker.RegisterOperation(cfg::SendType_Txc_SetArea, [&](TWorkerJob& job) {
        auto call = job.Call();
        const auto reg = static_cast<uint8_t>(16 + index % 8);
        const auto value = static_cast<uint8_t>(index * 37 + 1);
        const bool ok = WriteControlRegister(call, kSendDeviceAddress, reg, 0xFF, 0, value);
        if (ok) {
            confirmedByCard[index] = rig.sim.controller.Locked([&] {
                return rig.sim.controller.SendDevice(0)->registers[reg];
            }) == value;
        }
        return ok;
    });
    constexpr int kWrites = 1000;
    for (index = 0; index < kWrites; ++index) {
        rig.Send(cfg::SendType_Txc_SetArea);
        ASSERT_TRUE(rig.WaitFinished(static_cast<uint64_t>(index) + 1)) << "write " << index << " hangs";
    }
    const auto results = rig.FinalResults();
    ASSERT_EQ(results.size(), static_cast<std::size_t>(kWrites));
    int confirmed = 0;
    int failed = 0;
    for (const auto result : results) {
        if (result == cfg::seOK) {
            ++confirmed;
        } else {
            // A failed write names its cause: no answer or a bad reply.
            EXPECT_TRUE(cfg::IsExchangeFailure(result)) << static_cast<int>(result);
            ++failed;
        }
    }
    EXPECT_EQ(confirmed + failed, kWrites);
    EXPECT_EQ(confirmedByCard.size(), static_cast<std::size_t>(confirmed));
    for (const auto& [write, holds] : confirmedByCard)
        EXPECT_TRUE(holds) << "write " << write;
    EXPECT_GT(rig.sim.controller.DroppedCount(), 50u);
    EXPECT_GT(rig.sim.controller.CorruptedCount(), 25u);
    EXPECT_GT(confirmed, 950);
}

}  // namespace
}  // namespace kav::link
