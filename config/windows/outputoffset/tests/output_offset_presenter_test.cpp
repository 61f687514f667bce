// The output offset dialog's presenter: rows by editing mode, typing rules, checks and saving.
#include "config/windows/outputoffset/output_offset_presenter.h"

#include <gtest/gtest.h>

#include "config/model/scan/tests/scan_fixture.h"

namespace kav::cfgwin {
namespace {

// Presenters hold references to these members, so a test can alter card_ or screen_ and then read
// the card for what was saved. A prompt's answer has to be queued before the call that asks.
class OutputOffsetTest : public ::testing::Test {
  protected:
    win::ScriptedPrompter prompter_;
    cfg::TScreen screen_;
    cfg::TRxc card_;  // 12 interfaces, 2 groups, line editing, no offsets
    cfg::ScanJson scan_ = cfg::test::MakeScan(16);
};

TEST_F(OutputOffsetTest, RowsOfBothModes) {
    struct Case {
        std::uint8_t outputs;
        bool group;
        int rows;
        std::string last;
    };
    // Every case has 2 groups and 16 rows per channel. 12 outputs give 24 channels and 24 * 16 =
    // 384 lines; 16 outputs would give 32 * 16 = 512 and are cut to 384; 4 outputs give 8 * 16 =
    // 128.
    for (const Case& c : {Case{12, true, 24, "Output 24"}, Case{12, false, 384, "Line 384"},
                          Case{16, false, 384, "Line 384"}, Case{4, false, 128, "Line 128"}}) {
        card_.OutputCount = c.outputs;
        card_.Data_Offset_Ch = c.group;
        TOutputOffsetPresenter presenter(screen_, scan_, card_, prompter_);
        presenter.Show();
        ASSERT_EQ(static_cast<int>(presenter.RowNames().size()), c.rows);
        EXPECT_EQ(presenter.RowNames().back(), c.last);
    }
    TOutputOffsetPresenter noScan(screen_, cfg::ScanJson(), card_, prompter_);
    card_.Data_Offset_Ch = false;
    noScan.Show();
    EXPECT_TRUE(noScan.RowNames().empty()) << "line editing without RowsPerChn has no rows";
}

TEST_F(OutputOffsetTest, LineEditingIsRefusedUnderAVerticalCascade) {
    screen_.RouteSeq = cfg::RouteSeq_TopToBottom;
    TOutputOffsetPresenter presenter(screen_, scan_, card_, prompter_);
    presenter.Show();
    // The cascade is tested only when line editing is chosen, not when the dialog opens.
    EXPECT_FALSE(presenter.GroupEditing()) << "a card that stores line editing opens in it";
    presenter.ChooseGroupEditing();
    EXPECT_TRUE(card_.Data_Offset_Ch) << "the mode changes the card at once";
    EXPECT_FALSE(presenter.ChooseLineEditing());
    EXPECT_EQ(
        prompter_.asked().back().text,
        "The row offset is not supported when the module cascaded in the direction From top to bottom.");
    // The refusal comes before the card is touched, so group editing stays in force.
    EXPECT_TRUE(presenter.GroupEditing());
}

TEST_F(OutputOffsetTest, TypingKeepsValuesBelowTheWidth) {
    card_.Width = 256;
    TOutputOffsetPresenter presenter(screen_, scan_, card_, prompter_);
    presenter.Show();
    // 300 is not below 256, so it becomes the largest allowed value, 255. The blank text in the
    // next check returns to the earlier "3".
    EXPECT_EQ(presenter.AfterKey("300", "30"), "255");
    EXPECT_EQ(presenter.AfterKey(" ", "3"), "3");
    EXPECT_EQ(presenter.AfterKey("12", "1"), "12");
    EXPECT_FALSE(TOutputOffsetPresenter::AcceptsKey('-'));
    // Written straight into the cells, past the typing rules, to reach the check made by Ok.
    presenter.Cells()[3] = "";
    EXPECT_FALSE(presenter.Ok()) << "an empty cell keeps the dialog open";
    // Only the invalid value message appears; the confirmation is not reached because saving
    // failed.
    EXPECT_EQ(prompter_.asked().size(), 1u);
}

TEST_F(OutputOffsetTest, OkSavesAndAsksOnlyForOffsets) {
    card_.Data_Offset_Ch = true;
    // Group editing has 12 * 2 = 24 rows here, so entry 30 is not loaded into a cell and cannot
    // make the table count as changed.
    card_.Data_Offset[30] = 9;  // left over from line editing
    TOutputOffsetPresenter presenter(screen_, scan_, card_, prompter_);
    presenter.Show();
    presenter.Cells()[30 % 24] = "0";
    ASSERT_TRUE(presenter.Ok());
    EXPECT_TRUE(prompter_.asked().empty());
    EXPECT_TRUE(card_.Data_Offset_None);
    EXPECT_EQ(card_.Data_Offset[30], 0) << "group editing zeroes the entries beyond its channels";

    // The presenter keeps its cells after Ok, so the next rounds continue without another Show.
    presenter.Cells()[2] = "17";
    prompter_.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(presenter.Ok());
    EXPECT_FALSE(card_.Data_Offset_None);
    EXPECT_EQ(card_.Data_Offset[2], 17);

    presenter.Cells()[2] = "5";
    // Cancel still ends in true, since Ok has stored a table, the zeroed one. The 17 saved in the
    // round before is gone as well.
    prompter_.Queue(win::PromptResult::Cancel);
    ASSERT_TRUE(presenter.Ok());
    EXPECT_TRUE(card_.Data_Offset_None) << "Cancel stores all zeros";
    EXPECT_EQ(card_.Data_Offset[2], 0);
}

}  // namespace
}  // namespace kav::cfgwin
