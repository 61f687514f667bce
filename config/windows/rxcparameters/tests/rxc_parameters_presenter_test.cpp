// The receiving-card parameters dialog's presenter: adding cards one after another, modifying one,
// the send-card and port buttons, the checks and the channel-mapping copy-back.
#include "config/windows/rxcparameters/rxc_parameters_presenter.h"

#include <gtest/gtest.h>

#include "config/model/scan/tests/scan_fixture.h"

namespace kav::cfgwin {
namespace {

// Keeps what the presenter reports: the number of each added card, the row of each modified one
// and how often a repaint was asked for.
class RecordingHost : public TComplexListHost {
  public:
    void Complex_AddRxcGrid(const cfg::TRxc& rxc) override { added.push_back(rxc.SetOrd); }
    void Complex_ModiRxcGrid(int index, const cfg::TRxc&) override { modified.push_back(index); }
    void ConnectionChanged() override { ++changes; }
    std::vector<std::uint32_t> added;
    std::vector<int> modified;
    int changes = 0;
};

// Provides one complex-connection screen at index 0, which is the default screenIndex of the
// input. The presenters are locals of the tests, so the members they refer to outlive them.
class RxcParametersTest : public ::testing::Test {
  protected:
    RxcParametersTest() {
        tx_.AddScreen(std::make_unique<cfg::TScreen>());
        screen().Connect = cfg::Complex_Connect;
        // A value the first test can find again in a new card, to show that NewCard takes the
        // screen's defaults.
        screen().def_OutputCount = 8;
    }
    cfg::TScreen& screen() { return tx_.GetScreen(0); }
    TRxcParametersInput AddInput() {
        TRxcParametersInput input;
        input.scan = cfg::test::MakeScan(32);
        // Follows the screen's own cards: 1 on an empty screen, 2 when one card is there.
        input.rxcNo = static_cast<std::uint32_t>(screen().ScreenRxcCount() + 1);
        return input;
    }

