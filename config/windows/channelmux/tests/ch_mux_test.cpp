// The "Output swap" dialog: its presenter on a card's table, and the dialog once on the offscreen
// platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "config/windows/channelmux/ch_mux_form.h"

namespace kav::cfgwin {
namespace {

using Strings = std::vector<std::string>;

// Writes numbers as the texts the grid rows hold, for comparison with Values().
Strings Sequence(std::vector<int> values) {
    Strings out;
    for (int v : values)
        out.push_back(std::to_string(v));
    return out;
}

// Cards of the test and the dialog's presenter shown on them, with scripted answers.
class ChMuxPresenterTest : public ::testing::Test {
  protected:
    cfg::TRxc& NewCard(uint8_t outputs, uint8_t groups) {
        auto rxc = std::make_unique<cfg::TRxc>();
        rxc->OutputCount = outputs;
        rxc->DataGroupCount = groups;
        // The vector holds pointers, so the returned reference stays valid when more cards are
        // added.
        cards_.push_back(std::move(rxc));
        return *cards_.back();
    }
    TChMuxPresenter& Show(cfg::TRxc& rxc) {
        presenters_.push_back(std::make_unique<TChMuxPresenter>(rxc, prompter));
        presenters_.back()->FormShow();
        return *presenters_.back();
    }

    win::ScriptedPrompter prompter;

  private:
    std::vector<std::unique_ptr<cfg::TRxc>> cards_;
    // Declared after the cards and the prompter, so the presenters, which refer to them, are
    // destroyed first.
    std::vector<std::unique_ptr<TChMuxPresenter>> presenters_;
};

TEST_F(ChMuxPresenterTest, RowCountFollowsTheCardUpTo24) {
    struct Case {
        uint8_t outputs, groups;
        int rows;
    };
    // The third card has 16 * 2 = 32 outputs, which the limit cuts to 24 rows. A new card counts
    // up from 1, so the last row's text equals the row count.
    for (const Case& c : {Case{12, 2, 24}, Case{8, 2, 16}, Case{16, 2, 24}, Case{5, 1, 5}}) {
        TChMuxPresenter& p = Show(NewCard(c.outputs, c.groups));
        EXPECT_EQ(p.Count(), c.rows);
        EXPECT_EQ(p.Values().front(), "1");
        EXPECT_EQ(p.Values().back(), std::to_string(c.rows));
    }
}

TEST_F(ChMuxPresenterTest, OddEvenThenReverse) {
    TChMuxPresenter& p = Show(NewCard(12, 2));
    p.chk_OddEvenClick(true);
    std::vector<int> swapped;
    for (int i = 1; i <= 24; i += 2) {
        swapped.push_back(i + 1);
        swapped.push_back(i);
    }
    EXPECT_EQ(p.Values(), Sequence(swapped));
    p.chk_ReverseOrderClick(true);
    std::vector<int> reversed;
    // Reversing 2, 1, 4, 3 up to 24, 23 gives 23, 24, 21, 22 down to 1, 2: the pairs change places
    // and each one is back in rising order.
    for (int i = 23; i >= 1; i -= 2) {
        reversed.push_back(i);
        reversed.push_back(i + 1);
    }
    EXPECT_EQ(p.Values(), Sequence(reversed));
    TChMuxPresenter& q = Show(NewCard(5, 1));
    q.chk_OddEvenClick(true);
    EXPECT_EQ(q.Values(), Sequence({2, 1, 4, 3, 5})) << "an odd last row stays";
}

TEST_F(ChMuxPresenterTest, OkWritesOnlyTheShownRowsAndAsksForAChangedTable) {
    cfg::TRxc& rxc = NewCard(8, 2);
    rxc.Rxc_ChMux().ChMux(20) = 7;  // past the shown rows: kept
    TChMuxPresenter& p = Show(rxc);
    p.chk_ReverseOrderClick(true);
    // The reversed table is not the default order, so btn_OKClick will ask; the answer has to be
    // queued first.
    prompter.Queue(win::PromptResult::Ok);
    p.SetApplyAll(true);
    EXPECT_TRUE(p.btn_OKClick());
    const auto& mux = rxc.Rxc_ChMux();
    // Row 1 now shows 16, stored as 15. Entries 16 and 20 lie past the 16 rows and keep what they
    // held.
    EXPECT_EQ(mux.ChMux(0), 15);
    EXPECT_EQ(mux.ChMux(15), 0);
    EXPECT_EQ(mux.ChMux(16), 16);
    EXPECT_EQ(mux.ChMux(20), 7);
    EXPECT_TRUE(mux.ReverseOrd);
    EXPECT_FALSE(mux.Normal);
    EXPECT_TRUE(p.m_bApplyAll);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].icon, win::PromptIcon::Question);
}

