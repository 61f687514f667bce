// The connection page's presenter headless: grid editing through the page's operations, and the
// connection and single-card requests through the worker to the simulated controllers.
#include "config/windows/rxcconnection/rxc_connection_presenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "config/link/commands/command_codes.h"
#include "config/link/operations/operation_table.h"
#include "config/model/registers/tests/catalog_fixture.h"
#include "sim/controller/testing/serial_sim_rig.h"
#include "testing/wait_until.h"

namespace kav::cfgwin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The presenter works directly on the fixture's screen, so edits can be checked at once. Requests
// run on the worker's own thread against the simulated controller, so a test has to wait for the
// finished count before it reads the link's result or the recorded requests.
class RxcConnectionPresenterTest : public cfg::test::CatalogFixture {
  protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        sim_ = std::make_unique<sim::testing::SerialSimRig>(
            sim::testing::SerialSimRig::OneDeviceWithCards(4, 0), &prompter_);
        for (std::size_t c = 0; c < 4; ++c)
            sim_->controller.ReceivingCard(0, 0, c)->flash.Write(0x100000 + 27, Bytes{0, 0, 0x23, 0x01});
        worker_ = std::make_unique<link::TCommunicateThread>(sim_->guard, sim_->link);
        auto& catalogs = cfg::LibraryCatalogs();
        catalog_ = std::make_unique<link::TControllerLookup>(catalogs.controllers.list, catalogs.mutex);
        link::RegisterLinkOperations(*worker_, *catalog_);
        presenter_ = std::make_unique<TRxcConnectionPresenter>(Deps(*worker_));
    }
    // What a presenter of the fixture's screen works with, its requests going to `worker`.
    TRxcConnectionDeps Deps(link::TCommunicateThread& worker) {
        return TRxcConnectionDeps{tx,        sim_->link, sim_->guard,
                                  worker,    prompter_,  cfg::SharedData().ScanLibrary,
                                  &written_, {},         link::LibraryLoadLimits()};
    }
    // Taken down from user to used: the presenter queues on the worker, and the worker uses the
    // catalog lookup and the rig's link and guard.
    void TearDown() override {
        presenter_.reset();
        worker_.reset();
        catalog_.reset();
        sim_.reset();
        CatalogFixture::TearDown();
    }
    // A standard grid of `cols` cards 64 x 16 in one row, numbered left to right on port 0.
    void RouteOneRow(int cols) {
        presenter_->InitFrameInfo(0);
        presenter_->SetColCount(cols);
        presenter_->SetRowCount(1);
        // The sizes below apply to the selected place, so the selection has to come first.
        presenter_->Select(cfg::TGridPlace{0, 0});
        // The width goes to the selected column only and the height to the whole row. With three
        // columns the cards are 64, 128 and 128 wide, and all are 16 high.
        presenter_->SetCardWidth(64);
        presenter_->SetCardHeight(16);
        // A drag uses the pattern up, so it is chosen anew for each call. An assertion that fails
        // on the next line leaves only this helper, not the test that called it.
        presenter_->ChoosePattern(cfg::L_T_Z);
        ASSERT_TRUE(presenter_->QuickRoute({0, 0, 0, cols - 1}));
    }
    // The count is the total since the worker was made, not the number of requests still to come.
    bool WaitFinished(std::uint64_t count) {
        return kav::testing::WaitUntil([&] { return worker_->FinishedCount() >= count; },
                                       std::chrono::seconds(60));
    }
    // Returns a set, so a card written many times counts once. Destinations from 0x0FF0 up are not
    // taken as single cards.
    std::set<std::uint16_t> CardsWritten(std::uint8_t command) {
        std::set<std::uint16_t> out;
        for (const auto& r : sim_->controller.Requests())
            if (r.command == command && r.controllerClass == 1 && r.dst < 0x0FF0) out.insert(r.dst);
        return out;
    }

    win::ScriptedPrompter prompter_;
    link::TBlockWritten written_;
    std::unique_ptr<sim::testing::SerialSimRig> sim_;
    std::unique_ptr<link::TCommunicateThread> worker_;
    std::unique_ptr<link::TControllerLookup> catalog_;
    std::unique_ptr<TRxcConnectionPresenter> presenter_;
};

