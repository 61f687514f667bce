// The connection pages over the library's link settings and device list, with a worker that records
// the requests it is given.
#include <gtest/gtest.h>

#include <mutex>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/connpages/connection_pages.h"

namespace kav::vp {
namespace {

// Runs the pages against the simulated rig, with a scripted prompter for the boxes and a counter
// for each drop to the unconnected state. Members are built in the order declared: ports, worker
// and dispatcher read the rig, and pages takes the dispatcher, so the rig must stay first and
// pages last.
class ConnectionPagesTest : public ::testing::Test {
  protected:
    // The two list callbacks read the members at each call, so a test can change ports or cards
    // after construction and the pages see the new lists. The last callback, clearUpgradePage, is
    // left empty, which the environment allows.
    ConnectionPagesTest()
        : worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          pages(TQIVLinkEnvironment{rig.link,
                                    qiv,
                                    dispatcher,
                                    &prompter,
                                    [this] { return ports; },
                                    [this](bool wireless) { return wireless ? wifiCards : netCards; },
                                    [this] { ++unconnected; },
                                    {}}) {
        // Stands in for the real connection search: it notes the request's text and reports
        // success.
        worker.RegisterOperation(cfg::SendType_QIV_Connecting, [this](link::TWorkerJob& job) {
            std::lock_guard lock(mutex);
            requests.push_back(job.request.MessageStr);
            return true;
        });
    }

    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    win::ScriptedPrompter prompter;
    cfg::Tqiv qiv;
    // The third port is the simulated device's.
    std::vector<std::string> ports{"/dev/ttyS0", "/dev/ttyS1", rig.link.tagQIVPort.szComPort};
    cfg::Ttag_adapterInfos netCards{{"eth0", "Wired 0"}, {"eth1", "Wired 1"}};
    cfg::Ttag_adapterInfos wifiCards{{"wlan0", "Wireless 0"}};
    int unconnected = 0;
    // Guards requests, which the worker's handler fills while the test reads it. Both are declared
    // before the worker, so they outlive it.
    std::mutex mutex;
    std::vector<std::string> requests;
    link::TCommunicateThread worker;
    TQIVDispatcher dispatcher;
    TQIVConnectionPages pages;
};

TEST_F(ConnectionPagesTest, ShowChoosesAndStoresPortAndAdapters) {
    // Set before the show, so that the stored id, and not the first-card fallback, decides the
    // choice.
    rig.link.tagNetwork.AdapterID = "eth1";
    pages.InitOnShow();
    EXPECT_EQ(pages.view().serialIndex, 2);
    // SerialPort counts from one, so list index 2 is stored as 3; Nic_Ord below equals the list
    // index itself.
    EXPECT_EQ(qiv.SerialPort, 3u);
    EXPECT_EQ(rig.link.tagQIVPort.szComPort, ports[2]);
    EXPECT_EQ(pages.view().netIndex, 1);
    EXPECT_EQ(qiv.Nic_Ord, 1);
    // No WiFi id was set here, and the only adapter listed is chosen and its id stored.
    EXPECT_EQ(rig.link.tagWireless.AdapterID, "wlan0");
    EXPECT_EQ(pages.view().page, cfg::Serial_connect);
    EXPECT_EQ(pages.view().linkKindCaption, "Serial connect");
    EXPECT_EQ(pages.view().address[0].index, 0);
}

TEST_F(ConnectionPagesTest, ShowOnWifiPutsTheDirectLinkAndItsDefaultAddress) {
    qiv.QIV_Comm_mode = cfg::WIFI_connect;
    // Starts in station mode to prove that the show puts the WiFi page back to the direct link.
    rig.link.tagWireless.Wireless_Mode = cfg::Net_connect_STA;
    // Not a dotted IPv4 text, so the page falls back to kQIVWifiDirectIpDefault, whose octets are
    // expected below.
    rig.link.tagWireless.Wireless_AP_IP = "not an address";
    pages.InitOnShow();
    EXPECT_EQ(rig.link.tagWireless.Wireless_Mode, cfg::Net_connect_AP);
    EXPECT_FALSE(pages.view().wifiFixedIp);
    EXPECT_TRUE(pages.view().wifiInfosVisible);
    EXPECT_EQ(pages.view().wifiOctets, (std::array<std::string, 4>{"192", "168", "100", "1"}));
    EXPECT_EQ(rig.link.QIV_Comm_Mode, cfg::WIFI_connect);
}

TEST_F(ConnectionPagesTest, ConnectQueuesTheSearchOnTheWorkerUnlessTheLinkIsBusy) {
    pages.InitOnShow();
    // Holding the link makes it busy, so the first Connect must be refused; it has to be released
    // before the second can pass.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_FALSE(pages.Connect());
    rig.guard.ReleaseLink(rig.link);
    ASSERT_TRUE(pages.Connect());
    // The request is carried out by the worker, not inside Connect, so the test waits for one
    // finished job before it looks at the requests.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() == 1; }));
    std::lock_guard lock(mutex);
    // Exactly one entry also shows that the refused attempt queued nothing.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "Search video processor");
}

TEST_F(ConnectionPagesTest, SwitchingToTheLanAsksAndRefusesWithoutCards) {
    pages.InitOnShow();
    // Emptied after the show, so the refusal depends on the cards present when the switch is asked
    // for, not on those found earlier.
    netCards.clear();
    EXPECT_FALSE(pages.SwitchToNet());
    EXPECT_EQ(prompter.asked().back().icon, win::PromptIcon::Warning);
    netCards = {{"eth0", "Wired 0"}};
    // The prompter's answers are queued before the call that asks. Cancel must leave the page as
    // it was.
    prompter.Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(pages.SwitchToNet());
    EXPECT_EQ(pages.view().page, cfg::Serial_connect);
    // Neither the refusal nor the cancelled question may drop the connection; only the confirmed
    // switch below counts.
    EXPECT_EQ(unconnected, 0);
    prompter.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(pages.SwitchToNet());
    EXPECT_EQ(pages.view().page, cfg::Net_connect);
    EXPECT_EQ(qiv.QIV_Comm_mode, cfg::Net_connect);
    EXPECT_EQ(rig.link.QIV_Comm_Mode, cfg::Net_connect);
    EXPECT_EQ(unconnected, 1);
    EXPECT_FALSE(pages.view().address[0].visible);
    EXPECT_FALSE(pages.SwitchToNet());  // the page shown already
}

TEST_F(ConnectionPagesTest, SettingChangesDropToUnconnectedOnlyWhenTheyChangeSomething) {
    pages.InitOnShow();
    // The show has selected index 2 and stored that port, so choosing it again is no change.
    pages.SerialPortChosen(2);  // the one stored
    EXPECT_EQ(unconnected, 0);
    pages.SerialPortChosen(0);
    EXPECT_EQ(unconnected, 1);
    EXPECT_EQ(rig.link.tagQIVPort.szComPort, "/dev/ttyS0");
    // Entering the stored port again leaves the count at 1; 6000 then raises it to 2.
    pages.NetPortEntered(rig.link.tagNetwork.Network_Port);
    EXPECT_EQ(unconnected, 1);
    pages.NetPortEntered(6000);
    EXPECT_EQ(unconnected, 2);
    // The WiFi port edit changes the port of the mode in force only.
    rig.link.tagWireless.Wireless_STA_Port = 5008;
    pages.WifiPortEntered(7000);
    EXPECT_EQ(rig.link.tagWireless.Wireless_AP_Port, 7000);
    EXPECT_EQ(rig.link.tagWireless.Wireless_STA_Port, 5008);
    EXPECT_EQ(unconnected, 3);
}

TEST_F(ConnectionPagesTest, FixedIpModeShowsTheDefaultForAnInvalidAddress) {
    // Three parts only, so it is no IPv4 text, and the click both shows and stores the default.
    rig.link.tagNetwork.Network_IP = "1.2.3";
    pages.NetModeClicked(cfg::Net_connect_STA);
    EXPECT_EQ(rig.link.tagNetwork.Network_IP, "192.168.192.10");
    EXPECT_TRUE(pages.view().netInfosVisible);
    EXPECT_EQ(unconnected, 1);
    // The mode is in force already, so a second click must not drop the connection again.
    pages.NetModeClicked(cfg::Net_connect_STA);
    EXPECT_EQ(unconnected, 1);
}

TEST_F(ConnectionPagesTest, WifiAddressCommitGoesToTheStationAddressInStationMode) {
    // The mode decides which of the two WiFi addresses a commit writes; the direct-link address is
    // kept aside to check that it stays untouched.
    rig.link.tagWireless.Wireless_Mode = cfg::Net_connect_STA;
    const std::string ap = rig.link.tagWireless.Wireless_AP_IP;
    const auto r = pages.CommitWifiIPAddress({"10", "1", "2", "3"}, true, false);
    EXPECT_EQ(r.outcome, TOctetCommit::Stored);
    EXPECT_EQ(rig.link.tagWireless.Wireless_STA_IP, "10.1.2.3");
    EXPECT_EQ(rig.link.tagWireless.Wireless_AP_IP, ap);
    EXPECT_EQ(unconnected, 1);
    // The second octet is empty, so focus goes to index 1. The warning is shown, and the count
    // stays at 1 because nothing was stored.
    const auto gap = pages.CommitNetIPAddress({"10", "", "2", "3"}, true, false);
    EXPECT_EQ(gap.focusOctet, 1);
    EXPECT_EQ(prompter.asked().back().text, "Invalid IP address, please re-ente!");
    EXPECT_EQ(unconnected, 1);
}

TEST_F(ConnectionPagesTest, CascadeAddressesAfterAConnectionAndTheDeviceChosenFromThem) {
    pages.InitOnShow();
    // Turns the flag on first, so that the next step can show a new connection clearing it.
    pages.ApplyAllClicked(cfg::Serial_connect, true);
    EXPECT_TRUE(pages.ApplyAll());
    pages.ShowConnectedAddresses({1, 2, 3}, true);
    EXPECT_FALSE(pages.ApplyAll());
    const TQIVAddressBox& box = pages.view().address[0];
    EXPECT_EQ(box.items, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.applyAllVisible);
    EXPECT_FALSE(pages.view().address[1].visible);
    // List index 2 holds address 3, which stands at index 2 among the devices. Without cascading
    // the same choice gives device 0.
    EXPECT_EQ(pages.ChooseDevice(2, true, {1, 2, 3}), 2);
    EXPECT_EQ(pages.ChooseDevice(2, false, {1, 2, 3}), 0);
    // One device: the box stays hidden, so a click cannot turn the flag on.
    pages.ShowConnectedAddresses({1}, true);
    EXPECT_FALSE(pages.view().address[0].applyAllVisible);
    EXPECT_FALSE(pages.view().address[0].enabled);
    pages.ApplyAllClicked(cfg::Serial_connect, true);
    EXPECT_FALSE(pages.ApplyAll());
    // Two addresses would fill the list, but a model that does not cascade hides it whatever their
    // number.
    pages.ShowConnectedAddresses({1, 2}, false);
    EXPECT_FALSE(pages.view().address[0].visible);
}

}  // namespace
}  // namespace kav::vp