    cfg::TTx tx_;
    win::ScriptedPrompter prompter_;
    RecordingHost host_;
};

// Goes through two OKs in a row. The screen starts empty, so the boxes come up with the fixed 128
// x 96 and not with the size of a last card.
TEST_F(RxcParametersTest, AddingLoopsWithTheNextNumber) {
    TRxcParametersPresenter presenter(tx_, prompter_, host_);
    presenter.SetInput(AddInput());
    presenter.SetTxcAndPortButtonStatus(0, 0);
    presenter.Show();
    EXPECT_EQ(presenter.Boxes().no, 1u);
    EXPECT_EQ(presenter.Boxes().width, 128u);
    EXPECT_EQ(presenter.Boxes().height, 96u);
    EXPECT_EQ(presenter.Card()->OutputCount, 8) << "the screen's defaults";
    // The index is zero-based, so this is the button labelled 3, and the card stores 2.
    presenter.PressPort(2);
    EXPECT_FALSE(presenter.Ok()) << "adding keeps the dialog open";
    ASSERT_EQ(screen().RxcCount(), 1);
    EXPECT_EQ(screen().GetRxc(0).TxcPortOrd, 2u);
    EXPECT_TRUE(screen().GetRxc(0).Seted);
    EXPECT_EQ(presenter.Boxes().no, 2u);
    EXPECT_EQ(presenter.Boxes().width, 128u) << "the geometry stays";
    // Puts the second card right beside the first, which is 128 wide.
    presenter.Boxes().x = 128;
    presenter.Ok();
    EXPECT_EQ(host_.added, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(host_.changes, 2);
    // Each OK has prepared another card, so a third one is pending here and has to vanish without
    // reaching the list.
    presenter.Close();
    EXPECT_EQ(screen().RxcCount(), 2) << "the pending card is not added";
}

// The list starts with one card and no copies. OK has to write the new width first and expand the
// copy screen afterwards, which gives two cards, both 64 wide.
TEST_F(RxcParametersTest, ModifyingWritesTheCardInItsRowAndCopyScreensFollow) {
    auto card = std::make_unique<cfg::TRxc>();
    card->SetOrd = 1;
    card->Seted = true;
    screen().AddRxc(std::move(card));
    screen().CopyScreenEnable = true;
    screen().CopyScreenCount = 1;
    TRxcParametersPresenter presenter(tx_, prompter_, host_);
    TRxcParametersInput input = AddInput();
    input.mode = TEditMode::Modi_Mode;
    input.rxcOrd = 0;
    presenter.SetInput(input);
    presenter.Show();
    presenter.Boxes().width = 64;
    EXPECT_TRUE(presenter.Ok());
    EXPECT_EQ(host_.modified, (std::vector<int>{0}));
    ASSERT_EQ(screen().RxcCount(), 2);
    EXPECT_EQ(screen().GetRxc(0).Width, 64u);
    EXPECT_EQ(screen().GetRxc(1).CopyScreenOrd, 1);
    EXPECT_EQ(screen().GetRxc(1).Width, 64u);
}

TEST_F(RxcParametersTest, GigabitCardsUseTheFirstPort) {
    tx_.Tx_Mode = cfg::Nic_Mode;
    TRxcParametersPresenter presenter(tx_, prompter_, host_);
    presenter.SetInput(AddInput());
    // Both values are within range and are stored, so the zeros below can only come from the
    // Nic_Mode branch in Ok().
    presenter.SetTxcAndPortButtonStatus(1, 3);
    presenter.Show();
    EXPECT_FALSE(presenter.GroupsShown());
    presenter.Ok();
    EXPECT_EQ(screen().GetRxc(0).TxcOrd, 0u);
    EXPECT_EQ(screen().GetRxc(0).TxcPortOrd, 0u);
}

// The lookup answers 2 for any card type. SetInput is not needed, because the button status
// depends on tx_ and the lookup alone.
TEST_F(RxcParametersTest, PortButtonsFollowTheCatalog) {
    TRxcParametersPresenter presenter(tx_, prompter_, host_,
                                      [](std::uint16_t) { return std::optional<int>(2); });
    presenter.SetTxcAndPortButtonStatus(0, 1);
    EXPECT_EQ(presenter.PortButtons(), 2);
    EXPECT_EQ(presenter.PortDown(), 1);
    presenter.SetTxcAndPortButtonStatus(5, 7);  // out of range: nothing changes
    EXPECT_EQ(presenter.TxcDown(), 0);
    EXPECT_EQ(presenter.PortDown(), 1);
}

// Runs the two size checks first and then copies a mapping back to a listed card, the screen's
// defaults and the pending card.
TEST_F(RxcParametersTest, ChecksAndTheMappingCopyBack) {
    auto other = std::make_unique<cfg::TRxc>();
    // Differs from the 3 set in the copy below, so the test can tell whether a listed card keeps
    // its own value.
    other->ChEx_Controller = 1;
    screen().AddRxc(std::move(other));
    // This route counts as a horizontal cascade: the height is checked for data groups, and the
    // computed load limits the width.
    screen().RouteSeq = cfg::RouteSeq_LeftToRight;
    TRxcParametersPresenter presenter(tx_, prompter_, host_);
    presenter.SetInput(AddInput());
    presenter.Show();
    presenter.Boxes().height = 100;
    EXPECT_FALSE(presenter.CheckDataGroupExpansion());
    EXPECT_EQ(prompter_.asked().back().text,
              "Receive card height not divisible by number of scanning lines, Please reset!");
    // With the same scan, 100 was refused and 33 passes; no new message is expected for it.
    presenter.Boxes().height = 33;
    EXPECT_TRUE(presenter.CheckDataGroupExpansion());

    // 512 * 257 is 131584 points, just over the limit of 128 * 1024 = 131072; a height of 256
    // would meet it exactly.
    presenter.Boxes().width = 512;
    presenter.Boxes().height = 257;
    EXPECT_FALSE(presenter.LeaveSizeBox(false));
    EXPECT_EQ(prompter_.asked().back().text,
              "Receiver card with more than the maximum load 128 * 1024 points!");

    cfg::TRxc copy;
    copy.Assign(*presenter.Card());
    copy.DoorNum = 2;
    copy.OutputCount = 16;
    copy.ChEx_Controller = 3;
    // With applyAll set, the card in the list and the defaults change too. The pending card is not
    // in the list and gets the layout through its own copy step.
    presenter.ApplyChannelMapping(copy, true);
    EXPECT_EQ(screen().GetRxc(0).OutputCount, 16);
    EXPECT_EQ(screen().GetRxc(0).ChEx_Controller, 1) << "the cards keep their type";
    EXPECT_EQ(screen().def_ChEx_Controller, 3) << "the defaults take it";
    EXPECT_EQ(presenter.Card()->DoorNum, 2u);
    // Two doors giving 768 means 384 for each door.
    EXPECT_EQ(presenter.Input().maxWidth, 768u) << "two doors carry twice the door width";
}

}  // namespace
}  // namespace kav::cfgwin