TEST_F(RxcConnectionPresenterTest, GridEditingKeepsTheScreenListInStep) {
    RouteOneRow(3);
    ASSERT_EQ(screen().RxcCount(), 3);
    EXPECT_EQ(screen().GetRxc(2).SetOrd, 3u);
    EXPECT_EQ(screen().GetRxc(2).Height, 16u) << "same height: the row took it";
    EXPECT_EQ(screen().GetRxc(2).Width, 128u) << "same width: only the selected column";
    EXPECT_EQ(screen().Sort, cfg::Custom) << "a drag uses the pattern up";

    presenter_->SetColCount(16);
    // The row limit depends on the columns: 128 rows at 16 columns, 256 at 4. The 300 rows asked
    // for below are cut to 128 without an error.
    EXPECT_EQ(presenter_->MaxRows(), 128);
    presenter_->SetRowCount(300);
    EXPECT_EQ(screen().RowCount, 128u);
    presenter_->SetColCount(4);
    EXPECT_EQ(presenter_->MaxRows(), 256);

    // Takes back the step from 16 to 4 columns. The rows come back as the 128 that were stored,
    // not the 300 asked for.
    presenter_->Undo();
    EXPECT_EQ(screen().ColCount, 16u) << "undo restores the former grid size";
    EXPECT_EQ(screen().RowCount, 128u);
    EXPECT_EQ(screen().RxcCount(), 16 * 128) << "and the card list follows the grid";
    presenter_->Redo();
    EXPECT_EQ(screen().ColCount, 4u);

    // A click numbers on the current port after the port's largest number.
    presenter_->SetRowCount(1);
    presenter_->SetCurPort(0);
    presenter_->ClickCell({0, 3});
    EXPECT_EQ(screen().GetRxc(3).SetOrd, 4u);
    presenter_->Select(cfg::TGridPlace{0, 1});
    // Emptying the place of card 2 moves the later cards up by one, so the card just numbered 4
    // becomes 3.
    presenter_->SetEmpty(true);
    EXPECT_TRUE(screen().GetRxc(1).Empty);
    EXPECT_EQ(screen().GetRxc(3).SetOrd, 3u);
}

TEST_F(RxcConnectionPresenterTest, CopyScreensAndTheSelectedCardOfACopy) {
    RouteOneRow(4);
    presenter_->SetCopyScreenEnabled(true);
    presenter_->SetCopyScreenCount(2);
    // Four cards of the screen and four for each of two copies make 12. The menu has one entry for
    // the screen itself and one for each copy.
    EXPECT_EQ(screen().RxcCount(), 12);
    EXPECT_EQ(presenter_->CopyScreenMenu().size(), 3u);
    // A worker without operations keeps the link's marks as the page set them.
    link::TCommunicateThread idle(sim_->guard, sim_->link);
    TRxcConnectionPresenter page(Deps(idle));
    page.InitFrameInfo(0);
    page.Select(cfg::TGridPlace{0, 1});
    ASSERT_TRUE(page.LoadSelectedCard(2, 0));
    EXPECT_TRUE(sim_->link.AloneRxcSend);
    // The selected card has number 2, and each copy continues after four cards, so its twin in
    // copy 2 is 2 + 2 * 4 = 10.
    EXPECT_EQ(sim_->link.CurRxcOrd, 2u + 2u * 4u);
    EXPECT_EQ(sim_->link.SendType, cfg::SendType_Rxc_AloneParas);

    // Copy screen 3 does not exist: nothing is queued.
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return !idle.WorkerHoldRequest() && !sim_->link.bBusy; }));
    EXPECT_FALSE(page.LoadSelectedCard(3, 0));
    EXPECT_EQ(prompter_.asked().back().text,
              "The selected receiver card was not found in the copy screen 3!");
}

TEST_F(RxcConnectionPresenterTest, LoadToReceiverCardWritesTheCardsThroughTheWorker) {
    RouteOneRow(2);
    ASSERT_TRUE(presenter_->LoadToReceiverCard(0));
    ASSERT_TRUE(WaitFinished(1));
    EXPECT_EQ(sim_->link.SendResult, cfg::seOK) << sim_->link.SendResult;
    // Cards numbered 1 and 2 are written at positions 0 and 1. The rig has four cards, so the
    // exact set also shows that the other two were left alone.
    EXPECT_EQ(CardsWritten(link::kCmdBlockSave), (std::set<std::uint16_t>{0, 1}));
}

TEST_F(RxcConnectionPresenterTest, SelectedCardRequestWritesOnlyThatCard) {
    RouteOneRow(3);
    presenter_->Select(cfg::TGridPlace{0, 2});
    ASSERT_TRUE(presenter_->LoadSelectedCard(0, 0));
    ASSERT_TRUE(WaitFinished(1));
    EXPECT_EQ(sim_->link.SendResult, cfg::seOK) << sim_->link.SendResult;
    // The third card is at position 2. This request uses memory writes, where the load of the
    // whole screen is checked by its block saves.
    EXPECT_EQ(CardsWritten(link::kCmdMemoryWrite), (std::set<std::uint16_t>{2}));
    // The mark is down again once the request has finished, so it does not carry over to the next
    // load.
    EXPECT_FALSE(sim_->link.AloneRxcSend);
}

