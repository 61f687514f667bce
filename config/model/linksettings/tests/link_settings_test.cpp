/*
 * Checks the defaults of a new link, the copying done by Assign and the closing of descriptors.
 * The copy test fills a source with values that differ from the defaults, assigns it to a fresh
 * link and compares the two, then confirms that handles and the wireless MAC texts did not follow.
 * The remaining tests cover the refusal of a source of another class and the release of a
 * descriptor when its owner is destroyed. Descriptors come from /dev/null, so no port or network
 * is needed.
 */
#include "config/model/linksettings/link_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kav::link {
namespace {

// These values are what a copy target starts with, so the copy test below relies on them: a
// setting that Assign leaves out would still show its default there.
TEST(LinkSettingsTest, NewLinkHasDefaults) {
    TCommunication link;
    EXPECT_EQ(link.SendType, 0);
    EXPECT_EQ(link.Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(link.QIV_Comm_Mode, cfg::Serial_connect);
    EXPECT_FALSE(link.DistrDebug);
    EXPECT_TRUE(link.AllSend);
    EXPECT_FALSE(link.AloneRxcSend);
    EXPECT_FALSE(link.bOpen);
    EXPECT_FALSE(link.bBusy);
    EXPECT_EQ(link.SendResult, cfg::seOK);
    EXPECT_EQ(link.nReadWaitTimeOut, 800u);
    EXPECT_EQ(link.Priority, cfg::ptNone);
    EXPECT_EQ(link.tagSerialPort.szComPort, "/dev/ttyS0");
    EXPECT_EQ(link.tagSerialPort.nComBaud, 115200u);
    EXPECT_EQ(link.tagSerialPort.nSendUnit, 512u);
    EXPECT_EQ(link.tagSerialPort.nUnitSleepValue, 0u);
    EXPECT_FALSE(link.tagSerialPort.ComPort.valid());
    EXPECT_EQ(link.tagPcap.nSendUnit, 1510u);
    EXPECT_EQ(link.tagPcap.nPackageDataLength, 1510u);
    EXPECT_EQ(link.tagPcap.Pcap, nullptr);
    EXPECT_EQ(link.tagNetwork.Network_Mode, cfg::Net_connect_AP);
    EXPECT_EQ(link.tagNetwork.Network_IP, "192.168.0.2");
    EXPECT_EQ(link.tagNetwork.Network_Subnet, "255.255.255.0");
    EXPECT_EQ(link.tagNetwork.Network_Gateway, "192.168.0.1");
    EXPECT_EQ(link.tagNetwork.Network_Port, 5008);
    EXPECT_EQ(link.tagWireless.Wireless_Config_Mode, 2);
    EXPECT_EQ(link.tagWireless.Wireless_AP_SSID, "QIV-Wlan-K4");
    EXPECT_EQ(link.tagWireless.Wireless_AP_IP, "192.168.100.1");
    EXPECT_EQ(link.tagWireless.Wireless_AP_Channel, 1);
    EXPECT_EQ(link.tagWireless.Wireless_STA_IP, "192.168.0.100");
    EXPECT_EQ(link.tagWireless.Wireless_STA_Port, 5008);
}

// Gives a real descriptor without hardware. On failure open returns -1, which UniqueFd treats as
// empty, so callers check the result before relying on it.
int OpenNull() {
    return ::open("/dev/null", O_RDWR | O_CLOEXEC);
}

TEST(LinkSettingsTest, AssignCopiesSettingsButNoHandles) {
    TCommunication source;
    source.SendType = static_cast<cfg::TSendType>(5);
    source.Tx_Mode = cfg::Nic_Mode;
    source.QIV_Comm_Mode = cfg::WIFI_connect;
    source.bOpen = true;
    source.bBusy = true;
    source.SendResult = cfg::SeNoAnswer;
    source.nReadWaitTimeOut = 3000;
    source.Priority = cfg::ptLow;
    source.DistrDebug = true;
    source.AllSend = false;
    source.AloneRxcSend = true;
    source.CurTxcOrd = 1;
    source.CurPortOrd = 2;
    source.CurRxcOrd = 3;
    source.SkipRxcCount = 4;
    source.TxcOrd = 5;
    source.PortOrd = 6;
    source.tagSerialPort.szComPort = "/dev/ttyUSB3";
    source.tagSerialPort.nComBaud = 57600;
    source.tagSerialPort.nSendUnit = 64;
    // The temporary UniqueFd hands its descriptor over by move, so source becomes the only owner
    // and closes it at the end of the test.
    source.tagSerialPort.ComPort = UniqueFd(OpenNull());
    source.tagQIVPort.szComPort = "/dev/ttyUSB4";
    source.tagQIVPort.nUnitSleepValue = 7;
    source.tagPcap.AdapterID = "eth1";
    source.tagPcap.nSendUnit = 100;
    source.tagNetwork.AdapterID = "eth2";
    source.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    source.tagNetwork.Network_IP = "10.0.0.9";
    source.tagNetwork.Network_MACAddr = "AA-BB";
    source.tagNetwork.Network_Skt = UniqueFd(OpenNull());
    source.tagWireless.AdapterID = "wlan0";
    source.tagWireless.Wireless_Mode = cfg::Net_connect_STA;
    source.tagWireless.Wireless_AP_Password = "secret";
    source.tagWireless.Wireless_STA_StaIP = true;
    // Both MAC texts are filled so that finding them empty in the copy proves they were skipped.
    source.tagWireless.Wireless_AP_MAC = "11-22";
    source.tagWireless.Wireless_STA_MAC = "33-44";
    source.tagWireless.Wireless_Skt = UniqueFd(OpenNull());
    // Without an open descriptor in the source, an empty one in the copy would prove nothing, so
    // the test stops here if the open failed.
    ASSERT_TRUE(source.tagSerialPort.ComPort.valid());

    TCommunication copy;
    copy.Assign(source);
    EXPECT_EQ(copy.SendType, 5);
    EXPECT_EQ(copy.Tx_Mode, cfg::Nic_Mode);
    EXPECT_EQ(copy.QIV_Comm_Mode, cfg::WIFI_connect);
    EXPECT_TRUE(copy.bOpen);
    EXPECT_TRUE(copy.bBusy);
    EXPECT_EQ(copy.SendResult, cfg::SeNoAnswer);
    EXPECT_EQ(copy.nReadWaitTimeOut, 3000u);
    EXPECT_EQ(copy.Priority, cfg::ptLow);
    EXPECT_TRUE(copy.DistrDebug);
    EXPECT_FALSE(copy.AllSend);
    EXPECT_TRUE(copy.AloneRxcSend);
    // The source holds 1, 2 and 3, which add up to 6; a fresh link would give 0.
    EXPECT_EQ(copy.CurTxcOrd + copy.CurPortOrd + copy.CurRxcOrd, 6u);
    EXPECT_EQ(copy.SkipRxcCount, 4u);
    EXPECT_EQ(copy.TxcOrd, 5u);
    EXPECT_EQ(copy.PortOrd, 6u);
    EXPECT_EQ(copy.tagSerialPort.szComPort, "/dev/ttyUSB3");
    EXPECT_EQ(copy.tagSerialPort.nComBaud, 57600u);
    EXPECT_EQ(copy.tagSerialPort.nSendUnit, 64u);
    EXPECT_EQ(copy.tagQIVPort.szComPort, "/dev/ttyUSB4");
    EXPECT_EQ(copy.tagQIVPort.nUnitSleepValue, 7u);
    EXPECT_EQ(copy.tagPcap.AdapterID, "eth1");
    EXPECT_EQ(copy.tagPcap.nSendUnit, 100u);
    EXPECT_EQ(copy.tagNetwork.AdapterID, "eth2");
    EXPECT_EQ(copy.tagNetwork.Network_Mode, cfg::Net_connect_STA);
    EXPECT_EQ(copy.tagNetwork.Network_IP, "10.0.0.9");
    EXPECT_EQ(copy.tagNetwork.Network_MACAddr, "AA-BB");
    EXPECT_EQ(copy.tagWireless.AdapterID, "wlan0");
    EXPECT_EQ(copy.tagWireless.Wireless_Mode, cfg::Net_connect_STA);
    EXPECT_EQ(copy.tagWireless.Wireless_AP_Password, "secret");
    EXPECT_TRUE(copy.tagWireless.Wireless_STA_StaIP);
    // The MAC texts and every open handle stay behind.
    EXPECT_TRUE(copy.tagWireless.Wireless_AP_MAC.empty());
    EXPECT_TRUE(copy.tagWireless.Wireless_STA_MAC.empty());
    EXPECT_FALSE(copy.tagSerialPort.ComPort.valid());
    EXPECT_FALSE(copy.tagNetwork.Network_Skt.valid());
    EXPECT_FALSE(copy.tagWireless.Wireless_Skt.valid());
    EXPECT_EQ(copy.tagPcap.Pcap, nullptr);
    // The source must keep its descriptor too: Assign neither moves nor closes it.
    EXPECT_TRUE(source.tagSerialPort.ComPort.valid());
}

// Each pair shares only the base class, so the cast in the override fails and the base Assign
// throws. The last line is the counterpart: tagQIVPort is also a TSerialPort, so a standalone port
// accepts it.
TEST(LinkSettingsTest, AssignFromAnotherClassIsRefused) {
    TSerialPort port;
    TPcap pcap;
    TNetwork network;
    TWireless wireless;
    TCommunication link;
    EXPECT_THROW(port.Assign(pcap), AssignError);
    EXPECT_THROW(pcap.Assign(network), AssignError);
    EXPECT_THROW(network.Assign(wireless), AssignError);
    EXPECT_THROW(wireless.Assign(port), AssignError);
    EXPECT_THROW(link.Assign(port), AssignError);
    EXPECT_NO_THROW(port.Assign(link.tagQIVPort));
}

TEST(LinkSettingsTest, HandleClosesOnDestruction) {
    // The raw number is kept outside the owner so that it can still be queried after the owner is
    // gone.
    int fd = OpenNull();
    ASSERT_GE(fd, 0);
    {
        // Leaving this block destroys network and with it Network_Skt, whose destructor closes the
        // descriptor.
        TNetwork network;
        network.Network_Skt = UniqueFd(fd);
    }
    // fcntl returns -1 for a number that is no longer open. The check must follow the block
    // directly, because a later open could reuse the same number.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace kav::link
