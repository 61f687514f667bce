// The connection editor's grid model: quick-routing patterns, manual numbering, empty places, cable
// cuts, the undo history and the connector and diagram geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/windows/rxcconnection/connection_drawing.h"
#include "config/windows/rxcconnection/quick_routing.h"
#include "config/windows/rxcconnection/undo_history.h"

namespace kav::cfgwin {
namespace {

// Nothing beyond the size is set, so the tests start from cards that are all unnumbered;
// CustomAssignsNothing reads four zeros back from such a grid.
cfg::TRxcGrid MakeGrid(int rows, int cols) {
    cfg::TRxcGrid grid;
    grid.Resize(rows, cols);
    return grid;
}

// The numbers of the grid's cards row by row (0 for an unnumbered card).
std::vector<std::vector<int>> Numbers(const cfg::TRxcGrid& grid) {
    // The rows are made up front, so the loops only append columns. A 0 can stand for an
    // unnumbered card or an empty place, so tests that need the difference check Empty as well.
    std::vector<std::vector<int>> out(static_cast<std::size_t>(grid.RowCount()));
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            out[static_cast<std::size_t>(r)].push_back(
                grid.At(r, c).Seted ? static_cast<int>(grid.At(r, c).SetOrd) : 0);
    return out;
}

// Writes the numbering fields directly instead of going through NumberCard, so a test can build
// gaps, any order and several ports. Nothing checks for duplicate numbers, and the sizes and
// OutputCount of the card stay as they were.
void Number(cfg::TRxcGrid& grid, cfg::TGridPlace place, cfg::TTxcPort port, std::uint32_t number) {
    cfg::TRxc& card = grid.At(place);
    card.Seted = true;
    card.SetOrd = number;
    card.TxcOrd = port.txc;
    card.TxcPortOrd = port.port;
}

TEST(QuickRoutingTest, PatternsOverAWholeThreeByFourGrid) {
    struct Case {
        cfg::Rxc_Sort pattern;
        std::vector<std::vector<int>> numbers;
    };
    // The Z patterns run along the rows and the N patterns along the columns, turning at each end,
    // so L_T_Z puts 5 under 4. The two ZF patterns start each row from the same side, so L_R_ZF
    // puts 5 under 1.
    const std::vector<Case> cases = {
        {cfg::L_T_Z, {{1, 2, 3, 4}, {8, 7, 6, 5}, {9, 10, 11, 12}}},
        {cfg::R_T_Z, {{4, 3, 2, 1}, {5, 6, 7, 8}, {12, 11, 10, 9}}},
        {cfg::R_B_Z, {{12, 11, 10, 9}, {5, 6, 7, 8}, {4, 3, 2, 1}}},
        {cfg::L_B_Z, {{9, 10, 11, 12}, {8, 7, 6, 5}, {1, 2, 3, 4}}},
        {cfg::L_T_N, {{1, 6, 7, 12}, {2, 5, 8, 11}, {3, 4, 9, 10}}},
        {cfg::L_B_N, {{3, 4, 9, 10}, {2, 5, 8, 11}, {1, 6, 7, 12}}},
        {cfg::R_T_N, {{12, 7, 6, 1}, {11, 8, 5, 2}, {10, 9, 4, 3}}},
        {cfg::R_B_N, {{10, 9, 4, 3}, {11, 8, 5, 2}, {12, 7, 6, 1}}},
        {cfg::R_L_ZF, {{12, 11, 10, 9}, {8, 7, 6, 5}, {4, 3, 2, 1}}},
        {cfg::L_R_ZF, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
    };
    for (const Case& c : cases) {
        cfg::TRxcGrid grid = MakeGrid(3, 4);
        // The selection is top row, left column, bottom row, right column, all inclusive and
        // counted from 0, so this one covers all twelve cards.
        ApplyQuickRouting(grid, c.pattern, {0, 0, 2, 3}, {1, 2});
        EXPECT_EQ(Numbers(grid), c.numbers) << "pattern " << int(c.pattern);
        EXPECT_EQ(grid.At(2, 3).TxcOrd, 1u);
        EXPECT_EQ(grid.At(2, 3).TxcPortOrd, 2u);
    }
}

TEST(QuickRoutingTest, RowsOutsideTheSelectionDoNotTurnTheDirection) {
    // Only the lower two rows are selected: the walk from the top passes row 0 without turning.
    cfg::TRxcGrid grid = MakeGrid(3, 3);
    ApplyQuickRouting(grid, cfg::L_T_Z, {1, 0, 2, 2}, {0, 0});
    // Row 1 is the first selected row and runs left to right, row 2 turns back. Had row 0 counted
    // as a turn, row 1 would have come out as 3, 2, 1.
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{0, 0, 0}, {1, 2, 3}, {6, 5, 4}}));
}