TEST_F(ChMuxPresenterTest, CancelLeavesTheIdentityAndIdentityAsksNothing) {
    cfg::TRxc& rxc = NewCard(12, 2);
    TChMuxPresenter& p = Show(rxc);
    p.SetApplyAll(true);
    EXPECT_TRUE(p.btn_OKClick());
    EXPECT_TRUE(prompter.asked().empty()) << "the identity closes without a question";
    EXPECT_TRUE(p.m_bApplyAll);

    // The same presenter goes on with a changed table. "Apply to all" is still ticked, yet Cancel
    // leaves m_bApplyAll false and writes the default order, while the dialog closes as with Ok.
    p.chk_OddEvenClick(true);
    prompter.Queue(win::PromptResult::Cancel);
    EXPECT_TRUE(p.btn_OKClick());
    EXPECT_FALSE(p.m_bApplyAll);
    const auto& mux = rxc.Rxc_ChMux();
    EXPECT_FALSE(mux.Odd_Even);
    EXPECT_TRUE(mux.Normal);
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(mux.ChMux(k), k);
}

TEST_F(ChMuxPresenterTest, KeysClampAndRestore) {
    TChMuxPresenter& p = Show(NewCard(8, 2));
    p.chk_CustomClick(true);
    p.SetValue(3, "");
    // Runs one key through the presenter in the order the form's eventFilter uses.
    auto type = [&](TChMuxKey key, char digit) {
        p.KeyDown(3);
        if (p.KeyPress(3, key)) p.ApplyKey(3, key, digit);
        p.KeyUp(3);
    };
    p.SetValue(3, "9");
    // KeyPress accepts the digit because 9 is below 16; the text becomes "99" and KeyUp lowers it
    // to "16".
    type(TChMuxKey::Digit, '9');
    EXPECT_EQ(p.Values()[2], "16") << "99 in a 16-row table";
    EXPECT_FALSE(p.KeyPress(3, TChMuxKey::Other));
    // The first Backspace turns "16" into "1"; the second empties the cell, and KeyUp puts back
    // the "1" that KeyDown saved.
    type(TChMuxKey::Backspace, 0);
    type(TChMuxKey::Backspace, 0);
    EXPECT_EQ(p.Values()[2], "1") << "the emptied cell gets its previous text back";
}

TEST_F(ChMuxPresenterTest, ZeroIsRefusedAndTheDialogStays) {
    cfg::TRxc& rxc = NewCard(12, 2);
    TChMuxPresenter& p = Show(rxc);
    p.SetValue(5, "0");
    EXPECT_FALSE(p.btn_OKClick());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].icon, win::PromptIcon::Information);
    EXPECT_EQ(rxc.Rxc_ChMux().ChMux(4), 4) << "nothing written";
    p.SetValue(5, " ");
    // A blank text is trimmed to nothing and refused like a number out of range.
    EXPECT_FALSE(p.CheckOutputOrder(" "));
}

TEST(ChMuxFormTest, OpensWithTheCardsRowsAndAppliesToTheScreen) {
    win::ScriptedPrompter prompter;
    cfg::TScreen screen;
    for (int i = 0; i < 3; ++i) {
        auto rxc = std::make_unique<cfg::TRxc>();
        rxc->OutputCount = 8;
        rxc->DataGroupCount = 2;
        screen.AddRxc(std::move(rxc));
    }
    cfg::TRxc& first = screen.GetRxc(0);
    bool seen = false;
    // exec() blocks inside ShowChMuxDialog, so the steps are queued beforehand and run from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Tfm_Rxc_ChMux has no Q_OBJECT macro, so qobject_cast cannot be used for it and
        // dynamic_cast takes its place.
        auto* form = dynamic_cast<Tfm_Rxc_ChMux*>(dialog);
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_EQ(form->windowTitle(), "Output swap");
        EXPECT_EQ(form->advstrngrd_ChMux->rowCount(), 16);
        EXPECT_EQ(form->advstrngrd_ChMux->verticalHeaderItem(0)->text(), "Output 1");
        form->chk_OddEven->click();
        EXPECT_EQ(form->advstrngrd_ChMux->item(0, 0)->text(), "2");
        // Typing needs both the ticked box and a current cell; without them eventFilter swallows
        // the keys.
        form->chk_Custom->click();
        form->advstrngrd_ChMux->setCurrentCell(0, 0);
        QTest::keyClick(form->advstrngrd_ChMux, Qt::Key_Backspace);
        EXPECT_EQ(form->advstrngrd_ChMux->item(0, 0)->text(), "2") << "an emptied cell is restored";
        QTest::keyClick(form->advstrngrd_ChMux, Qt::Key_1);
        EXPECT_EQ(form->advstrngrd_ChMux->item(0, 0)->text(), "16") << "21 is past the 16 rows";
        // A letter has text but is no digit, so it is classed as Other and dropped by KeyPress.
        QTest::keyClick(form->advstrngrd_ChMux, Qt::Key_A);
        EXPECT_EQ(form->advstrngrd_ChMux->item(0, 0)->text(), "16");
        form->chk_ApplyAll->click();
        prompter.Queue(win::PromptResult::Ok);
        form->btn_OK->click();
    });
    EXPECT_TRUE(ShowChMuxDialog(screen, first, prompter, nullptr));
    // Shows that the queued steps ran and found the form.
    EXPECT_TRUE(seen);
    for (int i = 0; i < 3; ++i) {
        // The 16 in row 1 is stored as 15, and Assign has carried the order and the flag to the
        // two other cards.
        EXPECT_TRUE(screen.GetRxc(i).Rxc_ChMux().Odd_Even) << i;
        EXPECT_EQ(screen.GetRxc(i).Rxc_ChMux().ChMux(0), 15) << i;
    }
}

}  // namespace
}  // namespace kav::cfgwin
