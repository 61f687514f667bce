// The port area pages' presenters headless (tabs, limits, the offsets and what is written back), the
// write through the worker to the simulator, and the frames once on the offscreen platform.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "config/windows/txcports/txc_ports_form.h"
#include "config/windows/txcselect/tests/page_rig.h"

namespace kav::cfgwin {
namespace {

using testing::Devices;
using testing::PageRig;

// The values come from the simulator's constants, so a card built here can have the type of a
// device the simulator plays.
constexpr uint16_t kFourPorts = sim::kSimSendCardType;    // QY-TKN
constexpr uint16_t kTwoPorts = sim::kSimSendCardMcuType;  // QY-TRP Rev A
constexpr uint16_t kVideoProcessor = sim::kSimVideoProcessorType;

// The presenter takes references into the rig, so rig_ is declared first: it is then built before
// presenter_ and destroyed after it.
class PortsTest : public ::testing::Test {
  protected:
    PortsTest() : rig_(Devices({kFourPorts}, 2)), presenter_(rig_.state, rig_.host, *rig_.prompter) {}
    cfg::TTx& tx() { return *rig_.state.tx; }
    // Replaces the cards of the configuration. The presenter keeps raw pointers to the cards it
    // last showed, so InitFrameInfo has to run again before anything is saved.
    void SetCards(std::vector<uint16_t> types) {
        tx().TxcClear();
        for (uint16_t type : types) {
            auto card = std::make_unique<cfg::TTxc>();
            card->Control_Type = type;
            tx().AddTxc(std::move(card));
        }
    }
    PageRig rig_;
    TTxcsParamsPresenter presenter_;
};

// Five cards are one more than kMaxPortTabs, so the last card has no tab and must come through a
// setup unchanged.
TEST_F(PortsTest, OneTabPerCardUpToFourWithTheCatalogNames) {
    SetCards({kFourPorts, kTwoPorts, kFourPorts, kFourPorts, kFourPorts});
    tx().GetTxc(4).Port1_X = 77;
    presenter_.InitFrameInfo(tx());
    EXPECT_EQ(presenter_.ButtonCaption(), "Load to send card");
    for (int i = 0; i < kMaxPortTabs; ++i)
        EXPECT_TRUE(presenter_.Tab(i).visible) << i;
    EXPECT_EQ(presenter_.Tab(0).caption, "Send card 1( QY-TKN )");
    EXPECT_EQ(presenter_.Tab(1).caption, "Send card 2( QY-TRP Rev A )");
    // Edits the view directly, as Collect would after typing. The expected 5 is the field plus a
    // card offset of 0.
    presenter_.Card(0).View().ports[0].x = 5;
    // The count is taken before the click, so a write that finishes quickly is still seen as an
    // increase.
    const auto before = rig_.state.worker->FinishedCount();
    // The area check may refuse this setup. The checks below hold either way, because the fields
    // are saved before any reason to return false is looked at.
    if (presenter_.btn_SetupClick()) {
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig_.state.worker->FinishedCount() > before; },
                                            std::chrono::seconds(30)));
    }
    EXPECT_EQ(tx().GetTxc(0).Port1_X, 5);
    EXPECT_EQ(tx().GetTxc(4).Port1_X, 77);  // the fifth card keeps its areas

    SetCards({kVideoProcessor, kFourPorts});
    // Tx_Mode alone picks the wording of the button and tabs; the card type only decides whether
    // the catalog name or the fallback is shown.
    tx().Tx_Mode = cfg::QIV_Mode;
    presenter_.InitFrameInfo(tx());
    EXPECT_EQ(presenter_.ButtonCaption(), "Load to video processor");
    EXPECT_EQ(presenter_.Tab(0).caption, "Video processor 1( QIV-M3 )");
    EXPECT_EQ(presenter_.Tab(1).caption,
              "Video processor 2( QIV-M3 )");  // not a video processor: the fallback
    EXPECT_FALSE(presenter_.Tab(2).visible);
    EXPECT_FALSE(presenter_.Tab(3).visible);
}

TEST_F(PortsTest, CatalogLimitsAndTheUnknownType) {
    const TCardLimits four = CardLimitsOf(kFourPorts);
    EXPECT_EQ(four.portCount, 4);
    EXPECT_EQ(four.maxWidth, 3840);
    EXPECT_EQ(four.maxHeight, 3840);
    EXPECT_EQ(CardLimitsOf(kTwoPorts).portCount, 2);
    // A type missing from the catalog gets two ports, while a catalog entry that merely lacks
    // "Port_Count" gets four.
    const TCardLimits unknown = CardLimitsOf(0x7777);
    EXPECT_EQ(unknown.portCount, 2);
    EXPECT_EQ(unknown.maxWidth, 2048);
    EXPECT_EQ(unknown.maxHeight, 1024);
}

