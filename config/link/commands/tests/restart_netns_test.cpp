// The restart command on the gigabit network card, against a simulated sending device over raw
// Ethernet between two network namespaces of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "config/link/commands/command_primitives.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "testing/wait_until.h"

namespace kav::link {
namespace {

class RestartNetnsTest : public testing::NetnsTest {};

// Runs the simulated device on a peer thread and the command on this one. The same restart is sent
// with three searches, and with a wait on this card type the search decides the result.
TEST_F(RestartNetnsTest, RestartOnTheGigabitCardSucceedsOnlyWhenTheCardsAreFoundAgain) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {3, 0};
    sim::SimController controller(config);
    // Carries the peer's start result: true once the endpoint exists, false if opening it threw.
    // Without it the first command could go out before anyone listens.
    std::promise<bool> listening;
    std::atomic<bool> done = false;
    // Points to an object on the peer thread's stack, so it may be used only until done is set.
    std::atomic<const sim::SimRawEthernetEndpoint*> probe = nullptr;
    std::thread peer = StartPeer([&] {
        try {
            sim::SimRawEthernetEndpoint endpoint(controller, kDeviceInterface);
            probe = &endpoint;
            listening.set_value(true);
            // Keeps the endpoint alive; leaving this loop destroys it.
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
    packet.SetDst_addr(0x0002);
    packet.SetController_Class(1);
    cfg::tag_SendStatus status;
    TCommandCall call{guard, link, packet, status, 0};

    struct Case {
        const char* what;
        ReceiverSearch search;
        bool expected;
    };
    int searches = 0;
    const Case cases[] = {
        {"no search", {}, false},
        {"cards not found", [&](TCommandCall&) { return ++searches, false; }, false},
        {"cards found", [&](TCommandCall&) { return ++searches, true; }, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestartController(call, 0x0002, 0, false, 1000, kSendDeviceAddress, true, c.search),
                  c.expected)
            << c.what;
        EXPECT_EQ(packet.Dst_addr(), 0x0002) << c.what << ": destination restored";
    }
    // The first case has no search to call, so only two of the three count.
    EXPECT_EQ(searches, 2);
    // Without a wait there is no search, and the acknowledged command is the result.
    EXPECT_TRUE(RestartController(call, 0x0002, 0, false, 0, kSendDeviceAddress, true));
    // Read under the controller's lock because the peer thread works on the same controller. Three
    // cases and the call without a wait make four restarts.
    EXPECT_EQ(controller.Locked([&] { return controller.ReceivingCard(0, 0, 2)->restarts.size(); }), 4u);

    guard.CloseLink(link, true);
    // The probe must go before done is set, or the clock could ask an endpoint that no longer
    // exists.
    clock.SetActivityProbe({});
    done = true;
    peer.join();
}

}  // namespace
}  // namespace kav::link
