/*
 * Exercises the command exchange and the device search over real UDP and TCP sockets against
 * simulated video processors. Start runs the simulator on a peer thread, waits until its sockets
 * are open and only then opens the PC's link; TearDown undoes this in the opposite direction.
 * Tests adjust the shared state if needed, take a call from Call() and compare the reply, the
 * link's send unit, the prompts or the requests the simulator recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/videoproc/exchange/qiv_exchange.h"
#include "config/videoproc/exchange/qiv_texts.h"
#include "sim/controller/scaled_clock.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_tcp.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace kav::vp {
namespace {

// The simulated devices on the LAN (UDP port 5008, TCP port 5009 in the device namespace) and the
// PC's side in the test's own namespace: the LAN link in direct (broadcast) mode, or the WiFi link
// connected to the device's access point.
class QIVExchangeNetTest : public link::testing::NetnsTest {
  protected:
    // Used both by the simulated TCP endpoint and as the port of the wireless link, so the two
    // sides cannot drift apart.
    static constexpr std::uint16_t kTcpPort = 5009;

    // Call this once at the start of a test, before Call() is used. The mode selects LAN or WiFi;
    // the number of devices decides how many can answer a search.
    void Start(std::size_t devices, cfg::QIV_Comm_Mode mode = cfg::Net_connect) {
        system_ = std::make_unique<sim::SimQIVSystem>(devices);
        // Carries the outcome of the peer's start: true once both endpoints exist, false if
        // creating one threw. The link is therefore not opened before something listens.
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, &listening] {
            try {
                // A socket belongs to the network namespace of the thread that creates it, so the
                // endpoints are made here on the peer thread and live as its locals.
                sim::SimQIVUdpEndpoint endpoint(*system_, "0.0.0.0", link::kNetDevicePort);
                sim::SimQIVTcpEndpoint stream(*system_, "0.0.0.0", kTcpPort);
                // This function refers to locals of the peer thread. It is stored before ready_
                // becomes true, and ready_ is cleared before the endpoints go away, so ready_
                // tells when it may be called.
                busy_ = [&endpoint, &stream] { return endpoint.Busy() || stream.Busy(); };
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
        // The test of ready_ comes first so that an empty busy_ is not called.
        clock_.SetActivityProbe([this] { return ready_ && busy_(); });
        guard_ = std::make_unique<link::TLinkGuard>(clock_, &prompter_);
        guard_->QIVConsoleActive = true;
        link_.Tx_Mode = cfg::QIV_Mode;
        link_.QIV_Comm_Mode = mode;
        // Both halves of the link are filled in for either mode. The tests then read the send unit
        // from tagNetwork over the LAN and from tagWireless over WiFi.
        link_.tagNetwork.AdapterID = kPcInterface;
        link_.tagNetwork.Network_Mode = cfg::Net_connect_AP;
        link_.tagWireless.AdapterID = kPcInterface;
        link_.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
        link_.tagWireless.Wireless_AP_IP = kDeviceIp;
        link_.tagWireless.Wireless_AP_Port = kTcpPort;
        link_.nReadWaitTimeOut = 300;
        ASSERT_TRUE(guard_->OpenLink(link_));
    }

    void TearDown() override {
        // The link closes while the devices still run, and the probe is removed before done_ lets
        // the endpoints be destroyed. The thread must be joined, since destroying a joinable
        // std::thread ends the program. The checks on guard_ and peer_ cover a Start that stopped
        // early.
        if (guard_) guard_->CloseLink(link_, true);
        clock_.SetActivityProbe({});
        done_ = true;
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
    }

    // The last argument is the window for reports; these tests pass 0 and look at return values
    // instead.
    TQIVCall Call() { return TQIVCall{*guard_, link_, packet_, status_, state_, 0}; }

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

TEST_F(QIVExchangeNetTest, CommandOverTheLan) {
    Start(2);
    auto call = Call();
    call.AddressDevice(2);
    link::TPhy1Packet reply;
    // Starts at a value other than 0, so the later check for 0 shows that the exchange really
    // stored a status.
    std::uint8_t status = 0xEE;
    TQIVExchangeOptions options;
    // Two devices are present, so the options name the one whose reply is wanted.
    options.expectedSource = QIVDeviceAddress(2);
    ASSERT_EQ(ExchangeQIVCommand(call, 0x82, {}, reply, status, options), cfg::seOK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.Src_addr(), 0xF102);
    EXPECT_EQ(link_.tagNetwork.nSendUnit, 512u);
}

TEST_F(QIVExchangeNetTest, CommandOverWifiWithTheSendUnitOfTheModel) {
    Start(1, cfg::WIFI_connect);
    state_.QIVSendUnitLen = 8;  // the frame goes in several pieces
    auto call = Call();
    call.AddressDevice(1);
    link::TPhy1Packet reply;
    std::uint8_t status = 0xEE;
    TQIVExchangeOptions options;
    options.expectedSource = QIVDeviceAddress(1);
    // The last two bytes ask for 40 entries, low byte first. The reply then holds 2 + 40 * 3 = 122
    // bytes of data.
    const std::vector<std::uint8_t> read = {0x36, 0, 40, 0};
    ASSERT_EQ(ExchangeQIVCommand(call, kQIVParameterCommand, read, reply, status, options), cfg::seOK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.DataLen(), 2 + 40 * 3);
    EXPECT_EQ(link_.tagWireless.nSendUnit, 8u);
}

TEST_F(QIVExchangeNetTest, TwoDevicesAnsweringASearchAreReportedAndTheFirstIsTaken) {
    Start(2);
    auto call = Call();
    link::tag_Net_SearchInfo found;
    // The argument 3 turns up as the first data byte of the recorded search request, {3, 0, 0}.
    // The single-device test passes 0 and its request has no data.
    ASSERT_TRUE(SearchQIVDevice(call, kQIVAddressBase, "Search for the device", 3, found));
    EXPECT_EQ(found.szRead_Network_Mac, "00-FF-FE-01-02-01");
    EXPECT_EQ(found.szRead_Network_IP, "192.168.0.2");
    EXPECT_EQ(found.nRead_Network_Port, 5008);
    const auto asked = prompter_.asked();
    // Exactly one question is expected for two answers, and the size is asserted because the entry
    // is indexed next.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(asked[0].icon, win::PromptIcon::Question);
    EXPECT_NE(asked[0].text.find("Multiple devices"), std::string::npos);
    const auto requests = system_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].command, kQIVSearchCommand);
    EXPECT_EQ(requests[0].data, (std::vector<std::uint8_t>{3, 0, 0}));
}

TEST_F(QIVExchangeNetTest, OneDeviceIsFoundWithoutAQuestion) {
    Start(1);
    auto call = Call();
    link::tag_Net_SearchInfo found;
    ASSERT_TRUE(SearchQIVDevice(call, kQIVAddressBase, "Search", 0, found));
    EXPECT_EQ(found.szRead_BarCode, "QIVSIM0000000001");
    EXPECT_TRUE(prompter_.asked().empty());
    EXPECT_TRUE(system_->Requests()[0].data.empty());
}

}  // namespace
}  // namespace kav::vp