TEST(QuickRoutingTest, BottomRowRoutingRenumbersTheOtherCards) {
    cfg::TRxcGrid grid = MakeGrid(3, 3);
    // Port (0,0) holds cards in the top row; port (0,1) cards numbered 2, 5 and 9 in the middle row.
    Number(grid, {0, 0}, {0, 0}, 1);
    Number(grid, {0, 1}, {0, 0}, 2);
    Number(grid, {1, 0}, {0, 1}, 9);
    Number(grid, {1, 1}, {0, 1}, 2);
    Number(grid, {1, 2}, {0, 1}, 5);
    grid.At(2, 1).Empty = true;  // an empty place inside the selection is skipped
    ApplyQuickRouting(grid, cfg::R_B_Z, {2, 0, 2, 2}, {0, 0});
    // Port (0,0) is routed anew: its old cards in the top row lose their numbers, and the bottom
    // row gets 1 and 2 from the right, passing over the empty place. Port (0,1) keeps its order
    // but closes its gaps, so 2, 5 and 9 become 1, 2 and 3.
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{0, 0, 0}, {3, 1, 2}, {2, 0, 1}}));
    // Renumbering changes the number alone; the card stays on its own port.
    EXPECT_EQ(grid.At(1, 0).TxcPortOrd, 1u);
    EXPECT_EQ(grid.At(2, 0).TxcPortOrd, 0u);
}

TEST(QuickRoutingTest, CustomAssignsNothing) {
    cfg::TRxcGrid grid = MakeGrid(2, 2);
    // Custom names no walk, so even a selection of the whole grid numbers nothing. The page
    // returns to this value once a drag has used a pattern.
    ApplyQuickRouting(grid, cfg::Custom, {0, 0, 1, 1}, {0, 0});
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
}

// The steps share one grid, so each expectation builds on the numbers that the step before left
// behind.
TEST(RxcGridTest, ManualNumberingEmptyPlacesAndCuts) {
    cfg::TRxcGrid grid = MakeGrid(2, 4);
    cfg::TScreen screen;
    screen.def_OutputCount = 8;
    Number(grid, {0, 0}, {0, 0}, 1);
    Number(grid, {0, 1}, {0, 0}, 2);
    Number(grid, {0, 2}, {0, 0}, 5);
    Number(grid, {1, 0}, {1, 0}, 7);  // another port does not count
    // The new number follows the largest on the same port, not the count of its cards: 1, 2 and 5
    // give 6.
    EXPECT_TRUE(grid.NumberCard({0, 3}, {0, 0}, screen, 64, 32));
    EXPECT_EQ(grid.At(0, 3).SetOrd, 6u);
    EXPECT_EQ(grid.At(0, 3).Width, 64u);
    EXPECT_EQ(grid.At(0, 3).OutputCount, 8u) << "takes the screen's defaults";
    EXPECT_FALSE(grid.NumberCard({0, 3}, {0, 0}, screen, 64, 32)) << "a numbered card keeps its number";

    grid.MarkEmpty({0, 1});  // card 2: the later cards 5 and 6 move up
    // Only the later numbers move, each by one: 5 and 6 become 4 and 5. The older gap is not
    // closed, unlike the renumbering after quick routing.
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{1, 0, 4, 5}, {7, 0, 0, 0}}));
    EXPECT_TRUE(grid.At(0, 1).Empty);

    EXPECT_TRUE(grid.CutCable({0, 2}));  // cuts 4 and 5, keeps 1 and the other port
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{1, 0, 0, 0}, {7, 0, 0, 0}}));
    // Place (1,1) has no number, so there is no cable to cut and the call reports false.
    EXPECT_FALSE(grid.CutCable({1, 1}));
}