// With an offset of 1920, the stored origins 1920 and 2000 appear as 0 and 80. Entering 128 for
// the first stores 128 + 1920 = 2048.
TEST_F(PortsTest, FieldsAreRelativeToTheCardsOffsetAndOnlyShownPortsAreSaved) {
    SetCards({kTwoPorts});
    cfg::TTxc& card = tx().GetTxc(0);
    card.Resolution_X = 1920;
    card.Port1_X = 1920;
    card.Port2_X = 2000;
    // Marker values in two ports that a two-port card does not show; they must survive the save.
    card.Port3_X = 11;
    card.Port4_W = 12;
    TTxcParamsPresenter frame;
    frame.InitFrameInfo(card);
    EXPECT_EQ(frame.View().PortsShown(), 2);
    EXPECT_EQ(frame.View().shiftX, 1920);
    EXPECT_EQ(frame.View().ports[0].x, 0);
    EXPECT_EQ(frame.View().ports[1].x, 80);
    frame.View().ports[0].x = 128;
    frame.View().ports[2].x = 999;  // not shown: never written
    frame.SaveInfo();
    EXPECT_EQ(card.Port1_X, 2048);
    EXPECT_EQ(card.Port2_X, 2000);
    EXPECT_EQ(card.Port3_X, 11);
    EXPECT_EQ(card.Port4_W, 12);
    // Moving the offset moves the ports with it: the field still says 128, so the stored origin
    // becomes 128 + 0 = 128.
    frame.View().shiftX = 0;
    frame.SaveInfo();
    EXPECT_EQ(card.Resolution_X, 0);
    EXPECT_EQ(card.Port1_X, 128);
}

// Going from three cards to two leaves the third card presenter with the pointer from the first
// round. Its tab being hidden is what keeps setup from saving through it.
TEST_F(PortsTest, LoadWritesTheRemainingCardsThroughTheWorker) {
    SetCards({kFourPorts, kFourPorts, kFourPorts});
    presenter_.InitFrameInfo(tx());
    SetCards({kFourPorts, kFourPorts});
    presenter_.InitFrameInfo(tx());
    EXPECT_FALSE(presenter_.Tab(2).visible);
    for (int i = 0; i < 2; ++i) {
        TCardAreasView& view = presenter_.Card(i).View();
        // All four ports get a small area, so the load check accepts the configuration and the
        // click must return true.
        for (TPortArea& port : view.ports)
            port = {0, 0, 256, 64};
        view.ports[0].width = 512;
    }
    const auto before = rig_.state.worker->FinishedCount();
    // A finished job alone does not prove that anything was sent, so the simulator's request count
    // is compared as well.
    const auto requests = rig_.controller.RequestCount();
    ASSERT_TRUE(presenter_.btn_SetupClick());
    EXPECT_EQ(rig_.state.link->SendType, cfg::SendType_Txc_SetArea);
    EXPECT_EQ(tx().GetTxc(0).Port1_W, 512);
    EXPECT_EQ(tx().GetTxc(1).Port1_W, 512);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig_.state.worker->FinishedCount() > before; },
                                        std::chrono::seconds(30)));
    EXPECT_GT(rig_.controller.RequestCount(), requests);
}

TEST_F(PortsTest, FramesShowTheTabsAndTakeTheFieldsBack) {
    SetCards({kTwoPorts, kFourPorts});
    tx().GetTxc(0).Resolution_X = 100;
    tx().GetTxc(0).Port1_X = 164;
    // The frame builds a presenter of its own, separate from the fixture's presenter_, on the same
    // configuration.
    Tfrm_Txcs_Parameters frame({rig_.state, rig_.host}, *rig_.prompter, nullptr);
    frame.InitFrameInfo(tx());
    frame.show();
    EXPECT_EQ(frame.btn_Setup->text(), "Load to send card");
    EXPECT_TRUE(frame.tabs->isTabVisible(1));
    EXPECT_FALSE(frame.tabs->isTabVisible(2));
    EXPECT_EQ(frame.tabs->tabText(0), "Send card 1( QY-TRP Rev A )");
    Tfrm_Txc_Parameters* card = frame.CardFrame(0);
    ASSERT_NE(card, nullptr);
    // The stored origin 164 less the offset 100.
    EXPECT_EQ(card->ports[0].x->value(), 64);
    EXPECT_FALSE(card->ports[2].group->isVisibleTo(card));
    EXPECT_TRUE(card->ports[1].group->isVisibleTo(card));
    // Render has replaced the constructor's limit of 2048 with the card type's catalog width.
    EXPECT_EQ(card->rzspnedt_LcdX->maximum(), 3840);
    // Collect takes the 10 into the view, and SaveInfo then stores 10 + 100 = 110. Without Collect
    // the save would write the old 64 back as 164.
    card->ports[0].x->setValue(10);
    card->Collect();
    presenter_.InitFrameInfo(tx());  // unrelated presenter: the frame's own one is what saves
    frame.presenter().Card(0).SaveInfo();
    EXPECT_EQ(tx().GetTxc(0).Port1_X, 110);
}

}  // namespace
}  // namespace kav::cfgwin
