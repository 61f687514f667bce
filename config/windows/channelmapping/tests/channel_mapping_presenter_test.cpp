// The data-group expansion dialog's presenter: strips, interface places, quick sort, splits, the
// channel map both ways, the complex table and the OK checks.
#include "config/windows/channelmapping/channel_mapping_presenter.h"

#include <gtest/gtest.h>

#include "config/model/scan/tests/scan_fixture.h"

namespace kav::cfgwin {
namespace {

// Drives the dialog presenter without widgets, with scripted prompt answers and an in-memory
// screen and card. A test sets up the card, calls Open to build a working copy, queues answers
// before the calls that ask, then checks either that copy or, after Ok, the card itself. The card
// and the prompter's record of questions outlive a second Open in the same test, so what one pass
// writes is what the next one reads.
class ChannelMappingTest : public ::testing::Test {
  protected:
    void Open(std::uint32_t route) {
        screen_.RouteSeq = route;
        presenter_.SetInput(&screen_, cfg::test::MakeScan(16), &card_);
        presenter_.Show();
    }
    // Index i stands for interface J(i+1) and the value is its 1-based place in the grid, so {3,
    // 2, 1} puts J1 in the third strip.
    std::vector<std::uint32_t> Positions(int count) const {
        const auto& p = presenter_.Positions();
        return {p.begin(), p.begin() + count};
    }