TEST_F(RxcConnectionPresenterTest, RefusalsQueueNothing) {
    presenter_->InitFrameInfo(0);
    presenter_->SetColCount(2);
    presenter_->SetRowCount(1);
    presenter_->Select(cfg::TGridPlace{0, 0});
    // The place exists but has no number, so the single-card request stops before it reaches the
    // worker.
    EXPECT_FALSE(presenter_->LoadSelectedCard(0, 0));
    EXPECT_EQ(prompter_.asked().back().text, "The selected receiver card is empty or not set!");
    EXPECT_FALSE(presenter_->LoadToReceiverCard(0)) << "unnumbered cards";
    // The message counts screens from 1, so screen index 0 appears as "Screen 1".
    EXPECT_EQ(prompter_.asked().back().text, "Screen 1 is not configured with the receiver card!");

    RouteOneRow(2);
    // The test holds the link itself, in the place of another user, so the presenter meets a link
    // that is already taken.
    ASSERT_EQ(sim_->guard.AcquireLink(sim_->link, 0, cfg::ptNormal, true), link::AcquireResult::Free);
    presenter_->Select(cfg::TGridPlace{0, 1});
    EXPECT_FALSE(presenter_->LoadSelectedCard(0, 1));  // the busy box needs a window
    EXPECT_EQ(prompter_.asked().back().text, "Is communication, please try again later!");
    // The refusal has to come before the presenter touches the link's marks, or it would change a
    // request that another holder is running.
    EXPECT_FALSE(sim_->link.AloneRxcSend) << "the link's marks belong to its holder";
    sim_->guard.ReleaseLink(sim_->link);
    // Covers the whole test: none of the three refused calls left a request for the worker.
    EXPECT_EQ(worker_->FinishedCount(), 0u);
}

TEST_F(RxcConnectionPresenterTest, GigabitAreaLimits) {
    tx.Tx_Mode = cfg::Nic_Mode;
    tx.TxcArea_Custom = true;
    sim_->link.Tx_Mode = cfg::Nic_Mode;
    // A worker without operations: only whether a request is queued counts here.
    link::TCommunicateThread idle(sim_->guard, sim_->link);
    TRxcConnectionPresenter page(Deps(idle));
    page.InitFrameInfo(0);
    page.SetColCount(1);
    page.SetRowCount(1);
    // Numbers the only card, so that a refusal below can come from its size and not from a missing
    // number.
    page.ClickCell({0, 0});
    struct Case {
        std::uint32_t width, height;
        bool sent;
        win::PromptIcon icon;
    };
    // One column decides: 1280 x 768 is queued with a warning, 1281 x 768 is refused with an
    // error.
    for (const Case& c :
         {Case{1280, 768, true, win::PromptIcon::Warning}, Case{1281, 768, false, win::PromptIcon::Error}}) {
        page.Grid().At(0, 0).Width = c.width;
        page.Grid().At(0, 0).Height = c.height;
        // The size was changed in the grid directly, so the screen's card list has to be rebuilt
        // before the load looks at it.
        page.RebuildScreenList();
        const auto asked = prompter_.asked().size();
        EXPECT_EQ(page.LoadToReceiverCard(0), c.sent) << c.width;
        ASSERT_EQ(prompter_.asked().size(), asked + 1);
        EXPECT_EQ(prompter_.asked().back().icon, c.icon);
        // The first case really queues a request, so the link must be free again before the next
        // case starts.
        ASSERT_TRUE(kav::testing::WaitUntil([&] { return !idle.WorkerHoldRequest() && !sim_->link.bBusy; }));
    }
}

TEST_F(RxcConnectionPresenterTest, SwitchingToStandardAsksFirst) {
    RouteOneRow(2);
    presenter_->SwitchToComplex();
    EXPECT_FALSE(presenter_->Standard());
    // The first card is 64 wide, so the second one begins at 64.
    EXPECT_EQ(screen().GetRxc(1).X, 64u) << "the list starts from the grid's places";
    prompter_.Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(presenter_->SwitchToStandard());
    EXPECT_EQ(screen().RxcCount(), 2);
    // Deleting a row asks as well, and each question uses up one answer; that is why another Ok is
    // queued before the switch.
    prompter_.Queue(win::PromptResult::Ok);
    presenter_->SelectRow(1);
    EXPECT_TRUE(presenter_->DeleteSelectedRow());
    EXPECT_EQ(screen().RxcCount(), 1);
    prompter_.Queue(win::PromptResult::Ok);
    EXPECT_TRUE(presenter_->SwitchToStandard());
    // Going back to standard drops the remaining card and also clears the grid's size.
    EXPECT_EQ(screen().RxcCount(), 0);
    EXPECT_EQ(screen().ColCount, 0u);
}

TEST(RxcConnectionChecksTest, RowsPerChnAndLoad) {
    struct Case {
        std::uint32_t size;
        int rows;
        bool suits;
    };
    // 100 is three times 32 with 4 left over and fails, while 33 leaves only 1 and passes. With 0
    // rows no size suits.
    for (const Case& c : {Case{100, 32, false}, Case{33, 32, true}, Case{96, 16, true}, Case{96, 0, false}})
        EXPECT_EQ(cfg::SizeSuitsRowsPerChn(c.size, c.rows), c.suits) << c.size << "/" << c.rows;
    cfg::TRxc card;
    // 512 x 257 makes 131584 points. The check answers with code 4 and marks both sides red, even
    // though the preference names the height alone.
    const cfg::TLoadCheck area =
        cfg::CheckCardLoad(card, 1, 512, 257, cfg::ScanJson::object(), cfg::TLoadPreference::Height);
    EXPECT_EQ(area.code, 4);
    EXPECT_TRUE(area.widthRed && area.heightRed);
}

}  // namespace
}  // namespace kav::cfgwin
