// Search and brightness over a serial line that loses, corrupts and delays replies: every run ends
// within the time-outs of the exchanges it made, and a run that reports success left exactly what it
// claims. The number of runs comes from the build (a short run by default, a long one labelled slow).
#include <gtest/gtest.h>

#include <chrono>

#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/common/shared_data.h"

#ifndef KAV_SOAK_RUNS
#define KAV_SOAK_RUNS 20
#endif
// The short and the long soak are two tests of their own (each with its labels).
#if KAV_SOAK_RUNS > 20
#define KAV_SOAK_NAME LongSoakEndsAndNeverClaimsWhatDidNotHappen
#else
#define KAV_SOAK_NAME ShortSoakEndsAndNeverClaimsWhatDidNotHappen
#endif

namespace kav::link {
namespace {

using std::chrono::milliseconds;
using testing::Cascade;
using testing::LinkOpRig;

constexpr std::size_t kDevices = 2;
constexpr uint16_t kCards = 3;
// The longest wait of one attempt (a port write to three cards) and the interval before the next.
constexpr milliseconds kAttemptBound{kCards * kPortWriteWaitPerCardMs + 1000};
constexpr milliseconds kSettleBound{2 * kRouteReleaseSettleMs};

class FaultSoakTest : public ::testing::Test {
  protected:
    FaultSoakTest() : rig_(Cascade(kDevices, kCards), nullptr, testing::kQuickSleep) {
        rig_.controller().SetRandomFaults(0.10, 0.05, 20241216);
        rig_.controller().SetRandomDelays(0.15, milliseconds(1), milliseconds(40));
    }

    // Runs one operation as the worker would (a fresh resend count) and checks that the virtual time
    // it took is covered by the attempts it made.
    template <typename Operation>
    bool Run(Operation operation) {
        rig_.sim.guard.ResendCount = 0;
        rig_.sim.link.SendResult = cfg::seOK;
        rig_.status = {};
        const auto requestsBefore = rig_.controller().RequestCount();
        const auto before = rig_.sim.clock.slept();
        auto call = rig_.Call();
        const bool ok = operation(call);
        const auto attempts = rig_.controller().RequestCount() - requestsBefore;
        const auto took = std::chrono::duration_cast<milliseconds>(rig_.sim.clock.slept() - before);
        EXPECT_LE(took, kAttemptBound * static_cast<int64_t>(attempts + 1) + kSettleBound)
            << attempts << " attempts";
        return ok;
    }

    LinkOpRig rig_;
};

TEST_F(FaultSoakTest, KAV_SOAK_NAME) {
    int searches = 0;
    int brightnesses = 0;
    for (int run = 0; run < KAV_SOAK_RUNS; ++run) {
        SCOPED_TRACE(run);
        TDeviceSearch search;
        if (Run([&](TCommandCall& call) {
                return SearchSendDevices(call, rig_.catalog, false, false, true, search);
            })) {
            ++searches;
            ASSERT_FALSE(search.Devices.empty());
            for (const auto& device : search.Devices) {
                const std::size_t index = device.Addr - kSendDeviceAddress;
                ASSERT_LT(index, kDevices);
                ASSERT_EQ(device.ary_tagPortCardInfo.size(), 4u);
                EXPECT_EQ(device.Control_Type, sim::kSimSendCardType);
                EXPECT_EQ(device.ary_tagPortCardInfo[0].RxcCount, kCards);
                EXPECT_EQ(device.ary_tagPortCardInfo[1].RxcCount, 0);
            }
        }
        const auto level = static_cast<uint8_t>(run % 200 + 1);
        if (Run([&](TCommandCall& call) { return SendBrightLevel(call, rig_.catalog, "", level); })) {
            ++brightnesses;
            // The devices the brightness's own search found (a device lost to the faults is not claimed).
            const auto found = cfg::SharedData().SearchedTxcInfos;
            ASSERT_FALSE(found.empty());
            rig_.controller().Locked([&] {
                for (const auto& device : found) {
                    const std::size_t d = device.Addr - kSendDeviceAddress;
                    for (std::size_t c = 0; c < kCards; ++c) {
                        const auto* card = rig_.controller().ReceivingCard(d, 0, c);
                        EXPECT_EQ(card->memory.Read(0x80, 1), std::vector<uint8_t>{level});
                        EXPECT_EQ(card->savedBlocks.back(), 9);
                        EXPECT_EQ(card->registers[1] & 0x08, 0x08);
                    }
                }
                return 0;
            });
        }
    }
    // The faults did happen, and the retries got most runs through.
    EXPECT_GT(rig_.controller().DroppedCount(), 0u);
    EXPECT_GT(rig_.controller().CorruptedCount(), 0u);
    EXPECT_GT(searches, 0);
    EXPECT_GT(brightnesses, 0);
}

}  // namespace
}  // namespace kav::link
