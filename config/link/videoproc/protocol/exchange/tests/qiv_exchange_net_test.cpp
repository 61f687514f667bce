/*
 * Runs command exchanges and device searches over real sockets against simulated devices, once
 * over the LAN link and once over WiFi. The fixture first starts the devices and then opens the
 * link; a test then makes a call object, runs one exchange or search, and looks at the reply, the
 * link's send unit, the questions put to the prompter and the requests the simulator recorded.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_netns_rig.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::vp {
namespace {

// The simulated devices on the LAN (UDP port 5008, TCP port 5009 in the device namespace) and the
// PC's side in the test's own namespace: the LAN link in direct (broadcast) mode, or the WiFi link
// connected to the device's access point.
class QIVExchangeNetTest : public testing::QIVNetnsTest {
  protected:
    void Start(std::size_t devices, cfg::QIV_Comm_Mode mode = cfg::Net_connect) {
        StartDevices(devices, true, mode);
        // A fatal failure inside StartDevices only leaves that helper, so it is checked here
        // before the link is opened.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Open());
    }
};

TEST_F(QIVExchangeNetTest, CommandOverTheLan) {
    Start(2);
    auto call = Call();
    call.AddressDevice(2);
    link::TPhy1Packet reply;
    // Preset to a value no check expects, so the 0 below must have been written by the exchange.
    std::uint8_t status = 0xEE;
    TQIVExchangeOptions options;
    options.expectedSource = QIVDeviceAddress(2);
    ASSERT_EQ(ExchangeQIVCommand(call, 0x82, {}, reply, status, options), cfg::seOK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.Src_addr(), 0xF102);
    EXPECT_EQ(link.tagNetwork.nSendUnit, 512u);
}

TEST_F(QIVExchangeNetTest, CommandOverWifiWithTheSendUnitOfTheModel) {
    Start(1, cfg::WIFI_connect);
    state.QIVSendUnitLen = 8;  // the frame goes in several pieces
    auto call = Call();
    call.AddressDevice(1);
    link::TPhy1Packet reply;
    std::uint8_t status = 0xEE;
    TQIVExchangeOptions options;
    options.expectedSource = QIVDeviceAddress(1);
    // Asks for 40 items from item 0. The reply length checked below is 2 + 40 * 3 = 122 bytes,
    // three for each item.
    const std::vector<std::uint8_t> read = {0x36, 0, 40, 0};
    ASSERT_EQ(ExchangeQIVCommand(call, kQIVParameterCommand, read, reply, status, options), cfg::seOK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.DataLen(), 2 + 40 * 3);
    EXPECT_EQ(link.tagWireless.nSendUnit, 8u);
}

TEST_F(QIVExchangeNetTest, TwoDevicesAnsweringASearchAreReportedAndTheFirstIsTaken) {
    Start(2);
    auto call = Call();
    link::tag_Net_SearchInfo found;
    // The 3 passed here must come out as the first byte of the search request's data, {3, 0, 0}.
    ASSERT_TRUE(SearchQIVDevice(call, kQIVAddressBase, "Search for the device", 3, found));
    EXPECT_EQ(found.szRead_Network_Mac, "00-FF-FE-01-02-01");
    EXPECT_EQ(found.szRead_Network_IP, "192.168.0.2");
    EXPECT_EQ(found.nRead_Network_Port, 5008);
    const auto asked = prompter.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(asked[0].icon, win::PromptIcon::Question);
    EXPECT_NE(asked[0].text.find("Multiple devices"), std::string::npos);
    const auto requests = system->Requests();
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
    EXPECT_TRUE(prompter.asked().empty());
    // With 0 in place of 3 the search request carries no data at all, not three zero bytes.
    EXPECT_TRUE(system->Requests()[0].data.empty());
}

}  // namespace
}  // namespace kav::vp
