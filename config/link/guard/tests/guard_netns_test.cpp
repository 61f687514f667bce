// The guard's exchange with a simulated video processor over UDP, between two network namespaces of
// the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "config/link/guard/link_guard.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "sim/controller/sim_udp.h"
#include "testing/wait_until.h"

namespace kav::link {
namespace {

class GuardNetnsTest : public testing::NetnsTest {};

// The request totals build on one another: 1 after the clean write, 4 after two drops and a
// success, 7 after three unanswered attempts. A step added in between shifts the numbers after it.
TEST_F(GuardNetnsTest, VideoProcessorOverUdpWithAttemptsAndIntervals) {
    sim::SimConfig config;
    config.videoProcessor = true;
    sim::SimController controller(config);
    std::promise<bool> listening;
    std::atomic<bool> done = false;
    std::atomic<const sim::SimUdpEndpoint*> probe = nullptr;
    std::thread peer = StartPeer([&] {
        try {
            sim::SimUdpEndpoint endpoint(controller, "0.0.0.0", kNetDevicePort);
            // Set before the promise is fulfilled, so once the future is ready the test's probe
            // finds a live endpoint.
            probe = &endpoint;
            listening.set_value(true);
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } catch (const std::exception&) {
            // A failure to listen is passed on through the promise, so the test ends at once and
            // not at the time limit.
            listening.set_value(false);
        }
    });
    auto started = listening.get_future();
    ASSERT_EQ(started.wait_for(kav::testing::kWaitLimit), std::future_status::ready);
    ASSERT_TRUE(started.get());

    sim::ScaledClock clock;
    clock.SetActivityProbe([&] { return probe.load()->Busy(); });  // the endpoint lives until `done`
    TLinkGuard guard(clock);
    TCommunication link;
    link.Tx_Mode = cfg::QIV_Mode;
    // With Net_connect the adapter is set in tagNetwork; the raw Ethernet test below sets tagPcap
    // for Nic_Mode.
    link.QIV_Comm_Mode = cfg::Net_connect;
    link.tagNetwork.AdapterID = kPcInterface;
    ASSERT_TRUE(guard.OpenLink(link));

    TPhy1Packet packet;
    packet.SetSrc_addr(kPcAddress);
    packet.SetDst_addr(kVideoProcessorAddress);
    packet.SetController_Class(8);
    // The first byte picks the register and the last is its new value: register 4 reads back as
    // 0x66 below.
    const std::vector<uint8_t> data = {4, 0xFF, 0, 0x66};
    const auto write = [&](uint16_t attempts) {
        TPhy1Packet reply;
        uint8_t status = 0xEE;
        return guard.SendWithRetry(link, packet, kVideoProcessorAddress, 0xA0, data, reply, status,
                                   {.attempts = attempts});
    };
    EXPECT_EQ(write(3), cfg::seOK);
    EXPECT_EQ(controller.Locked([&] { return controller.VideoProcessor()->registers[4]; }), 0x66);

    // Two of the three attempts are lost and the third is answered.
    controller.QueueFault(sim::SimFault::Drop, 2);
    EXPECT_EQ(write(3), cfg::seOK);
    controller.WaitForRequests(4);
    EXPECT_EQ(controller.RequestCount(), 4u);

    // From here on nothing is answered. Three waits of 800 ms and two pauses of 1000 ms make 4400
    // ms by the clock's own count.
    controller.SetStandingFault(sim::SimFault::Drop);
    const auto before = clock.slept();
    EXPECT_EQ(write(3), cfg::SeNoAnswer);
    EXPECT_EQ(clock.slept() - before, std::chrono::milliseconds(3 * 800 + 2 * 1000));
    // No answer marks the arrival of a dropped request, so the far side's count is waited for
    // before it is compared.
    controller.WaitForRequests(7);
    EXPECT_EQ(controller.RequestCount(), 7u);

    guard.CloseLink(link, true);
    // The probe reads the peer's endpoint, which is destroyed once the loop sees `done`, so the
    // probe has to be removed first.
    clock.SetActivityProbe({});
    done = true;
    peer.join();
}

TEST_F(GuardNetnsTest, ReceivingCardsOverRawEthernetWithLeadFrames) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {3, 0};
    sim::SimController controller(config);
    std::promise<bool> listening;
    std::atomic<bool> done = false;
    std::atomic<const sim::SimRawEthernetEndpoint*> probe = nullptr;
    // Copied out by the peer's loop, so the test thread can read the count without touching the
    // endpoint.
    std::atomic<std::size_t> leadFrames = 0;
    std::thread peer = StartPeer([&] {
        try {
            sim::SimRawEthernetEndpoint endpoint(controller, kDeviceInterface);
            probe = &endpoint;
            listening.set_value(true);
            while (!done) {
                leadFrames = endpoint.LeadFrames();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const std::exception&) {
            listening.set_value(false);
        }
    });
    auto started = listening.get_future();
    ASSERT_EQ(started.wait_for(kav::testing::kWaitLimit), std::future_status::ready);
    ASSERT_TRUE(started.get());

    sim::ScaledClock clock;
    clock.SetActivityProbe([&] { return probe.load()->Busy(); });  // the endpoint lives until `done`
    TLinkGuard guard(clock);
    TCommunication link;
    link.Tx_Mode = cfg::Nic_Mode;
    link.tagPcap.AdapterID = kPcInterface;
    ASSERT_TRUE(guard.OpenLink(link));
    TPhy1Packet packet;
    packet.SetSrc_addr(kPcAddress);
    // In Nic_Mode the address carries no port block, so 0x0002 is the card read back below as
    // ReceivingCard(0, 0, 2).
    packet.SetDst_addr(0x0002);
    packet.SetController_Class(1);
    const auto write = [&](bool interruptible) {
        TPhy1Packet reply;
        uint8_t status = 0xEE;
        return guard.SendWithRetry(link, packet, 0x0002, 0xA0, std::vector<uint8_t>{6, 0xFF, 0, 0x77}, reply,
                                   status, {.interruptible = interruptible});
    };
    // The call gives no number of attempts: two drops and an answer to the third request show that
    // the default allows at least three.
    controller.QueueFault(sim::SimFault::Drop, 2);
    EXPECT_EQ(write(true), cfg::seOK);
    EXPECT_EQ(controller.RequestCount(), 3u);
    EXPECT_EQ(controller.Locked([&] { return controller.ReceivingCard(0, 0, 2)->registers[6]; }), 0x77);

    // On the serial link an exchange marked not interruptible still goes through. Here it stops
    // before anything is sent, so the request count stays at 3.
    guard.LinkInterruptRequested = true;
    EXPECT_EQ(write(false), cfg::seSendError) << "raw Ethernet gives up whatever the exchange's priority";
    EXPECT_EQ(controller.RequestCount(), 3u);
    guard.CloseLink(link, true);
    // One lead frame before each attempt (the last one may still be on its way).
    kav::testing::StepUntil([&] { return leadFrames >= 3; }, [] { std::this_thread::yield(); });
    // The wait above ends at three or more; this comparison also catches a fourth frame that has
    // arrived by then.
    EXPECT_EQ(leadFrames, 3u);
    clock.SetActivityProbe({});
    done = true;
    peer.join();
}

}  // namespace
}  // namespace kav::link