TEST(RxcGridTest, ScreenListRoundTripWithCopyScreens) {
    cfg::TTx tx;
    cfg::TScreen screen;
    screen.RowCount = 1;
    screen.ColCount = 3;
    cfg::TRxcGrid grid;
    // The screen has no cards in its list yet, so the grid takes its size from RowCount and
    // ColCount.
    grid.LoadFromScreen(screen);
    ASSERT_EQ(grid.ColCount(), 3);
    Number(grid, {0, 0}, {0, 0}, 1);
    Number(grid, {0, 1}, {0, 0}, 2);
    grid.At(0, 2).Empty = true;
    screen.CopyScreenEnable = true;
    screen.CopyScreenCount = 2;
    grid.WriteToScreen(screen, tx);
    // Three places for the screen itself and three for each of the two copies make 9.
    // ScreenRxcCount leaves the copies out.
    ASSERT_EQ(screen.RxcCount(), 9);
    EXPECT_EQ(screen.ScreenRxcCount(), 3);
    // The copies follow the screen's own cards: entries 0 to 2 are its own, 3 to 5 copy 1, 6 to 8
    // copy 2. Entry 7 is therefore the second card of copy 2. Its number is 2 + 2 * 2 = 6, because
    // the empty third place takes no number.
    EXPECT_EQ(screen.GetRxc(7).CopyScreenOrd, 2);
    EXPECT_EQ(screen.GetRxc(7).SetOrd, 2u + 2u * 2u) << "copy 2 continues after two own cards each";
    cfg::TRxcGrid again;
    again.LoadFromScreen(screen);
    // Loading takes the screen's own cards only; the six copy cards do not widen the grid.
    EXPECT_EQ(Numbers(again), Numbers(grid));
    cfg::DropCopyScreenCards(screen);
    EXPECT_EQ(screen.RxcCount(), 3);
}

TEST(UndoHistoryTest, UndoRedoAndTheDroppedFuture) {
    cfg::TRxcGrid grid = MakeGrid(1, 2);
    TUndoHistory history;
    EXPECT_FALSE(history.CanUndo());
    // Save records the state after a change, so the untouched grid has to be saved first or the
    // first change would have nothing to go back to.
    history.Save(CaptureState(grid));
    Number(grid, {0, 0}, {0, 0}, 1);
    history.Save(CaptureState(grid));
    grid.Resize(2, 2);
    Number(grid, {1, 1}, {0, 0}, 2);
    history.Save(CaptureState(grid));
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    // The state brings back the size and the numbers, while 50 and 40 are the card size passed in
    // for restored places. Undo returns null when nothing earlier is left, so it may be
    // dereferenced only while CanUndo holds.
    RestoreState(grid, *history.Undo(), 50, 40);
    EXPECT_EQ(grid.RowCount(), 1) << "the former grid size comes back";
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{1, 0}}));
    EXPECT_EQ(grid.At(0, 1).Width, 50u);
    EXPECT_TRUE(history.CanRedo());
    RestoreState(grid, *history.Redo(), 50, 40);
    EXPECT_EQ(Numbers(grid), (std::vector<std::vector<int>>{{1, 0}, {0, 2}}));
    EXPECT_EQ(history.Redo(), nullptr);

    history.Undo();
    history.Undo();
    EXPECT_EQ(history.Undo(), nullptr);
    // Two undos lead back to the first of three states, and the third returns null without moving.
    // Saving there keeps that first state and adds the new one, hence a count of 2.
    history.Save(CaptureState(grid));  // drops the two later states
    EXPECT_EQ(history.Count(), 2);
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryTest, KeepsTheLastSixtyFourStates) {
    cfg::TRxcGrid grid = MakeGrid(1, 1);
    TUndoHistory history;
    for (std::uint32_t change = 1; change <= 70; ++change) {
        Number(grid, {0, 0}, {0, 0}, change);
        history.Save(CaptureState(grid));
    }
    EXPECT_EQ(history.Count(), 64);
    const TUndoState* oldest = nullptr;
    int steps = 0;
    while (const TUndoState* state = history.Undo()) {
        oldest = state;
        ++steps;
    }
    // Between 64 states lie 63 steps, since the newest state is the present one.
    EXPECT_EQ(steps, 63);
    ASSERT_NE(oldest, nullptr);
    // The number in each state tells which change it came from: of 70 saves the last 64 stay, so
    // the oldest left is 70 - 64 + 1 = 7.
    EXPECT_EQ(oldest->places[0].SetOrd, 7u);
}

