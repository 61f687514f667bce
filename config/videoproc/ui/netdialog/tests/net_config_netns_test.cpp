// The network dialog's presenter against the simulated processor on the LAN, through the worker and
// the network requests: "Send" writes the device and the library's link follows, "Retrieval" fills
// the edits from the device's answer.
#include <gtest/gtest.h>

#include "config/link/videoproc/tasks/netconfig/testing/qiv_lan_rig.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/netdialog/net_config_presenter.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// The fixture plays the dialog's part around a presenter and a worker that share the rig's link.
// Reports posted to dialogWindow_ are taken from the guard by their id and handed to WMSendStatus,
// and ended_ counts the finished requests. A test queues the answer to the question, clicks, then
// waits for the count before it looks at the view, the link or the device.
class NetConfigDialogNetnsTest : public testing::QIVLanTest {
  protected:
    void SetUp() override {
        QIVLanTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so without this
        // check the worker would be built on a rig that did not come up.
        if (IsSkipped() || HasFatalFailure()) return;
        worker_ = std::make_unique<link::TCommunicateThread>(*guard, link);
        RegisterQIVTasks(*worker_, state, TQIVTaskBlocks{});
        TNetDialogEnvironment env(link, *worker_, prompter, clock);
        env.netClassFolder = sys_.path();
        presenter_ = std::make_unique<TNetConfigPresenter>(std::move(env));
        presenter_->m_tagCommunication().Assign(link);
        dialogWindow_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) -> win::LResult {
            if (auto report = guard->TakeReport(id)) {
                // The call stands left of the || so that each report reaches the presenter, even
                // after closeAsked_ has become true.
                closeAsked_ = presenter_->WMSendStatus(*report) || closeAsked_;
                // Counted after WMSendStatus, so when a wait ends the presenter has already
                // handled the end report.
                if (report->Record && report->Record->Kind == link::kReportQIVFinished) ++ended_;
            }
            return 0;
        });
    }
    void TearDown() override {
        // The worker goes first because it may still be reading the presenter's copy; the base
        // comes last because it holds the guard and link used by both.
        worker_.reset();
        presenter_.reset();
        QIVLanTest::TearDown();
    }

    // The count runs from SetUp, not from the last click: a second request in the same test waits
    // for 2.
    bool WaitForEnd(int count) {
        return kav::testing::PumpUntil([&] { return ended_ >= count; });
    }

    kav::testing::TempDir sys_;
    std::unique_ptr<link::TCommunicateThread> worker_;
    std::unique_ptr<TNetConfigPresenter> presenter_;
    win::MessageWindow dialogWindow_;
    int ended_ = 0;
    bool closeAsked_ = false;
};

TEST_F(NetConfigDialogNetnsTest, SendWritesTheDeviceAndRetrievalReadsItBack) {
    link.tagNetwork.Network_Mode = cfg::Net_connect_STA;  // the library's own mode stays
    presenter_->FormShow();
    EXPECT_EQ(presenter_->m_tagCommunication().tagNetwork.Network_Mode, cfg::Net_connect_AP);
    presenter_->CommitAddressRow(TNetAddressRow::IPAddress, {"10", "77", "0", "60"}, true, false);
    presenter_->RzSpinEditEx_Net_PortExit(6200);
    // The click asks its question at once, so the answer has to be queued before it.
    prompter.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_->rzbtbtn_IPConfig_SetupClick(dialogWindow_.handle()));
    ASSERT_TRUE(WaitForEnd(1));
    EXPECT_EQ(presenter_->View().message,
              "Set IP configuration information of video processor successfully!");
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_TRUE(presenter_->View().ipGroupEnabled);
    EXPECT_EQ(DeviceNetwork().ip, (std::array<std::uint8_t, 4>{10, 77, 0, 60}));
    EXPECT_EQ(DeviceNetwork().port, 6200);
    EXPECT_EQ(link.tagNetwork.Network_IP, "10.77.0.60");
    EXPECT_EQ(link.tagNetwork.Network_Port, 6200u);
    EXPECT_EQ(link.tagNetwork.Network_Mode, cfg::Net_connect_STA);

    // The device's settings change behind the dialog's back; a read-back shows them.
    system->WithDevices([](auto& devices) {
        devices[0].network.ip = {10, 77, 0, 2};
        devices[0].network.gateway = {10, 77, 0, 254};
    });
    // Still true from the write above; cleared so that the check below proves the read-back sets
    // it.
    presenter_->m_Changed = false;
    ASSERT_TRUE(presenter_->rzbtbtn_Net_searchClick(dialogWindow_.handle()));
    ASSERT_TRUE(WaitForEnd(2));
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_EQ(presenter_->View().ip, (std::vector<std::string>{"10", "77", "0", "2"}));
    EXPECT_EQ(presenter_->View().gateway, (std::vector<std::string>{"10", "77", "0", "254"}));
    EXPECT_EQ(link.tagNetwork.Network_Gateway, "10.77.0.254");
}

TEST_F(NetConfigDialogNetnsTest, RefusedModelChangesNothing) {
    SetModel(testing::kNoIPConfigModel, 0);
    presenter_->FormShow();
    presenter_->CommitAddressRow(TNetAddressRow::IPAddress, {"10", "77", "0", "61"}, true, false);
    prompter.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_->rzbtbtn_IPConfig_SetupClick(dialogWindow_.handle()));
    ASSERT_TRUE(WaitForEnd(1));
    EXPECT_EQ(presenter_->View().message, "This model of video processor does not support current settings!");
    EXPECT_FALSE(presenter_->m_Changed);
    EXPECT_NE(link.tagNetwork.Network_IP, "10.77.0.61");
    // The end report gives the controls back after a refusal too.
    EXPECT_TRUE(presenter_->View().ipGroupEnabled);
}

}  // namespace
}  // namespace kav::vp
