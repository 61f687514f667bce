// The default-parameter writes against the simulated controllers: firmware location 0 made the
// running one, the restarts, the broadcast write and the final control write.
#include "config/link/defaults/default_params.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/link/defaults/default_block.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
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

// The first step of the smart scan: the first port with cards (port 2 here) gets the full default
// write once through its broadcast, with the position block of the wizard's 512 x 64 area and nothing
// saved, inside the sending device's route bit.
TEST_F(DefaultParamsTest, SmartScanResetWritesTheFirstPortWithCardsPortWide) {
    sim::SimConfig config;
    config.sendDevices[0].ports[1] = sim::SimPortConfig{3, 0};
    rig_ = std::make_unique<testing::LinkOpRig>(config, nullptr, testing::kQuickSleep);
    ASSERT_TRUE(rig_->opened);
    for (std::size_t c = 0; c < 3; ++c) {
        sim::SimCard& card = *rig_->controller().ReceivingCard(0, 1, c);
        card.flash.Write(kLocation0 + 27, Bytes{0, 0, 0x23, 0x01});
        card.version[0] = 0;
    }
    rig_->controller().ClearRequests();
    auto call = rig_->Call();
    ASSERT_TRUE(SmartScanResetDefaults(call, rig_->catalog, tx, 16, written_)) << rig_->status.szMessagestr;
    std::set<uint16_t> writes;
    for (const auto& r : Sent(kCmdMemoryWrite))
        writes.insert(r.dst);
    EXPECT_EQ(writes, std::set<uint16_t>{0x1FFE});
    EXPECT_TRUE(Sent(kCmdBlockSave).empty()) << "nothing saved";
    EXPECT_TRUE(Sent(kCmdRestart).empty());
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].dst, 0x1FFE);
    EXPECT_EQ(control[0].data, (Bytes{1, 0x3F, 1, 0x3F}));
    // Position block: no flags, order or offsets; width 512, height 64, extent 512.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(rig_->controller().ReceivingCard(0, 1, c)->memory.Read(66, 16),
                  (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x40, 0x00, 0x00, 0x02}))
            << "card " << c + 1;
    // The route bit of the device: set before the first card write, released after the last.
    const auto requests = rig_->controller().Requests();
    std::vector<std::size_t> routeSets, routeClears, cardWrites;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& r = requests[i];
        if (r.dst == 0xF000 && r.command == kCmdControlWrite && r.data == Bytes{0, 0x08, 0, 0x08})
            routeSets.push_back(i);
        if (r.dst == 0xF000 && r.command == kCmdControlWrite && r.data == Bytes{0, 0x08, 0, 0x00})
            routeClears.push_back(i);
        if (r.controllerClass == 1 && r.command == kCmdMemoryWrite) cardWrites.push_back(i);
    }
    ASSERT_FALSE(routeSets.empty());
    ASSERT_FALSE(routeClears.empty());
    ASSERT_FALSE(cardWrites.empty());
    EXPECT_LT(routeSets.front(), cardWrites.front());
    EXPECT_GT(routeClears.back(), cardWrites.back());
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0);
}

// A card of that port that has to change its firmware on a board that cannot jump by command: nothing
// is written and the operator is asked to power the cards again.
TEST_F(DefaultParamsTest, SmartScanResetOnACardToBeRepoweredWritesNothing) {
    cfg::TCatalog catalog = cfg::LoadControllerList();
    cfg::FindControllerByType(catalog.list, sim::kSimReceivingCardType)
        .controller.attribute("Lattice_ECP5U")
        .set_value(1);
    std::mutex mutex;
    const TControllerLookup lattice(catalog.list, mutex);
    Start(3, {1});
    rig_->controller().ClearRequests();
    auto call = rig_->Call();
    EXPECT_FALSE(SmartScanResetDefaults(call, lattice, tx, 16, written_));
    EXPECT_EQ(rig_->sim.link.SendResult, cfg::seFPGA_Manual_Restart);
    EXPECT_EQ(
        rig_->status.szMessagestr,
        "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.");
    EXPECT_TRUE(Sent(kCmdMemoryWrite).empty());
    EXPECT_TRUE(Sent(kCmdRestart).empty());
    EXPECT_TRUE(Sent(kCmdControlWrite).empty());
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0) << "route bit released";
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
