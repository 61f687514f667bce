// The scan page's presenter on a library whose link is the controller simulator: what it shows of a
// screen, choosing a scan of the library, and the send of the scan setup through the worker.
#include <gtest/gtest.h>

#include "config/api/tests/library_rig.h"
#include "config/link/guard/link_messages.h"
#include "config/model/scan/scan_library.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/windows/scanpage/scan_page_presenter.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;

class ScanPageTest : public ::testing::Test {
  protected:
    ScanPageTest() {
        state_ = rig_.StartOnSerialLink();
        cfg::ScanJson first = cfg::test::MakeScan(16);
        first["MPARA"][0]["ScanName_Other"] = "Outdoor P10";
        cfg::ScanJson second = cfg::test::MakeScan(16);
        second["MPARA"][0]["ScanName_Other"] = "Indoor P5";
        *state_->scanLibrary = cfg::EmptyScanLibraryIndex();
        (*state_->scanLibrary)["ScanList"][0]["SixTeenList"] = cfg::ScanJson::array({first, second});
        state_->tx->ScreenClear();
        for (int i = 0; i < 2; ++i)
            state_->tx->AddScreen(std::make_unique<cfg::TScreen>());
        state_->tx->GetScreen(1).Scan = 16;
        state_->tx->GetScreen(1).ModuleType = 0;
        state_->tx->GetScreen(1).Conf_Num = 1;
        presenter = std::make_unique<TScanPagePresenter>(*state_);
    }

    LibraryRig rig_;
    LibraryState* state_ = nullptr;
    std::unique_ptr<TScanPagePresenter> presenter;
};

TEST_F(ScanPageTest, ShowsTheScreensSettingsAndTheScansOfItsClass) {
    const TScanPageView view = presenter->Fill(1);
    EXPECT_EQ(presenter->Screen(), 1);
    EXPECT_EQ(view.scans, (std::vector<std::string>{"Outdoor P10", "Indoor P5"}));
    EXPECT_EQ(view.selected, 1);
    ASSERT_GE(view.settings.size(), 2u);
    EXPECT_EQ(view.settings[1], (std::pair<std::string, std::string>{"Scan", "1/16"}));

    state_->tx->GetScreen(0).Scan = 8;
    EXPECT_TRUE(presenter->Fill(0).scans.empty()) << "no scan of that class in the library";
    EXPECT_TRUE(presenter->Fill(2).settings.empty()) << "no such screen";
    EXPECT_EQ(presenter->Screen(), -1);
}

TEST_F(ScanPageTest, ChoosingAScanSetsTheScreensPositionInItsClass) {
    presenter->Fill(1);
    EXPECT_TRUE(presenter->SelectScan(0));
    EXPECT_EQ(state_->tx->GetScreen(1).Conf_Num, 0u);
    EXPECT_FALSE(presenter->SelectScan(2));
    EXPECT_FALSE(presenter->SelectScan(-1));
    EXPECT_EQ(state_->tx->GetScreen(1).Conf_Num, 0u);
}

TEST_F(ScanPageTest, SendGoesThroughTheWorkerAndOnlyItsOwnReportsAreTaken) {
    win::MessageWindow window;
    std::vector<std::string> texts;
    bool finished = false;
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        const auto report = state_->guard->PeekReport(id);
        if (report && report->Result) finished = true;
        if (auto text = presenter->TakeStatus(id)) texts.push_back(*text);
        return win::LResult{0};
    });
    presenter->Fill(1);
    ASSERT_TRUE(presenter->Send(window.handle(), false));
    EXPECT_EQ(state_->link->SendType, cfg::SendType_Rxc_Scan);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished; }, std::chrono::seconds(30)));
    EXPECT_FALSE(texts.empty());
    EXPECT_FALSE(rig_.controller.Requests().empty()) << "the cards were reached";

    // A report of another window's request is left alone.
    state_->link->SendType = cfg::SendType_Rxc_DPARAS;
    cfg::tag_SendStatus other;
    other.szMessagestr = "other";
    win::LParam otherId = 0;
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        otherId = id;
        return win::LResult{0};
    });
    ASSERT_TRUE(state_->guard->PostStatus(window.handle(), other));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return otherId != 0; }));
    EXPECT_FALSE(presenter->TakeStatus(otherId));
    EXPECT_TRUE(state_->guard->TakeReport(otherId));
}

}  // namespace
}  // namespace kav::cfgwin
