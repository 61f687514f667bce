// The write tasks over the LAN: simulated devices on UDP in their own network namespace.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/videoproc/screenwrite/screen_write_tasks.h"
#include "config/videoproc/screenwrite/testing/qiv_task_rig.h"
#include "sim/controller/scaled_clock.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace kav::vp {
namespace {

// Runs a write task against devices simulated on a second thread. The test thread drives the link
// through the guard, while the peer thread owns the UDP endpoint; they share the simulated system
// and the flags below.
class ScreenWriteNetTest : public link::testing::NetnsTest {
  protected:
    void Start(std::size_t devices) {
        system_ = std::make_unique<sim::SimQIVSystem>(devices);
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, &listening] {
            try {
                sim::SimQIVUdpEndpoint endpoint(*system_, "0.0.0.0", link::kNetDevicePort);
                // Stored before ready_ is set, because the clock's probe tests ready_ first and
                // then calls busy_. The callable refers to an endpoint on the peer thread's stack,
                // so it must not be called after that thread leaves the block.
                busy_ = [&endpoint] { return endpoint.Busy(); };
                ready_ = true;
                listening.set_value(true);
                while (!done_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Set before the endpoint goes out of scope, so the probe stops calling into it.
                ready_ = false;
            } catch (const std::exception&) {
                listening.set_value(false);
            }
        });
        ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        ASSERT_TRUE(started.get());
        clock_.SetActivityProbe([this] { return ready_ && busy_(); });
        guard_ = std::make_unique<link::TLinkGuard>(clock_, &prompter_);
        guard_->QIVConsoleActive = true;
        link_.Tx_Mode = cfg::QIV_Mode;
        link_.QIV_Comm_Mode = cfg::Net_connect;
        link_.tagNetwork.AdapterID = kPcInterface;
        link_.tagNetwork.Network_Mode = cfg::Net_connect_AP;
        link_.nReadWaitTimeOut = 300;
        state_.QIVIdlePollCount = 3;
        ASSERT_TRUE(guard_->OpenLink(link_));
    }

    void TearDown() override {
        // The order matters: the link closes while the devices can still answer, the probe is
        // removed before its endpoint goes away, and only then is the peer told to stop. The guard
        // is null when Start gave up early.
        if (guard_) guard_->CloseLink(link_, true);
        clock_.SetActivityProbe({});
        done_ = true;
        // A std::thread destroyed while joinable terminates the program.
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
    }

    std::unique_ptr<sim::SimQIVSystem> system_;
    sim::ScaledClock clock_;
    win::ScriptedPrompter prompter_;
    std::unique_ptr<link::TLinkGuard> guard_;
    link::TCommunication link_;
    link::TPhy1Packet packet_;
    cfg::tag_SendStatus status_;
    TQIVSharedState state_;

  private:
    std::thread peer_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> ready_ = false;
    std::function<bool()> busy_;
};

// A cascaded device is written at its own address; the device before it keeps its values.
TEST_F(ScreenWriteNetTest, WindowOfTheSecondDeviceOverTheLan) {
    Start(2);
    TQIVCall call{*guard_, link_, packet_, status_, state_, 0};
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    QIVTaskEnv env{call, profile, testing::SimIdentify, {}};
    cfg::TQIV_para para;
    para.QIV_Type = sim::kSimQIVType;
    // Address numbers start at 1, so 2 is d[1] in the simulated system.
    para.Address_No = 2;
    para.Win1_W = 1280;
    ASSERT_TRUE(RunQIVWindowParasTask(env, "Window 1", 1, false, para));
    EXPECT_EQ(link_.SendResult, cfg::seOK);
    system_->WithDevices([](auto& d) {
        EXPECT_EQ(d[1].params[22], 1280);
        EXPECT_EQ(d[0].params[22], 0);
    });
    // The low byte of the destination equals Address_No, so a request to the first device would
    // fail here.
    for (const auto& r : system_->Requests())
        EXPECT_EQ(r.dst, 0xF102);
}

}  // namespace
}  // namespace kav::vp
