// The network dialog's presenter: filling the controls from the private copy, the address rows, the
// questions before a request, and a device's answers taken into the private copy and the library's
// link.
#include <gtest/gtest.h>

#include <ctime>

#include "config/link/frame/net_search_reply.h"
#include "config/link/guard/link_guard.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/util/auto_mac.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_records.h"
#include "config/videoproc/ui/netdialog/net_config_presenter.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

// The presenter gets global_ as the library's link while the worker gets workerLink_, so the
// checks on global_ look at an object the worker was not given. Reports are built by hand and
// passed straight to WMSendStatus, with no window or device involved.
class NetConfigPresenterTest : public ::testing::Test {
  protected:
    // Members are built in the order of their declaration, so clock_, guard_ and workerLink_ must
    // stay above worker_, which is made from them. presenter_ is declared last and so is destroyed
    // first.
    NetConfigPresenterTest() : guard_(clock_), worker_(guard_, workerLink_) {
        TNetDialogEnvironment env(global_, worker_, prompter_, clock_);
        env.netClassFolder = sys_.path();
        presenter_ = std::make_unique<TNetConfigPresenter>(std::move(env));
    }

    // A reference into the presenter's private copy: tests both set up and check the stored values
    // through it.
    link::TNetwork& Copy() { return presenter_->m_tagCommunication().tagNetwork; }
    const TNetConfigView& View() const { return presenter_->View(); }

    // The type inside data has to go with the kind: tag_Network_IPConfig for QIVReport_IPConfig,
    // tag_Net_SearchInfo for QIVReport_NetSearch.
    static link::TStatusReport Report(uint8_t kind, std::any data) {
        link::TStatusReport report;
        report.Status.szMessagestr = "status text";
        report.Status.bReadData = true;
        report.Record = link::TReportRecord{kind, std::move(data)};
        return report;
    }

    kav::testing::TempDir sys_;
    win::ManualClock clock_;
    win::ScriptedPrompter prompter_;
    link::TLinkGuard guard_;
    link::TCommunication workerLink_;
    link::TCommunication global_;
    link::TCommunicateThread worker_;
    std::unique_ptr<TNetConfigPresenter> presenter_;
};

TEST_F(NetConfigPresenterTest, ShowingFillsDefaultsIntoTheCopy) {
    Copy().AdapterID = "kept0";
    Copy().Network_IP = "";
    // An all-255 mask is replaced on showing just like the empty address above, while the usable
    // gateway and MAC below are kept.
    Copy().Network_Subnet = "255.255.255.255";
    Copy().Network_Gateway = "10.0.0.1";
    Copy().Network_MACAddr = "00-11-22-33-44-55";
    Copy().Network_Mode = cfg::Net_connect_STA;
    // Both sides start as STA, so the checks after FormShow tell apart a change to the copy from
    // one to the library's link.
    global_.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    presenter_->FormShow();
    EXPECT_EQ(Copy().Network_Mode, cfg::Net_connect_AP);
    EXPECT_EQ(global_.tagNetwork.Network_Mode, cfg::Net_connect_STA);
    EXPECT_EQ(Copy().Network_IP, "192.168.192.10");
    EXPECT_EQ(View().ip, (std::vector<std::string>{"192", "168", "192", "10"}));
    EXPECT_EQ(Copy().Network_Subnet, "255.255.255.0");
    EXPECT_EQ(View().gateway, (std::vector<std::string>{"10", "0", "0", "1"}));
    EXPECT_EQ(View().mac, (std::vector<std::string>{"00", "11", "22", "33", "44", "55"}));
    EXPECT_TRUE(View().cards.empty());  // no wired card: the stored one stays
    EXPECT_EQ(Copy().AdapterID, "kept0");
    EXPECT_FALSE(View().macGroupVisible);

    presenter_->ShowMACAddress("00-AA-BB");  // too few parts: nothing changes
    EXPECT_EQ(View().mac[1], "11");
    EXPECT_EQ(Copy().Network_MACAddr, "00-11-22-33-44-55");

    // Wired cards are listed, wireless ones are not.
    for (const char* name : {"kvwire1", "kvwire0", "kvwlan0"}) {
        // Each directory plays one network card, in the manner of Linux's /sys/class/net. kvwire1
        // is made before kvwire0, yet the list is expected in name order, which puts the stored
        // kvwire1 at index 1.
        std::filesystem::create_directories(sys_ / name);
        kav::testing::WriteFileText(sys_ / name / "type", "1\n");
    }
    std::filesystem::create_directories(sys_ / "kvwlan0" / "wireless");
    Copy().AdapterID = "kvwire1";
    presenter_->ShowNetworkSettings();
    EXPECT_EQ(View().cards, (std::vector<std::string>{"kvwire0", "kvwire1"}));
    EXPECT_EQ(View().cardIndex, 1);
    EXPECT_EQ(presenter_->m_NicOrd, 1);
    // Picking an item stores the card's name in the copy, not its index.
    presenter_->cbb_Net_cardChange(0);
    EXPECT_EQ(Copy().AdapterID, "kvwire0");
}

