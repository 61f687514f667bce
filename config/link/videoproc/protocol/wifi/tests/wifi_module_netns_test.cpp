// The WiFi module operations against the simulated module, across a veth pair: the PC broadcasts from
// its adapter's address, the module answers from the other namespace.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "config/link/transport/tests/netns_fixture.h"
#include "config/link/videoproc/protocol/wifi/wifi_channel.h"
#include "config/link/videoproc/protocol/wifi/wifi_module_ops.h"
#include "config/model/linksettings/link_settings.h"
#include "sim/wifimodule/sim_wifi_udp.h"

namespace kav::vp {
namespace {

using Bytes = std::vector<uint8_t>;

// The set holds command names without their arguments: "AT+UPGRADE" also covers "AT+UPGRADE=2049",
// and "AT+AP" leaves "AT+AP_IP" alone.
sim::SimWifiFaults Refusing(std::set<std::string> commands) {
    sim::SimWifiFaults f;
    f.refused = std::move(commands);
    return f;
}
// Ignored commands get no reply while others are still answered, so a test can first fill the
// channel's reply state and then provoke a missing answer.
sim::SimWifiFaults Ignoring(std::set<std::string> commands) {
    sim::SimWifiFaults f;
    f.ignored = std::move(commands);
    return f;
}
sim::SimWifiFaults Silent() {
    sim::SimWifiFaults f;
    f.silent = true;
    return f;
}
// The count is of packets confirmed before the module goes quiet: with 2, packets 0 and 1 pass and
// packet 2 fails.
sim::SimWifiFaults Acking(int packets) {
    sim::SimWifiFaults f;
    f.ackPackets = packets;
    return f;
}

// Each test drives the channel from the PC side and inspects or changes module_ directly, so it
// can compare what was sent, what the module stored and what the operation reported.
class WifiModuleNetnsTest : public link::testing::NetnsTest {
  protected:
    // A socket keeps the network namespace of the thread that opened it, so the endpoint is built
    // on the peer thread. The join ends that thread before endpoint_ is read here. When the base
    // set-up skipped or failed there is no peer to start.
    void SetUp() override {
        NetnsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartPeer([this] {
            endpoint_ = std::make_unique<sim::SimWifiUdpEndpoint>(module_, "", kWifiModulePort);
        }).join();
        ASSERT_NE(endpoint_, nullptr);
    }
    // The endpoint goes before the base class takes down the network it answers on.
    void TearDown() override {
        endpoint_.reset();
        NetnsTest::TearDown();
    }

    // An unanswered exchange costs two full waits, 300 ms at the default of 150, so tests that
    // provoke many failures pass a shorter one.
    WifiModuleChannel Channel(uint16_t frameWaitMs = 150) {
        WifiChannelOptions options;
        options.frameWaitMs = frameWaitMs;
        return WifiModuleChannel(kPcIp, win::SystemClock(), options);
    }

