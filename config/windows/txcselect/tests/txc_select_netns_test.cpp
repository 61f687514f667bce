// The video-processor search of the send-device page over the LAN: the simulator answers by UDP in a
// network namespace of the test's own, the page lists what it reports and takes the processor into
// the configuration after the replace question.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/windows/txcselect/tests/page_rig.h"
#include "config/windows/txcselect/txc_select_presenter.h"
#include "sim/controller/sim_udp.h"
#include "testing/wait_until.h"

namespace kav::cfgwin {
namespace {

class VideoProcessorLanTest : public link::testing::NetnsTest {
  protected:
    // The flag must be set before the join, because the peer thread loops until it sees it. The
    // join comes before the base teardown so the endpoint is gone by then; joinable() covers a
    // test whose peer never started.
    void TearDown() override {
        done_ = true;
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
    }

    // Starts the simulator's UDP endpoint in the device namespace.
    void StartPeer(sim::SimController& controller) {
        // Carries the outcome from the peer thread to the test thread: true once the endpoint is
        // constructed, false when that threw. The assertions can then run on the test thread, and
        // a failed start ends the wait at once instead of at the limit.
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = NetnsTest::StartPeer([&] {
            try {
                sim::SimUdpEndpoint endpoint(controller, "0.0.0.0", link::kNetDevicePort);
                endpoint_ = &endpoint;
                listening.set_value(true);
                while (!done_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Cleared while the endpoint still exists, so a later load finds null and not a
                // pointer to a destroyed object.
                endpoint_ = nullptr;
            } catch (const std::exception&) {
                listening.set_value(false);
            }
        });
        ASSERT_EQ(started.wait_for(kav::testing::kWaitLimit), std::future_status::ready);
        ASSERT_TRUE(started.get());
    }

    std::thread peer_;
    std::atomic<bool> done_ = false;
    std::atomic<const sim::SimUdpEndpoint*> endpoint_ = nullptr;
};

TEST_F(VideoProcessorLanTest, SearchListsTheProcessorAndTakesItAfterTheQuestion) {
    // The LAN side is a video processor while the rig's serial side is a send card, so a processor
    // in the result must have come over the network.
    sim::SimController processor(testing::Devices({sim::kSimVideoProcessorType}));
    ASSERT_NO_FATAL_FAILURE(StartPeer(processor));
    testing::PageRig rig(testing::Devices({sim::kSimSendCardType}), {kPcInterface});
    // Replaces the rig's own probe, which watches the serial endpoint alone. The atomic is loaded
    // once, so the null test and the Busy() call use the same pointer.
    rig.clock.SetActivityProbe([&] {
        const sim::SimUdpEndpoint* endpoint = endpoint_;
        return rig.endpoint.Busy() || (endpoint != nullptr && endpoint->Busy());
    });
    cfg::TTx& tx = *rig.state.tx;
    link::TCommunication& link = *rig.state.link;
    tx.Rxc_HighRefresh = 0;
    rig.UseVideoProcessorsOnLan();
    link.tagNetwork.AdapterID = kPcInterface;

    TTxcSelectPresenter presenter(rig.state, rig.host, *rig.prompter);
    rig.host.onReport = [&](win::LParam id) { presenter.OnSendStatus(id); };
    presenter.InitFrameInfo();
    EXPECT_EQ(presenter.View().qivTab, TQivTab::Lan);
    EXPECT_EQ(presenter.View().lanCards.Text(), kPcInterface);

    rig.prompter->Queue(win::PromptResult::Ok);
    const int before = rig.host.finishedReports;
    ASSERT_TRUE(presenter.Button_Txc_QIV_SetupClick());
    ASSERT_TRUE(rig.WaitForRequestEnd(before));
    // The handler refers to presenter, which is declared after the rig and therefore destroyed
    // before it.
    rig.host.onReport = nullptr;
    rig.clock.SetActivityProbe([&] { return rig.endpoint.Busy(); });

    EXPECT_EQ(presenter.SearchedVideoProcessors(), 1);
    EXPECT_EQ(presenter.LastSearchMode(), cfg::QIV_Mode);
    bool listed = false;
    for (const std::string& line : presenter.View().results)
        listed = listed || line.rfind("Controller type: QIV-M3", 0) == 0;
    EXPECT_TRUE(listed);
    ASSERT_FALSE(rig.AskedTexts().empty());
    EXPECT_EQ(rig.AskedTexts().back().rfind("Query video processor list", 0), 0u);
    ASSERT_EQ(tx.TxcCount(), 1);
    EXPECT_EQ(tx.GetTxc(0).Control_Type, sim::kSimVideoProcessorType);
    EXPECT_EQ(tx.Tx_Mode, cfg::QIV_Mode);
    EXPECT_EQ(link.QIV_Comm_Mode, cfg::Net_connect);
}

}  // namespace
}  // namespace kav::cfgwin