TEST_F(NetConfigPresenterTest, RowsCommitIntoTheCopy) {
    presenter_->FormShow();
    const std::vector<std::string> gap = {"255", "255", "", "0"};
    // With these flags the incomplete row is passed over: -1, no box, and nothing stored.
    EXPECT_EQ(presenter_->CommitAddressRow(TNetAddressRow::SubnetMask, gap, false, true), -1);
    EXPECT_TRUE(prompter_.asked().empty());
    // With the flags the other way round the same row is refused, and the result is the zero-based
    // index of the empty part, here 2. The mask in the copy stays as FormShow left it.
    EXPECT_EQ(presenter_->CommitAddressRow(TNetAddressRow::SubnetMask, gap, true, false), 2);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "Invalid subnet mask, please re-ente!");
    EXPECT_EQ(Copy().Network_Subnet, "255.255.255.0");
    // Parts are padded to two digits and put in upper case, so "c" becomes "0C" and "0" becomes
    // "00". The first part is not merely padded: "1" comes back as "00".
    EXPECT_EQ(presenter_->CommitAddressRow(TNetAddressRow::MacAddress, {"1", "ff", "fe", "ab", "0", "c"},
                                           true, false),
              -1);
    EXPECT_EQ(Copy().Network_MACAddr, "00-FF-FE-AB-00-0C");
    EXPECT_EQ(View().mac[5], "0C");
    // A complete row is stored with these flags as well; compare the incomplete mask above, which
    // they left alone.
    EXPECT_EQ(presenter_->CommitAddressRow(TNetAddressRow::IPAddress, {"10", "1", "1", "9"}, false, true),
              -1);
    EXPECT_EQ(Copy().Network_IP, "10.1.1.9");
}

