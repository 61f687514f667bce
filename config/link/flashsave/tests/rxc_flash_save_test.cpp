// Saving receiving-card parameters to flash, directly and as the worker's request, against the
// simulator on a pseudo-terminal.
#include "config/link/flashsave/rxc_flash_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/link/operations/operation_table.h"
#include "config/link/search/tests/link_op_rig.h"

namespace kav::link {
namespace {

using testing::Cascade;
using testing::LinkOpRig;

TEST(RxcFlashSaveTest, FlagsChooseTheBlocksInTheirOrder) {
    // The fourth flag stands for block 9, so flags five to ten mean blocks 3 to 8 and the eleventh
    // block 10. Flags five, seven and eleven therefore give 3, 5 and 10.
    const struct {
        const char* name;
        TBlockFlags flags;
        std::vector<uint8_t> blocks;
    } cases[] = {
        {"all", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10}},
        {"only the fourth", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {9}},
        {"gamma and row order", {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1}, {3, 5, 10}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, as the cards keep adding to their list of saved blocks.
        LinkOpRig rig(Cascade(2, 3));
        auto call = rig.Call();
        ASSERT_TRUE(SaveRxcParamsToFlash(call, rig.catalog, "Save", c.flags));
        for (std::size_t d = 0; d < 2; ++d) {
            for (std::size_t card = 0; card < 3; ++card)
                EXPECT_EQ(rig.controller().ReceivingCard(d, 0, card)->savedBlocks, c.blocks);
        }
        // The success text also appears when no block is chosen: saving nothing is no failure.
        EXPECT_EQ(rig.status.szMessagestr, "Save successfully!");
    }
}

TEST(RxcFlashSaveTest, TenCardsWaitTenTimesAndTheLastAnswers) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(10, 0));
    auto call = rig.Call();
    TBlockFlags flags{};
    flags[3] = true;
    ASSERT_TRUE(SaveRxcParamsToFlash(call, rig.catalog, "Save", flags));
    // Ten cards at 3600 ms each. The value is still in the link after the call.
    EXPECT_EQ(rig.sim.link.nReadWaitTimeOut, 36000u);
    EXPECT_EQ(rig.status.nPercentValue, 100u) << "one block of one";
    const auto requests = rig.controller().Requests();
    std::size_t saves = 0;
    for (const auto& r : requests) {
        if (r.command != 0x81) continue;
        ++saves;
        // The address of all cards on the port, which is why a single request is enough for ten
        // cards.
        EXPECT_EQ(r.dst, 0x0FFE);
        EXPECT_EQ(r.data, (std::vector<uint8_t>{9, 0}));
    }
    EXPECT_EQ(saves, 1u);
}

TEST(RxcFlashSaveTest, OnlyTheLastCardsReplyCounts) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0), nullptr, testing::kQuickSleep);
    // The other cards would answer; the last does not, and the save fails.
    rig.controller().ReceivingCard(0, 0, 2)->muted.insert(0x81);
    auto call = rig.Call();
    TBlockFlags flags{};
    flags[3] = true;
    EXPECT_FALSE(SaveRxcParamsToFlash(call, rig.catalog, "Save", flags));
    // The failure text names the device and port, unlike the success text, which carries the bare
    // label.
    EXPECT_EQ(rig.status.szMessagestr, "Save( Send card 1, Port 1 ) failed!");
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0)
        << "route bit cleared after the failure";
}

TEST(RxcFlashSaveTest, RunsAsTheWorkersRequest) {
    auto catalogs = cfg::LoadControllerList();
    std::mutex mutex;
    // Declared before the worker, so it outlives the operations registered with it.
    const TControllerLookup catalog(catalogs.list, mutex);
    sim::testing::SerialSimRig sim(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    TCommunicateThread worker(sim.guard, sim.link);
    RegisterLinkOperations(worker, catalog);
    // Polls the worker's running total of finished requests, which is why the second request waits
    // for 2. It gives up after 60 seconds.
    const auto waitFor = [&](uint64_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (worker.FinishedCount() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return worker.FinishedCount() >= count;
    };
    TSaveBlocksRequest save;
    // The first and third flags, which are blocks 0 and 2.
    save.Blocks[0] = save.Blocks[2] = true;
    sim.link.SendType = cfg::SendType_RamToFlash;
    worker.SendCommand(sim.link, "Save", 0, save);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(sim.link.SendResult, cfg::seOK);
    EXPECT_FALSE(sim.link.bOpen);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(sim.controller.ReceivingCard(0, 0, c)->savedBlocks, (std::vector<uint8_t>{0, 2}));

    // Without its block flags the request saves nothing and fails.
    worker.SendCommand(sim.link, "Save", 0);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(sim.link.SendResult, cfg::seSendError);
    // Still the two blocks of the first request, so the second one reached no card.
    EXPECT_EQ(sim.controller.ReceivingCard(0, 0, 0)->savedBlocks.size(), 2u);
}

}  // namespace
}  // namespace kav::link
