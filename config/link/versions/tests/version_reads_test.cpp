// Version reads against the simulated controllers: the records reported, the display-mode switch and
// the mixed-version warning, the port check before a broadcast, and the worker's answers.
#include "config/link/versions/version_reads.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "config/link/guard/link_messages.h"
#include "config/link/operations/operation_table.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

// Written into simulated cards that the port check should count as series 2.
constexpr uint16_t kSeries2Type = 2579;

// Runs version reads against a simulated controller and collects the reports they send to a
// window. Each test adjusts its configuration first and then calls Start, so the rig is created
// there and not in SetUp.
class VersionReadTest : public ::testing::Test {
  protected:
    // The firmware readers look controller types up in the library's catalog.
    void SetUp() override { cfg::LibraryCatalogs().controllers = cfg::LoadControllerList(); }
    void TearDown() override { cfg::LibraryCatalogs().controllers = cfg::TCatalog{}; }
    void Start(const sim::SimConfig& config) {
        rig_ = std::make_unique<testing::LinkOpRig>(config, &prompter_);
        ASSERT_TRUE(rig_->opened);
        // The message carries only an id; the report itself is fetched from the guard, and an id
        // without a report is skipped.
        window_.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            if (auto report = rig_->sim.guard.TakeReport(id)) reports_.push_back(*report);
            return 0;
        });
    }
    // Version records reported, in order.
    std::vector<cfg::tag_ReadVersion> Versions() {
        // Delivers the status messages still queued for the window, so that reports_ is complete
        // before it is read.
        QCoreApplication::processEvents();
        std::vector<cfg::tag_ReadVersion> out;
        // The kind is checked before the cast, because std::any_cast throws when the record holds
        // another type.
        for (const auto& r : reports_)
            if (r.Record && r.Record->Kind == kReportVersion)
                out.push_back(std::any_cast<cfg::tag_ReadVersion>(r.Record->Data));
        return out;
    }
    TCommandCall Call() {
        auto call = rig_->Call();
        // Directs the reports to this fixture's window; Versions() relies on it.
        call.wnd = window_.handle();
        return call;
    }

    // Declared ahead of rig_, which keeps its address, so it outlives the rig.
    win::ScriptedPrompter prompter_;
    std::unique_ptr<testing::LinkOpRig> rig_;
    win::MessageWindow window_;
    std::vector<TStatusReport> reports_;
    cfg::TTx tx_;
};

TEST_F(VersionReadTest, CardsOfTheOtherModeSwitchTheConfigurationOnce) {
    sim::SimConfig config;
    // Two cards on the first port and three on the third give the five records expected below;
    // numbering restarts on each port, so the last address is 3 and not 5.
    config.sendDevices[0].ports[0] = {2, 0};
    config.sendDevices[0].ports[2] = {3, 0};
    Start(config);
    auto call = Call();
    bool switched = false;
    // The switch needs a difference: the configuration starts in high refresh (1) while the
    // simulated cards report normal mode (0).
    ASSERT_EQ(tx_.Rxc_HighRefresh, 1);
    ASSERT_TRUE(ReadRxcVersions(call, rig_->catalog, "Read", false, true, true, tx_, switched));
    EXPECT_TRUE(switched) << "the simulated cards run the normal mode";
    EXPECT_EQ(tx_.Rxc_HighRefresh, 0);
    const auto versions = Versions();
    ASSERT_EQ(versions.size(), 5u);
    EXPECT_EQ(versions[0].Address, 1) << "numbered on their port";
    EXPECT_EQ(versions[4].Address, 3);
    ASSERT_EQ(prompter_.asked().size(), 1u) << "the switch box, no mixed warning";
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0) << "route bit cleared";
}

TEST_F(VersionReadTest, MixedModesAreWarnedOfAtTheEnd) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {1, 0};
    config.sendDevices[0].ports[1] = {1, 0};
    Start(config);
    // Only the second port's card gets the high-refresh bit, so the first card agrees with the
    // configured mode 0 and the difference shows up later.
    rig_->controller().ReceivingCard(0, 1, 0)->version[5] |= 0x02;  // high refresh
    tx_.Rxc_HighRefresh = 0;
    auto call = Call();
    // Starts as true to prove that the read itself sets it back to false.
    bool switched = true;
    ASSERT_TRUE(ReadRxcVersions(call, rig_->catalog, "Read", false, true, false, tx_, switched));
    EXPECT_FALSE(switched) << "the first card runs the configured mode";
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_NE(prompter_.asked()[0].text.find("update the receiver card firmware to the same version"),
              std::string::npos);
}

