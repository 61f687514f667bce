// The display-parameter pages' presenter on a library whose link is the controller simulator: which
// page a screen takes, what it shows, and the send of the display parameters through the worker.
#include <gtest/gtest.h>

#include "config/api/tests/library_rig.h"
#include "config/link/cardblocks/block_written.h"
#include "config/link/guard/link_messages.h"
#include "config/windows/displaypages/display_page_presenter.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;

class DisplayPagesTest : public ::testing::Test {
  protected:
    DisplayPagesTest() {
        state_ = rig_.StartOnSerialLink();
        state_->tx->ScreenClear();
        state_->tx->AddScreen(std::make_unique<cfg::TScreen>());
    }

    LibraryRig rig_;
    LibraryState* state_ = nullptr;
};

TEST_F(DisplayPagesTest, TheDisplayModeAndTheChipChooseThePage) {
    struct Case {
        std::uint8_t highRefresh;
        std::uint32_t chip;  // 6: a chip the catalog marks Silan
        TDisplayPageVariant variant;
    };
    for (const Case& c : {Case{0, 0, TDisplayPageVariant::Normal}, Case{0, 6, TDisplayPageVariant::Normal},
                          Case{1, 0, TDisplayPageVariant::HighRefresh},
                          Case{1, 6, TDisplayPageVariant::Silan}, Case{2, 0, TDisplayPageVariant::None}}) {
        state_->tx->Rxc_HighRefresh = c.highRefresh;
        state_->tx->GetScreen(0).Chip_ID = c.chip;
        EXPECT_EQ(DisplayPageVariant(*state_->tx, 0), c.variant) << int(c.highRefresh) << "/" << c.chip;
    }
}

TEST_F(DisplayPagesTest, EachPageShowsItsModesParameters) {
    TDisplayPagePresenter presenter(*state_);
    cfg::TRxc_DPARA& d = state_->tx->GetScreen(0).DPara();
    d.Gray_Scale = 14;
    d.Gray_Scale_HR = 12;
    const auto normal = presenter.Fill(TDisplayPageVariant::Normal, 0);
    const auto high = presenter.Fill(TDisplayPageVariant::HighRefresh, 0);
    const auto silan = presenter.Fill(TDisplayPageVariant::Silan, 0);
    ASSERT_FALSE(normal.empty());
    EXPECT_EQ(normal[1], (std::pair<std::string, std::string>{"Gray scale", "16384"}));
    EXPECT_EQ(high[0], (std::pair<std::string, std::string>{"Gray scale", "4096"}));
    EXPECT_EQ(silan.size(), high.size() + 2) << "the Silan page adds the afterglow settings";
    EXPECT_TRUE(presenter.Fill(TDisplayPageVariant::Normal, 3).empty());
    EXPECT_FALSE(presenter.Send(0, false)) << "no screen";
}

TEST_F(DisplayPagesTest, SendWritesTheCardsThroughTheWorker) {
    TDisplayPagePresenter presenter(*state_);
    win::MessageWindow window;
    std::vector<std::string> texts;
    bool finished = false;
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        const auto report = state_->guard->PeekReport(id);
        if (report && report->Result) finished = true;
        if (auto text = presenter.TakeStatus(id)) texts.push_back(*text);
        return win::LResult{0};
    });
    state_->tx->Rxc_HighRefresh = 0;
    presenter.Fill(TDisplayPageVariant::Normal, 0);
    ASSERT_TRUE(presenter.Send(window.handle(), false));
    EXPECT_EQ(state_->link->SendType, cfg::SendType_Rxc_DPARAS);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished; }, std::chrono::seconds(30)));
    EXPECT_FALSE(texts.empty());
    EXPECT_FALSE(rig_.controller.Requests().empty()) << "the cards were reached";
}

}  // namespace
}  // namespace kav::cfgwin