    win::ScriptedPrompter prompter_;
    cfg::TScreen screen_;
    cfg::TRxc card_;  // 128 x 96, 12 interfaces, 2 groups, default map
    // Declared last because it keeps a reference to prompter_, which must be constructed before it
    // and destroyed after it.
    TChannelMappingPresenter presenter_{prompter_};
};

TEST_F(ChannelMappingTest, StripsOfAHorizontalCard) {
    Open(cfg::RouteSeq_LeftToRight);
    EXPECT_TRUE(presenter_.StandardMode());
    EXPECT_EQ(presenter_.Cols(), 1);
    EXPECT_EQ(presenter_.Rows(), 3);
    // The card's height of 96 is shared by three strips, hence 32 for each.
    EXPECT_EQ(presenter_.CellText({0, 0}), "Interface:J1\rW:128\rH:32");
    EXPECT_EQ(presenter_.CellInterface({0, 2}), 3);
    EXPECT_EQ(presenter_.OutputGroupInfo(), "J1--J12");
    EXPECT_EQ(presenter_.CableOrderName(), "From left to right");
}

TEST_F(ChannelMappingTest, QuickSortByCascade) {
    struct Case {
        std::uint32_t route;
        std::vector<std::uint32_t> positions;
        bool reverse;
    };
    // From left to right the first three interfaces, one per strip, are mirrored and the group
    // order is reversed. The other two routes keep the natural order.
    for (const Case& c : {Case{cfg::RouteSeq_LeftToRight, {3, 2, 1, 4, 5}, true},
                          Case{cfg::RouteSeq_TopToBottom, {1, 2, 3, 4, 5}, false},
                          Case{cfg::RouteSeq_RightToLeft, {1, 2, 3, 4, 5}, false}}) {
        Open(c.route);
        presenter_.QuickSort();
        EXPECT_EQ(Positions(5), c.positions) << c.route;
        EXPECT_EQ(presenter_.Work().GroupReverseOrd, c.reverse) << c.route;
    }
    EXPECT_EQ(presenter_.DataArrayOrder(), (std::vector<int>{1, 2, 3, 4}));
    presenter_.SetReverseChannel(true);
    // Only the first two slots swap, since the card uses two groups. Groups 3 and 4 stay where
    // they are.
    EXPECT_EQ(presenter_.DataArrayOrder(), (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(ChannelMappingTest, QuickSortMirrorsTheDoorsRightToLeft) {
    Open(cfg::RouteSeq_RightToLeft);
    prompter_.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_.SetSplitItem(1));
    EXPECT_EQ(presenter_.Work().DoorNum, 2u);
    presenter_.QuickSort();
    // Two doors take six interfaces each, and the door blocks trade places while the order inside
    // each stays: J1 moves to place 7 and J7 to place 1.
    EXPECT_EQ(Positions(12), (std::vector<std::uint32_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ChannelMappingTest, SplitsShareTheLengthAndTheInterfaces) {
    struct Case {
        std::uint32_t width;
        std::uint32_t doors;
        std::vector<std::uint16_t> widths;
        std::string info;
    };
    // 250 over three doors is 83 with 1 left over, which goes to the first door. 600 over two
    // would be 300 each, so both are cut to kMaxDoorWidth. The twelve interfaces split evenly, 4
    // or 6 per door.
    for (const Case& c :
         {Case{250, 3, {84, 83, 83}, "J1--J4,J5--J8,J9--J12"}, Case{600, 2, {256, 256}, "J1--J6,J7--J12"}}) {
        // The width must be set before Open, because Show copies the card and SplitRxcDoors works
        // on that copy.
        card_.Width = c.width;
        Open(cfg::RouteSeq_LeftToRight);
        presenter_.Work().DoorNum = c.doors;
        presenter_.SplitRxcDoors();
        std::vector<std::uint16_t> widths;
        for (int i = 0; i < presenter_.DoorBoxes(); ++i)
            widths.push_back(presenter_.DoorWidth(i));
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(presenter_.OutputGroupInfo(), c.info);
    }
}

TEST_F(ChannelMappingTest, StandardMapsWithAndWithoutReverseChannel) {
    Open(cfg::RouteSeq_LeftToRight);
    ASSERT_TRUE(presenter_.Ok());
    EXPECT_TRUE(prompter_.asked().empty()) << "the default map asks nothing";
    EXPECT_TRUE(card_.Rxc_ChMux().Normal);

    Open(cfg::RouteSeq_LeftToRight);
    presenter_.SetReverseChannel(true);
    prompter_.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_.Ok());
    ASSERT_EQ(prompter_.asked().size(), 1u);
    const auto& mux = card_.Rxc_ChMux();
    EXPECT_FALSE(mux.Normal);
    // Map values are 0-based. Each interface owns two neighbouring entries, which swap: 0 with 1,
    // up to 22 with 23. Entries from 24 on lie beyond 12 interfaces x 2 groups and keep their own
    // number.
    EXPECT_EQ(mux.ChMux(0), 1);
    EXPECT_EQ(mux.ChMux(1), 0);
    EXPECT_EQ(mux.ChMux(2), 3);
    EXPECT_EQ(mux.ChMux(23), 22);
    EXPECT_EQ(mux.ChMux(24), 24);
    EXPECT_EQ(mux.ChMux(31), 31);
    EXPECT_TRUE(card_.GroupReverseOrd);

    // Reopened, the map passes the standard-mode test and gives the reverse flag back.
    Open(cfg::RouteSeq_LeftToRight);
    EXPECT_TRUE(presenter_.StandardMode());
    EXPECT_TRUE(presenter_.Work().GroupReverseOrd);
    EXPECT_EQ(Positions(3), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(ChannelMappingTest, AMixedMapOpensInComplexMode) {
    std::swap(card_.Rxc_ChMux().ChMux(2), card_.Rxc_ChMux().ChMux(3));  // group 2 descends
    card_.Rxc_ChMux().Normal = false;
    Open(cfg::RouteSeq_LeftToRight);
    EXPECT_FALSE(presenter_.StandardMode());
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(presenter_.TableRows(), 24);
    // The table is 1-based while the map is 0-based, so the swapped map value 3 at index 2 shows
    // as 4.
    EXPECT_EQ(presenter_.Table()[2], "4");

    // Back to standard mode: the question, and Cancel stays in complex mode.
    presenter_.ChooseStandardMode();
    EXPECT_FALSE(presenter_.StandardMode());
    prompter_.Queue(win::PromptResult::Ok);
    presenter_.ChooseStandardMode();
    EXPECT_TRUE(presenter_.StandardMode());
    EXPECT_EQ(Positions(3), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(ChannelMappingTest, DoorWidthsMustSuitTheCascade) {
    for (const auto& [route, accepted] :
         {std::pair{cfg::RouteSeq_LeftToRight, false}, std::pair{cfg::RouteSeq_RightToLeft, true}}) {
        Open(route);
        presenter_.ChooseComplexMode();
        // No answer is queued here, unlike the same split in standard mode, which needs an Ok.
        ASSERT_TRUE(presenter_.SetSplitItem(1));
        // The last door, at 100, is narrower than the first, at 128. That is refused from left to
        // right and accepted from right to left.
        presenter_.SetDoorWidths({128, 100, 0, 0, 0, 0, 0, 0});
        // The prompter's list keeps growing, so the new message is counted from here.
        const auto asked = prompter_.asked().size();
        EXPECT_EQ(presenter_.Ok(), accepted) << int(route);
        if (!accepted) {
            ASSERT_EQ(prompter_.asked().size(), asked + 1);
            EXPECT_EQ(prompter_.asked().back().text,
                      "In the current cascade mode, the last column output maximum width");
        }
    }
}

TEST_F(ChannelMappingTest, CountsOfTheEditableType) {
    Open(cfg::RouteSeq_LeftToRight);
    prompter_.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_.SetTypeRow(3));
    EXPECT_EQ(presenter_.Work().OutputCount, 16);
    EXPECT_EQ(presenter_.Work().DataGroupCount, 2);
    EXPECT_FALSE(presenter_.CountsEditable());
    prompter_.Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(presenter_.SetTypeRow(2)) << "Cancel keeps the type";
    EXPECT_EQ(presenter_.TypeRow(), 3);
    prompter_.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter_.SetTypeRow(2));
    EXPECT_TRUE(presenter_.CountsEditable());

    presenter_.SetGroupCount(3);
    presenter_.SetInterfaceCount(16);
    // Interfaces times groups may not exceed the 32 channels, and the count set last wins: 16
    // interfaces leave room for 2 groups, and 4 groups below cut the interfaces to 8.
    EXPECT_EQ(presenter_.Work().DataGroupCount, 2);
    EXPECT_EQ(presenter_.GroupMax(), 2);
    presenter_.SetGroupCount(4);
    EXPECT_EQ(presenter_.Work().OutputCount, 8);
    EXPECT_EQ(presenter_.PinMax(), 8);
    presenter_.SetGroupCount(1);
    presenter_.SetInterfaceCount(17);
    // One group would allow 32 interfaces, but kInterfaces caps the count at 16. Zero is raised to
    // 1.
    EXPECT_EQ(presenter_.Work().OutputCount, 16);
    presenter_.SetInterfaceCount(0);
    EXPECT_EQ(presenter_.Work().OutputCount, 1);
}

TEST_F(ChannelMappingTest, ComplexTableTypingAndTransforms) {
    Open(cfg::RouteSeq_LeftToRight);
    presenter_.ChooseComplexMode();
    ASSERT_EQ(presenter_.TableRows(), 24);
    // A number above the 24 channels in use becomes 24, and an emptied cell gets its former text
    // back.
    EXPECT_EQ(presenter_.AfterKey("40", "4"), "24");
    EXPECT_EQ(presenter_.AfterKey("", "7"), "7");
    EXPECT_TRUE(TChannelMappingPresenter::AcceptsKey('5'));
    EXPECT_FALSE(TChannelMappingPresenter::AcceptsKey('a'));
    presenter_.ToggleOddEven();
    EXPECT_EQ(presenter_.Table()[0], "2");
    EXPECT_EQ(presenter_.Table()[1], "1");
    presenter_.ToggleReverseOrder();
    // The transforms stack: the swapped pairs 2, 1, ... 24, 23 are read backwards, giving 23, 24,
    // ... 1, 2.
    EXPECT_EQ(presenter_.Table()[0], "23");
    EXPECT_EQ(presenter_.Table()[23], "2");
    presenter_.Table()[5] = "";
    EXPECT_FALSE(presenter_.CheckTable());
    EXPECT_EQ(prompter_.asked().back().text,
              "Output order is invalid values in the table, output order value must be valid for 1 to 24!");
    presenter_.AdvancedReset();
    EXPECT_TRUE(presenter_.CheckTable());
    EXPECT_FALSE(presenter_.OddEven());
    ASSERT_TRUE(presenter_.Ok());
    EXPECT_TRUE(card_.Rxc_ChMux().Normal);
    EXPECT_FALSE(card_.Rxc_ChMuxGUI);
}

TEST_F(ChannelMappingTest, PlacingAnInterfaceSwapsWithTheFormerHolder) {
    Open(cfg::RouteSeq_LeftToRight);
    presenter_.ClickCell({0, 0});
    EXPECT_TRUE(presenter_.InterfaceGroupEnabled());
    EXPECT_EQ(presenter_.MarkedInterface(), 1);
    presenter_.SetCellInterface(5);
    // J5 takes place 1 and J1 receives J5's old place 5, so no place is held twice.
    EXPECT_EQ(Positions(5), (std::vector<std::uint32_t>{5, 2, 3, 4, 1}));
    EXPECT_EQ(presenter_.CellInterface({0, 0}), 5);
    EXPECT_FALSE(presenter_.InterfaceGroupEnabled());
    presenter_.Positions() = {3, 3, 0, 40, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    presenter_.NormalizePositions();
    // J1 keeps 3 as its first holder. The duplicate 3, the 0 and the 40 are replaced in order by
    // the lowest free places: 1, 2 and 4.
    EXPECT_EQ(Positions(5), (std::vector<std::uint32_t>{3, 1, 2, 4, 5}));
}

TEST_F(ChannelMappingTest, CloseWithoutOkLeavesTheCard) {
    Open(cfg::RouteSeq_LeftToRight);
    presenter_.SetReverseChannel(true);
    // This rewrites the map of the working copy only; the card changes in Ok.
    presenter_.PositionsToChMux();
    EXPECT_TRUE(card_.Rxc_ChMux().Normal);
    EXPECT_FALSE(presenter_.ApplyAll());
}

}  // namespace
}  // namespace kav::cfgwin