TEST_F(VersionReadTest, FailedCardStopsWithoutASwitch) {
    sim::SimConfig config;
    config.sendDevices[0].ports[1] = {4, 0};
    Start(config);
    // Card index 2 on port index 1 stops answering command 0x82. The message counts from one,
    // hence "Port 2, receiver card 3".
    rig_->controller().ReceivingCard(0, 1, 2)->muted.insert(0x82);
    auto call = Call();
    bool switched = false;
    EXPECT_FALSE(ReadRxcVersions(call, rig_->catalog, "Read", false, true, true, tx_, switched));
    EXPECT_FALSE(switched);
    // The cards read before the failure run normal mode, yet an incomplete read must not change
    // the configuration.
    EXPECT_EQ(tx_.Rxc_HighRefresh, 1);
    EXPECT_EQ(rig_->status.szMessagestr, "Read( Send card 1, Port 2, receiver card 3 ) failed!");
    // The route bit has to be cleared on the failure path as well as after a complete read.
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0);
}

TEST_F(VersionReadTest, PortCheckStopsAtAnOldCardUnlessAskedToGoOn) {
    Start(sim::testing::SerialSimRig::OneDeviceWithCards(4, 0));
    // Card index 1 keeps its own version and is the odd one out, so a check that stops there has
    // read two cards.
    for (std::size_t c = 0; c < 4; ++c)
        if (c != 1) rig_->controller().ReceivingCard(0, 0, c)->version = sim::MakeSimVersion(1, kSeries2Type);
    cfg::tag_PortCardInfo port;
    port.RxcCount = 4;
    rig_->packet.SetController_Class(1);
    auto call = Call();
    TPortTypeCheck check;
    ASSERT_TRUE(CheckPortRxcTypes(call, rig_->catalog, port, false, true, check));
    EXPECT_FALSE(check.allSeries2);
    EXPECT_FALSE(check.sameType);
    EXPECT_EQ(check.versions.size(), 2u) << "stopped at the series-1 card";
    ASSERT_TRUE(CheckPortRxcTypes(call, rig_->catalog, port, true, true, check));
    // Four and not six: the second check starts its list afresh instead of adding to the two
    // versions of the first.
    EXPECT_EQ(check.versions.size(), 4u);
}

TEST_F(VersionReadTest, SendDevicesAreReportedWithTheirInput) {
    Start(testing::Cascade(2, 1));
    auto call = Call();
    ASSERT_TRUE(ReadTxcVersions(call, rig_->catalog, "Version"));
    const auto versions = Versions();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].Controller_Type, sim::kSimSendCardType);
    EXPECT_EQ(versions[1].DVI_W_Input, 1920u);
    // In this mode the read succeeds without sending anything, which the cleared request count
    // shows.
    rig_->sim.link.Tx_Mode = cfg::Nic_Mode;
    rig_->controller().ClearRequests();
    EXPECT_TRUE(ReadTxcVersions(call, rig_->catalog, "Version"));
    EXPECT_EQ(rig_->controller().RequestCount(), 0u);
}

TEST_F(VersionReadTest, WorkerAnswersASwitchWithTheModeResult) {
    // The worker's lookup gets a catalog and mutex of its own, apart from the library catalog that
    // SetUp loads.
    auto catalogs = cfg::LoadControllerList();
    std::mutex mutex;
    const TControllerLookup catalog(catalogs.list, mutex);
    sim::testing::SerialSimRig sim(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0), &prompter_);
    // Declared after the lookup, its mutex and the rig, so it is destroyed before them.
    TCommunicateThread worker(sim.guard, sim.link);
    RegisterLinkOperations(worker, catalog);
    sim.link.SendType = cfg::SendType_Rxc_Version;
    // The request carries a pointer to tx_, and the mode switch is written through it, so tx_ must
    // outlive the worker; as a fixture member it does.
    worker.SendCommand(sim.link, "Read", 0, TVersionReadRequest{&tx_});
    // A deadline turns a stuck worker into a failed test instead of an endless wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (worker.FinishedCount() < 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The results below are read only once the worker has counted the request as finished.
    ASSERT_EQ(worker.FinishedCount(), 1u);
    EXPECT_EQ(sim.link.SendResult, cfg::SeRxcVersionHighRefreshUnCompatbile);
    EXPECT_EQ(tx_.Rxc_HighRefresh, 0);
}

}  // namespace
}  // namespace kav::link