    // Declared before endpoint_, which works on it, so that it is destroyed after it.
    sim::SimWifiModule module_;
    std::unique_ptr<sim::SimWifiUdpEndpoint> endpoint_;
};

// Writes an access point configuration, checks it in the module, then reads it into a fresh
// record. The name goes through as UTF-8 bytes.
TEST_F(WifiModuleNetnsTest, WrittenSettingsReadBack) {
    link::TWireless w;
    w.Wireless_Config_Mode = 2;
    w.Wireless_AP_SSID = "\xE6\x98\xBE\xE7\xA4\xBA\xE5\xB1\x8F";  // a name in Chinese characters
    w.Wireless_AP_Secret = 4;
    w.Wireless_AP_Password = "longpassword";
    w.Wireless_AP_Channel = 9;
    w.Wireless_AP_IP = "192.168.100.7";
    w.Wireless_AP_Port = 6001;
    auto channel = Channel();
    EXPECT_EQ(WriteModuleConfig(channel, w), WifiWriteResult::Written);
    const sim::SimWifiSettings s = module_.Settings();
    EXPECT_EQ(s.apSsid, w.Wireless_AP_SSID);
    EXPECT_EQ(s.apPassword, "longpassword");

    link::TWireless back;
    // Starts at another mode than the one written, so that the 2 below can only come from the
    // reply.
    back.Wireless_Config_Mode = 1;
    EXPECT_EQ(ReadModuleConfig(channel, back), WifiReadResult::Read);
    EXPECT_EQ(back.Wireless_Config_Mode, 2);
    EXPECT_EQ(back.Wireless_AP_SSID, w.Wireless_AP_SSID);
    EXPECT_EQ(back.Wireless_AP_Secret, 4);
    EXPECT_EQ(back.Wireless_AP_Password, "longpassword");
    EXPECT_EQ(back.Wireless_AP_Channel, 9);
    EXPECT_EQ(back.Wireless_AP_IP, "192.168.100.7");
    EXPECT_EQ(back.Wireless_AP_Port, 6001);
}

// The steps share one channel and one request list, so their order matters: the count at the end
// covers the reads of all three fault settings.
TEST_F(WifiModuleNetnsTest, FailuresOfTheConfigurationExchanges) {
    link::TWireless w;
    auto channel = Channel(60);
    // A module that refuses, one that is silent, and a mode the module does not know.
    module_.SetFaults(Refusing({"AT+SETDATA", "AT+CHECKDATA"}));
    EXPECT_EQ(WriteModuleConfig(channel, w), WifiWriteResult::Refused);
    EXPECT_EQ(ReadModuleConfig(channel, w), WifiReadResult::Refused);
    module_.SetFaults(Silent());
    // Silence is no answer, whatever the security type.
    for (uint16_t secret : {0, 2}) {
        w.Wireless_AP_Secret = secret;
        EXPECT_EQ(WriteModuleConfig(channel, w), WifiWriteResult::NoAnswer);
    }
    EXPECT_EQ(ReadModuleConfig(channel, w), WifiReadResult::NoAnswer);
    w.Wireless_Config_Mode = 5;
    // The mode is checked before the channel is used, so the request count must not move.
    const auto before = module_.Requests().size();
    EXPECT_EQ(WriteModuleConfig(channel, w), WifiWriteResult::UnknownMode);
    EXPECT_EQ(module_.Requests().size(), before);  // nothing sent

    // Version data held from an earlier reply is not taken for the configuration.
    module_.SetFaults({});
    WifiModuleVersion version;
    // Leaves the head "OK+GETVER" and its data in the channel. The next exchange clears the head
    // before sending, so the parser finds no configuration head and leaves the record alone.
    ASSERT_EQ(ReadModuleVersion(channel, 2026, version), WifiVersionResult::Read);
    module_.SetFaults(Ignoring({"AT+CHECKDATA"}));
    link::TWireless untouched;
    untouched.Wireless_AP_SSID = "kept";
    EXPECT_EQ(ReadModuleConfig(channel, untouched), WifiReadResult::NoAnswer);
    EXPECT_EQ(untouched.Wireless_AP_SSID, "kept");

    // Two tries per exchange.
    const auto requests = module_.Requests();
    // The refused, the silent and the ignored read send two requests each. A refusal does not
    // shorten the exchange, because only the expected head ends it early.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "AT+CHECKDATA"), 2 + 2 + 2);
}

TEST_F(WifiModuleNetnsTest, VersionRestartAndReset) {
    auto channel = Channel();
    // Hardware 2, software 5 and function 0x0F become "V02.05.0F", and firmware "190802" becomes
    // 2019-08-02, with the century taken from the year 2026 passed below.
    module_.SetVersion({.location = 0,
                        .type = 0x5FAF,
                        .firmware = "190802",
                        .hardware = 2,
                        .software = 5,
                        .function = 0x0F});
    WifiModuleVersion v;
    ASSERT_EQ(ReadModuleVersion(channel, 2026, v), WifiVersionResult::Read);
    EXPECT_EQ(v.QIV_Type, kWifiModuleType);
    EXPECT_EQ(v.Firmware_Location, 0u);
    EXPECT_EQ(v.QIV_Version, "V02.05.0F 2019-08-02");
    EXPECT_TRUE(RestartModule(channel));
    // A name unlike the module's default, so that the default seen after the restore proves that
    // the restore took effect.
    sim::SimWifiSettings changed;
    changed.apSsid = "changed";
    module_.SetSettings(changed);
    EXPECT_TRUE(RestoreModule(channel));
    EXPECT_EQ(module_.Restarts(), 1);
    EXPECT_EQ(module_.Restores(), 1);
    EXPECT_EQ(module_.Settings().apSsid, "QIV-Wlan-K4");
    // "OK" with a lone carriage return is not "OK".
    sim::SimWifiFaults crOnly;
    // The reply head becomes "OK\r", which differs from the expected "OK" on both tries.
    crOnly.lineEnd = "\r";
    module_.SetFaults(crOnly);
    EXPECT_FALSE(RestartModule(channel));
    crOnly.lineEnd.clear();
    // Each datagram replaces the head of the one before, so the stray "OK\r" gives way to the "OK"
    // that follows it.
    crOnly.extraBeforeReply = "OK\r";  // a stray datagram first, then the bare "OK"
    module_.SetFaults(crOnly);
    EXPECT_TRUE(RestartModule(channel));
    module_.SetFaults(Refusing({"AT+GETVER"}));
    EXPECT_EQ(ReadModuleVersion(channel, 2026, v), WifiVersionResult::Refused);
}

// 2049 bytes at 1024 a packet give two full packets and one of a single byte. The last number of a
// PACKET entry is the short flag, set only for that final one.
TEST_F(WifiModuleNetnsTest, FirmwareGoesOutInPackets) {
    Bytes image(2049);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 1);
    auto channel = Channel();
    std::vector<uint32_t> progress;
    EXPECT_EQ(
        SendModuleFirmware(channel, image, 1024, [&](uint32_t sent, uint32_t) { progress.push_back(sent); }),
        wififw::kDone);
    EXPECT_EQ(module_.Firmware(), image);
    const auto requests = module_.Requests();
    const std::vector<std::string> expected = {"AT+UPGRADE=2049", "PACKET 0 1024 0", "PACKET 1024 1024 0",
                                               "PACKET 2048 1 1", "AT+ENUPGRADE"};
    EXPECT_EQ(requests, expected);
    // Progress is the offset before each packet, then the total once all are confirmed.
    EXPECT_EQ(progress, (std::vector<uint32_t>{0, 1024, 2048, 2049}));
}

// The result tells where the transfer stopped. The image makes four packets of 1024 bytes: with
// two confirmed, the packet at index 2 fails and gives kPacketBase + 2, and with none confirmed it
// is kPacketBase itself.
TEST_F(WifiModuleNetnsTest, FirmwareTransferBreaksOff) {
    const Bytes image(4096, 0x5A);
    auto channel = Channel(40);
    struct Case {
        sim::SimWifiFaults faults;
        int result;
    };
    const Case cases[] = {
        {Acking(2), wififw::kPacketBase + 2},
        {Acking(0), wififw::kPacketBase},
        {Refusing({"AT+UPGRADE"}), wififw::kStartRefused},
        {Refusing({"AT+ENUPGRADE"}), wififw::kEndRefused},
    };
    for (const Case& c : cases) {
        module_.SetFaults(c.faults);
        EXPECT_EQ(SendModuleFirmware(channel, image, 1024, {}), c.result);
    }
}

// Mode 3 sends the access point commands, then the station commands, then socket, mode and
// restart. No access point password is set, so 50917364 stands in its place, and the false
// argument selects the station port 7000.
TEST_F(WifiModuleNetnsTest, OlderSequenceByMode) {
    link::TWireless w;
    w.Wireless_Config_Mode = 3;
    w.Wireless_AP_SSID = "Hall";
    w.Wireless_STA_SSID = "Router";
    w.Wireless_STA_Password = "pw";
    w.Wireless_STA_Port = 7000;
    auto channel = Channel(60);
    EXPECT_EQ(SendLegacySequence(channel, w, false), wifilegacy::kOk);
    const std::vector<std::string> expected = {"AT+AP=Hall,0,50917364,1",
                                               "AT+AP_IP=192.168.100.1",
                                               "AT+STA=Router,pw",
                                               "AT+DHCP=dhcp",
                                               "AT+SOCKET=TCPS,0.0.0.0,0,7000",
                                               "AT+WMODE=3",
                                               "AT+RST"};
    EXPECT_EQ(module_.Requests(), expected);
    EXPECT_EQ(module_.Settings().mode, 3);

    struct Case {
        int mode;
        const char* refused;
        int result;
    };
    // Each mode is one whose sequence reaches the refused command: mode 2 leaves out the station
    // commands and mode 1 the access point commands. The commands before the refused one succeed,
    // so the code names the step that failed.
    const Case cases[] = {
        {2, "AT+AP", wifilegacy::kAPFailed},         {2, "AT+AP_IP", wifilegacy::kAPAddressFailed},
        {1, "AT+STA", wifilegacy::kSTAFailed},       {1, "AT+DHCP", wifilegacy::kDhcpFailed},
        {2, "AT+SOCKET", wifilegacy::kSocketFailed}, {1, "AT+WMODE", wifilegacy::kModeFailed},
        {3, "AT+RST", wifilegacy::kRestartFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        module_.SetFaults(Refusing({c.refused}));
        w.Wireless_Config_Mode = static_cast<uint8_t>(c.mode);
        EXPECT_EQ(SendLegacySequence(channel, w, true), c.result);
    }
}

}  // namespace
}  // namespace kav::vp