TEST(ConnectionDrawingTest, ChainsAndColours) {
    cfg::TRxcGrid grid = MakeGrid(2, 2);
    Number(grid, {0, 1}, {1, 0}, 2);  // sending card 2, port 1
    Number(grid, {1, 1}, {1, 0}, 1);
    Number(grid, {0, 0}, {0, 1}, 1);  // sending card 1, port 2
    const auto chains = ConnectorChains(grid);
    ASSERT_EQ(chains.size(), 2u);
    // Chains come ordered by sending card and then port, and the cards inside a chain by number,
    // not by place. Card 1 sits in the lower row, so it leads with nRow 2; rows count from 1 here.
    EXPECT_EQ(chains[1].port, (cfg::TTxcPort{1, 0}));
    ASSERT_EQ(chains[1].cards.size(), 2u);
    EXPECT_EQ(chains[1].cards[0].nRow, 2);
    EXPECT_EQ(chains[1].cards[1].nRow, 1);
    EXPECT_EQ(ConnectorColour(chains[0].port), 0x22B14Cu);
    // Ports (0,1) and (1,0) share a colour, so a colour alone does not identify a port.
    EXPECT_EQ(ConnectorColour(chains[1].port), 0x22B14Cu);
    EXPECT_EQ(ConnectorColour({3, 3}), 0x781076u);
}

TEST(ConnectionDrawingTest, SegmentsLeaveTheBoxesAndEndInArrows) {
    // Three cards in a row of 100 x 60 cells below and right of the 30-pixel header.
    TConnectorChain chain{{0, 0}, {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}}};
    const auto cell = [](int row, int col) {
        return TRectF{30.0 + (col - 1) * 100, 30.0 + (row - 1) * 60, 100, 60};
    };
    const TConnectorPicture picture = DrawConnectorChain(chain, cell);
    ASSERT_EQ(picture.segments.size(), 2u);
    // The first cell spans 30 to 130, so its centre is 80 and its box ends at 80 + 8 = 88. The
    // middle card has no box, so the line runs to its centre at 180. The last centre is 280, and
    // the line stops at 280 - 8 = 272.
    EXPECT_EQ(picture.segments[0].from, (TPointF{88, 60})) << "leaves the 16-wide box at the first card";
    EXPECT_EQ(picture.segments[0].to, (TPointF{180, 60}));
    EXPECT_EQ(picture.segments[1].to, (TPointF{272, 60})) << "ends at the last card's box";
    ASSERT_TRUE(picture.segments[0].arrow);
    // The arrow's wings lie 10 behind the segment's end and 5 to either side of the line. Which
    // wing is above is left open, so the test checks the distance and the sum 55 + 65 = 120.
    EXPECT_NEAR(picture.segments[0].arrowA.x, 170, 1e-9);
    EXPECT_NEAR(std::abs(picture.segments[0].arrowA.y - 60), 5, 1e-9);
    EXPECT_NEAR(picture.segments[0].arrowA.y + picture.segments[0].arrowB.y, 120, 1e-9);
    ASSERT_EQ(picture.marks.size(), 2u);
    EXPECT_EQ(picture.marks[0].text, 'S');
    EXPECT_EQ(picture.marks[0].at, (TPointF{74, 48}));
    EXPECT_EQ(picture.marks[1].text, 'E');
}

TEST(ConnectionDrawingTest, TheHeaderBandCutsSegmentsAndHidesMarks) {
    // The grid scrolled: the first card's centre lies under the header band.
    TConnectorChain chain{{0, 0}, {{1, 1, 1}, {2, 1, 2}}};
    const auto cell = [](int, int col) { return TRectF{-80.0 + (col - 1) * 100, 40, 100, 60}; };
    const TConnectorPicture picture = DrawConnectorChain(chain, cell);
    ASSERT_EQ(picture.segments.size(), 1u);
    // The first centre is at -80 + 50 = -30, so the line would begin at -22; it is cut where the
    // 30-pixel header ends. The start mark would lie under the header and is left out.
    EXPECT_EQ(picture.segments[0].from.x, 30);
    ASSERT_EQ(picture.marks.size(), 1u);
    EXPECT_EQ(picture.marks[0].text, 'E');
}

