// Maintenance operations over raw Ethernet (a gigabit network card in front of the cards) and over UDP
// (video processors on the LAN), with the simulator in a network namespace of the test's own and a
// reply lost on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "config/link/fwupdate/mfc_firmware_update.h"
#include "config/link/fwupdate/txc_firmware_update.h"
#include "config/link/statistics/comm_statistics.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "sim/controller/sim_udp.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using cfg::test::MakeFcg;
using cfg::test::Pattern;

class MaintenanceNetnsTest : public testing::NetnsTest {
  protected:
    void Start(const sim::SimConfig& config, bool rawEthernet) {
        controller_ = std::make_unique<sim::SimController>(config);
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, rawEthernet, &listening] {
            try {
                std::unique_ptr<sim::SimRawEthernetEndpoint> raw;
                std::unique_ptr<sim::SimUdpEndpoint> udp;
                if (rawEthernet) {
                    raw = std::make_unique<sim::SimRawEthernetEndpoint>(*controller_, kDeviceInterface);
                    busy_ = [e = raw.get()] { return e->Busy(); };
                } else {
                    udp = std::make_unique<sim::SimUdpEndpoint>(*controller_, "0.0.0.0", kNetDevicePort);
                    busy_ = [e = udp.get()] { return e->Busy(); };
                }
                ready_ = true;
                listening.set_value(true);
                while (!done_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ready_ = false;
            } catch (const std::exception&) {
                listening.set_value(false);
            }
        });
        ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        ASSERT_TRUE(started.get());
        clock_.SetActivityProbe([this] { return ready_ && busy_(); });
        guard_ = std::make_unique<TLinkGuard>(clock_);
        if (rawEthernet) {
            link_.Tx_Mode = cfg::Nic_Mode;
            link_.tagPcap.AdapterID = kPcInterface;
        } else {
            link_.Tx_Mode = cfg::QIV_Mode;
            link_.QIV_Comm_Mode = cfg::Net_connect;
            link_.tagNetwork.AdapterID = kPcInterface;
        }
        packet_.SetSrc_addr(kPcAddress);
        ASSERT_TRUE(guard_->OpenLink(link_));
    }

    void TearDown() override {
        if (guard_) guard_->CloseLink(link_, true);
        clock_.SetActivityProbe({});
        done_ = true;
        if (peer_.joinable()) peer_.join();
        testing::NetnsTest::TearDown();
    }

    TCommandCall Call() { return TCommandCall{*guard_, link_, packet_, status_, 0}; }

    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex catalogMutex_;
    TControllerLookup catalog_{catalogs_.list, catalogMutex_};
    std::unique_ptr<sim::SimController> controller_;
    sim::ScaledClock clock_;
    std::unique_ptr<TLinkGuard> guard_;
    TCommunication link_;
    TPhy1Packet packet_;
    cfg::tag_SendStatus status_;

  private:
    std::thread peer_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> ready_ = false;
    std::function<bool()> busy_;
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
