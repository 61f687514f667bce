// Maintenance operations over raw Ethernet (a gigabit network card in front of the cards) and over UDP
// (video processors on the LAN), with the simulator in a network namespace of the test's own and a
// reply lost on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "config/link/fwupdate/mfc_firmware_update.h"
#include "config/link/fwupdate/txc_firmware_update.h"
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