TEST(ConnectionDrawingTest, CellLooks) {
    cfg::TRxc card;
    card.Width = 64;
    card.Height = 32;
    TCellLook look = CellLook(card, cfg::Sync_Mode);
    EXPECT_EQ(look.lines, (std::vector<std::string>{"Rxc: ", "Net port: ", "W: 64", "H: 32"}));
    EXPECT_EQ(look.background, 0xFFFFFFu);
    card.Seted = true;
    card.SetOrd = 3;
    card.TxcOrd = 1;
    card.TxcPortOrd = 3;
    card.DoorNum = 3;
    card.Data_Offset_None = false;
    look = CellLook(card, cfg::Sync_Mode);
    EXPECT_EQ(look.lines,
              (std::vector<std::string>{"Rxc: 3", "Net port: 2 - 4", "W: 64", "H: 32", "Three split"}));
    EXPECT_EQ(look.background, 0x80FFFFu);
    EXPECT_EQ(look.text, 0x01A70Eu);
    EXPECT_TRUE(look.offsetMark);
    EXPECT_FALSE(look.swapMark);
    EXPECT_EQ(CellLook(card, cfg::Nic_Mode).lines.size(), 4u);
    // Empty outranks everything else: the card is still numbered and sized but shows no lines.
    card.Empty = true;
    EXPECT_TRUE(CellLook(card, cfg::Sync_Mode).lines.empty());
}

TEST(ConnectionDrawingTest, DiagramExtentLabelsAndPlacing) {
    cfg::TTx tx;
    cfg::TScreen screen;
    screen.X = 10;
    screen.Y = 20;
    screen.RowCount = 2;
    screen.ColCount = 2;
    cfg::TRxcGrid grid;
    grid.LoadFromScreen(screen);
    grid.SetAllSizes(64, 32);
    grid.At(0, 1).Width = 80;
    Number(grid, {0, 0}, {0, 0}, 1);
    Number(grid, {0, 1}, {0, 0}, 2);
    Number(grid, {1, 1}, {0, 0}, 3);
    grid.WriteToScreen(screen, tx);
    PlaceStandardCards(screen, tx);
    // Positions add up the sizes of the cards before: 10 + 64 = 74 across and 20 + 32 = 52 down.
    EXPECT_EQ(screen.GetRxc(1).X, 74u);
    EXPECT_EQ(screen.GetRxc(3).Y, 52u);
    const TDiagram diagram = BuildDiagram(screen, cfg::Sync_Mode, 3);
    // The extent is measured from the screen's corner, not from 0: 64 + 80 = 144 wide and 32 + 32
    // = 64 high.
    EXPECT_EQ(diagram.width, 144);
    EXPECT_EQ(diagram.height, 64);
    ASSERT_EQ(diagram.cards.size(), 3u);
    // The 3 passed above is an index into the screen's card list. The unnumbered place (1,0) is
    // not drawn, so list entry 3 is the diagram's third card.
    EXPECT_TRUE(diagram.cards[2].selected);
    EXPECT_EQ(diagram.cards[0].labels,
              (std::vector<std::string>{"Rxc:1", "Send card:1", "Net port:1", "W:64", "H:32"}));
    const TDiagram gigabit = BuildDiagram(screen, cfg::Nic_Mode, -1);
    EXPECT_EQ(gigabit.width, 1024);
    EXPECT_EQ(gigabit.cards[0].labels, (std::vector<std::string>{"Rxc:1", "W:64", "H:32"}));
    // Without cards the width is 0 even in Nic_Mode, where the 144-wide screen above gave 1024.
    screen.ClearRxc();
    EXPECT_EQ(BuildDiagram(screen, cfg::Nic_Mode, -1).width, 0);
}

}  // namespace
}  // namespace kav::cfgwin
