// The default-parameter writes against the simulated controllers: firmware location 0 made the
// running one, the restarts, the broadcast write and the final control write.
#include "config/link/defaults/default_params.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/link/defaults/default_block.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kLocation0 = 0x80000;  // location 0 of the simulated cards

class DefaultParamsTest : public cfg::test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        cfg::InstallPwmModelFactory();
        cfg::LibraryCatalogs().controllers = cfg::LoadControllerList();
        tx.Rxc_HighRefresh = 0;
    }
    void TearDown() override {
        cfg::LibraryCatalogs().controllers = cfg::TCatalog{};
        RegisterFixture::TearDown();
    }
    // `cards` on port 0; each runs location 0 unless listed in `elsewhere` (then location 1).
    void Start(uint16_t cards, std::set<std::size_t> elsewhere = {}) {
        rig_ = std::make_unique<testing::LinkOpRig>(sim::testing::SerialSimRig::OneDeviceWithCards(cards, 0),
                                                    nullptr, testing::kQuickSleep);
        ASSERT_TRUE(rig_->opened);
        for (std::size_t c = 0; c < cards; ++c) {
            sim::SimCard& card = *rig_->controller().ReceivingCard(0, 0, c);
            card.flash.Write(kLocation0 + 27, Bytes{0, 0, 0x23, 0x01});
            card.version[0] = elsewhere.contains(c) ? 1 : 0;
        }
    }
    std::vector<sim::SimRequest> Sent(uint8_t command) {
        std::vector<sim::SimRequest> out;
        for (const auto& r : rig_->controller().Requests())
            if (r.command == command && r.controllerClass == 1) out.push_back(r);
        return out;
    }
    TDefaultsRun Run() { return {tx, 0, true, true, false, 16, {}, "Default", written_}; }

    std::unique_ptr<testing::LinkOpRig> rig_;
    TBlockWritten written_;
};

TEST_F(DefaultParamsTest, CardsOnLocationZeroGetOneBroadcastWrite) {
    Start(5);
    written_.Set(Flag_USER);
    auto call = rig_->Call();
    ASSERT_TRUE(SendDefaultParameters(call, rig_->catalog, Run(), true, false)) << rig_->status.szMessagestr;
    EXPECT_TRUE(Sent(kCmdRestart).empty());
    std::set<uint16_t> writes;
    for (const auto& r : Sent(kCmdMemoryWrite))
        writes.insert(r.dst);
    EXPECT_EQ(writes, std::set<uint16_t>{0x0FFE});
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].data, (Bytes{1, 0x3F, 1, 0x3F}));
    EXPECT_EQ(rig_->sim.link.nReadWaitTimeOut, 18000u);
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 4)->savedBlocks.size(), 11u);
    EXPECT_FALSE(written_.Get(Flag_USER)) << "saved: nothing pending";
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 2)->memory.Read(17, 3), (Bytes{0, 1, 2}));
}

TEST_F(DefaultParamsTest, SwitchedCardAndTheCardsAfterItRestartThePort) {
    Start(5, {2});
    auto call = rig_->Call();
    ASSERT_TRUE(SendDefaultParameters(call, rig_->catalog, Run(), true, false)) << rig_->status.szMessagestr;
    const auto requests = rig_->controller().Requests();
    std::vector<std::size_t> restarts;
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (requests[i].command == kCmdRestart) restarts.push_back(i);
    ASSERT_EQ(restarts.size(), 3u) << "after cards 3, 2 and 1";
    for (std::size_t i : restarts)
        EXPECT_EQ(requests[i].dst, 0x0FFE);
    const auto gap = [&](std::size_t i) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(requests[i + 1].at - requests[i].at)
            .count();
    };
    EXPECT_LT(gap(restarts[0]), 10000);
    EXPECT_LT(gap(restarts[1]), 10000);
    // The last restart: the route bit released, 10250 ms, and set again.
    EXPECT_GE(gap(restarts[2] + 1), 10250);
    EXPECT_LT(gap(restarts[2] + 1), 11000);
}

TEST_F(DefaultParamsTest, IncompatibleModeWritesNothingUnlessForced) {
    tx.Rxc_HighRefresh = 1;  // the simulated cards run the normal mode
    Start(2);
    auto call = rig_->Call();
    ASSERT_TRUE(SendDefaultParameters(call, rig_->catalog, Run(), false, false));
    EXPECT_EQ(rig_->sim.link.SendResult, cfg::SeRxcVersionHighRefreshUnCompatbile);
    EXPECT_TRUE(Sent(kCmdMemoryWrite).empty());
}

}  // namespace
}  // namespace kav::link