TEST_F(NetConfigPresenterTest, AnswersReachTheCopyAndTheLink) {
    presenter_->FormShow();
    // Cancel on the question queues nothing.
    prompter_.Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(presenter_->rzbtbtn_IPConfig_SetupClick(0));
    EXPECT_EQ(presenter_->m_tagCommunication().SendType, cfg::TSendType{});
    EXPECT_TRUE(View().ipGroupEnabled);

    prompter_.Queue(win::PromptResult::Ok);
    // Set in the copy alone; the link has this address only after the device's report has come in.
    Copy().Network_IP = "10.9.9.9";
    ASSERT_TRUE(presenter_->rzbtbtn_IPConfig_SetupClick(0));
    // rfind with position 0 can match only at the start, so this checks how the question begins
    // and leaves the rest of its text open.
    EXPECT_EQ(prompter_.asked().back().text.rfind(
                  "Make sure only one device is in the LAN when set IP address!", 0),
              0u);
    EXPECT_EQ(global_.SendType, cfg::SendType_QIV_IPConfig);
    EXPECT_FALSE(View().ipGroupEnabled);  // while the worker reads the copy

    // The report carries no mode, so the link's STA must survive the taking over of the other
    // fields.
    global_.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    cfg::tag_Network_IPConfig written;
    written.Network_cmd = 1;
    written.Network_IP = "10.9.9.9";
    written.Network_Subnet = "255.0.0.0";
    written.Network_Gateway = "10.0.0.254";
    written.Network_Port = 6000;
    // False means the dialog is not asked to close. The record goes into both the private copy and
    // the link.
    EXPECT_FALSE(presenter_->WMSendStatus(Report(QIVReport_IPConfig, written)));
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_EQ(View().message, "status text");
    EXPECT_EQ(Copy().Network_Subnet, "255.0.0.0");
    EXPECT_EQ(global_.tagNetwork.Network_IP, "10.9.9.9");
    EXPECT_EQ(global_.tagNetwork.Network_Port, 6000u);
    EXPECT_EQ(global_.tagNetwork.Network_Mode, cfg::Net_connect_STA);  // the link keeps its own mode
    EXPECT_EQ(View().subnet[0], "255");                                // a write does not refill the edits
    EXPECT_EQ(View().subnet[1], "255");

    // With this flag set, the end report is answered with true, which asks the window to close; it
    // enables the controls as well.
    presenter_->m_closestate = true;
    EXPECT_TRUE(presenter_->WMSendStatus(Report(link::kReportQIVFinished, cfg::seOK)));
    EXPECT_TRUE(View().ipGroupEnabled);

    // A read-back refills everything.
    presenter_->m_closestate = false;
    presenter_->m_Changed = false;
    // From here the pending request is the retrieval, which decides the kind of report whose data
    // is taken.
    ASSERT_TRUE(presenter_->rzbtbtn_Net_searchClick(0));
    link::tag_Net_SearchInfo found;
    found.szRead_Network_IP = "172.16.0.5";
    found.szRead_Network_Subnet = "255.255.0.0";
    found.szRead_Network_Gateway = "172.16.0.1";
    found.szRead_Network_Mac = "00-FF-FE-01-02-03";
    found.nRead_Network_Port = 5010;
    EXPECT_FALSE(presenter_->WMSendStatus(Report(QIVReport_NetSearch, found)));
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_EQ(View().ip, (std::vector<std::string>{"172", "16", "0", "5"}));
    EXPECT_EQ(View().mac[5], "03");
    EXPECT_EQ(View().port, 5010u);
    EXPECT_EQ(global_.tagNetwork.Network_MACAddr, "00-FF-FE-01-02-03");

    // A report of the other request's kind changes nothing but the text.
    presenter_->m_Changed = false;
    // The last click was the retrieval, so a record of the write is not taken, although the same
    // record was accepted after "Send".
    EXPECT_FALSE(presenter_->WMSendStatus(Report(QIVReport_IPConfig, written)));
    EXPECT_FALSE(presenter_->m_Changed);
}

TEST_F(NetConfigPresenterTest, AutomaticMacChangesEveryThreeSeconds) {
    std::tm base{};
    // tm_year counts from 1900 and tm_mon from 0, so 6 is July. The time is local, and tm_isdst =
    // -1 leaves it to mktime to find out about summer time.
    base.tm_year = 2011 - 1900;
    base.tm_mon = 6;
    base.tm_mday = 6;
    base.tm_hour = 1;
    base.tm_sec = 1;
    base.tm_isdst = -1;
    const auto start = std::chrono::system_clock::from_time_t(std::mktime(&base));
    const auto t = start + std::chrono::seconds(3 * 0x010203);
    // The offset makes 0x010203 steps of three seconds. The expected text equals the bytes of that
    // count, each XORed with AA: 01 gives AB, 02 gives A8, 03 gives A9.
    EXPECT_EQ(AutoMacAddress(t), "-AB-A8-A9");
    EXPECT_EQ(AutoMacAddress(t + std::chrono::seconds(2)), "-AB-A8-A9");
    // Two seconds more were still the same step; the third makes the count 0x010204, and 04 XOR AA
    // is AE.
    EXPECT_EQ(AutoMacAddress(t + std::chrono::seconds(3)), "-AB-A8-AE");

    // The presenter takes the time from the injected clock, so the click gives the suffix checked
    // above behind the fixed 00-FF-FE.
    clock_.SetNow(t);
    presenter_->rzbtbtn_Net_MAC_AutoClick();
    EXPECT_EQ(Copy().Network_MACAddr, "00-FF-FE-AB-A8-A9");
    EXPECT_EQ(View().mac, (std::vector<std::string>{"00", "FF", "FE", "AB", "A8", "A9"}));
}

}  // namespace
}  // namespace kav::vp
