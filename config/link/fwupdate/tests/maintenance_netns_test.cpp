// Maintenance operations over raw Ethernet (a gigabit network card in front of the cards) and over UDP
// (video processors on the LAN), with the simulator in a network namespace of the test's own and a
// reply lost on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "config/link/fwupdate/mfc_firmware_update.h"
#include "config/link/fwupdate/txc_firmware_update.h"
#include "config/link/mfc/mfc_operations.h"
#include "config/link/screenstate/tests/link_ops_netns_rig.h"
#include "config/link/statistics/comm_statistics.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "sim/controller/sim_controller.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using cfg::test::MakeFcg;
using cfg::test::Pattern;

// The shared rig, with the link opened once the simulator listens.
class MaintenanceNetnsTest : public testing::LinkOpsNetnsTest {
  protected:
    void Start(const sim::SimConfig& config, bool rawEthernet) {
        ASSERT_NO_FATAL_FAILURE(LinkOpsNetnsTest::Start(config, rawEthernet));
        ASSERT_TRUE(guard_->OpenLink(link_));
    }
};

TEST_F(MaintenanceNetnsTest, GigabitStatisticsAndMultiFunctionFirmware) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {3, 2};
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    auto call = Call();
    ASSERT_TRUE(StartCommStatistics(call, catalog_, "Start")) << status_.szMessagestr;
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(controller_->ReceivingCard(0, 0, c)->registers[3] & 1, 1);
        return 0;
    });
    controller_->QueueFault(sim::SimFault::Drop);  // one reply lost: the exchange is repeated
    const Bytes image =
        MakeFcg({.controllerType = sim::kSimMultiFunctionType, .controllerClass = 3}, Pattern(900));
    controller_->ClearRequests();
    ASSERT_TRUE(UpdateMfcFirmware(call, catalog_, "MFC", cfg::Type_Fcg, image)) << status_.szMessagestr;
    std::vector<uint16_t> restarted;
    for (const auto& r : controller_->Requests())
        if (r.command == 0x84) restarted.push_back(r.dst);
    EXPECT_EQ(restarted, (std::vector<uint16_t>{0x4001, 0x4000}));
    // The search after the first restart leaves the frames to the cards' class: the second card is
    // still addressed as a multi-function card.
    for (const auto& r : controller_->Requests()) {
        if (r.dst != 0x4000 && r.dst != 0x4001) continue;
        EXPECT_EQ(r.controllerClass, 3) << "command " << int(r.command) << " to " << r.dst;
    }
}

// The factory block of a multi-function card, written out from its table: types, fan and air-conditioner
// thresholds and outputs, and the eight power-on steps (four enabled) 300 ms apart.
Bytes FactoryMfcBlock() {
    Bytes block(1024, 0);
    const auto put16 = [&](std::size_t at, unsigned value) {
        block[at] = static_cast<uint8_t>(value & 0xFF);
        block[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    block[0] = 2;
    put16(1, 600);
    put16(3, 570);
    block[5] = 0x28;  // outputs 4 and 6
    block[16] = 2;
    block[32] = 1;
    put16(33, 600);
    put16(35, 570);
    block[37] = 0x50;  // outputs 5 and 7
    block[64] = 2;
    block[80] = 2;
    for (unsigned n = 1; n <= 8; ++n) {
        if (n <= 4) block[128 + 4 * (n - 1)] = 0x81;
        put16(129 + 4 * (n - 1), 300 * n);
    }
    return block;
}

// The restart of the card is confirmed by a search of the cards behind the network card; without it the
// restart, and so the defaults, failed on this link.
TEST_F(MaintenanceNetnsTest, GigabitMultiFunctionDefaultsConfirmTheCardsAfterTheRestart) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {1, 1};
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    controller_->ClearRequests();
    auto call = Call();
    ASSERT_TRUE(SetMfcDefaultParams(call, catalog_, "Defaults")) << status_.szMessagestr;
    EXPECT_EQ(status_.szMessagestr, "Defaults successfully!");
    const std::vector<sim::SimRequest> requests = controller_->Requests();
    std::size_t restarts = 0;
    std::size_t countsAfter = 0;
    for (const auto& r : requests) {
        if (r.command == 0x84 && r.dst == 0x4000) ++restarts;
        if (restarts == 1 && r.command == 0x10) ++countsAfter;
    }
    EXPECT_EQ(restarts, 1u);
    EXPECT_GE(countsAfter, 1u) << "the cards counted again after the restart";
    controller_->Locked([&] {
        const sim::SimCard* card = controller_->MultiFunctionCard(0, 0, 0);
        EXPECT_EQ(card->memory.Read(0, 1024), FactoryMfcBlock());
        EXPECT_EQ(card->registers[1] & 0x03, 0x03);
        EXPECT_EQ(card->savedBlocks, Bytes{0});
        return 0;
    });
}

TEST_F(MaintenanceNetnsTest, VideoProcessorFirmwareOverUdp) {
    sim::SimConfig config;
    config.sendDevices.resize(2);
    config.sendDevices[0].ports[0] = {1, 0};
    config.sendDevices[1].ports[0] = {1, 0};
    config.cascade = true;
    ASSERT_NO_FATAL_FAILURE(Start(config, false));
    const Bytes image = MakeFcg(
        {.controllerType = sim::kSimSendCardType, .controllerClass = 0, .location = 1}, Pattern(1200));
    controller_->QueueFault(sim::SimFault::Drop);
    auto call = Call();
    ASSERT_TRUE(UpdateTxcFirmware(call, catalog_, "Update", cfg::Type_Fcg, image)) << status_.szMessagestr;
    controller_->Locked([&] {
        for (std::size_t d = 0; d < 2; ++d)
            EXPECT_EQ(controller_->SendDevice(d)->restarts.size(), 1u) << d;
        return 0;
    });
    EXPECT_EQ(status_.szMessagestr, "Update successfully!");
}

}  // namespace
}  // namespace kav::link
