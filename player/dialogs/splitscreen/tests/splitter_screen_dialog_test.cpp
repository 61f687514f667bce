/*
 * Drives the split-screen dialog through its widgets and checks what reaches the caller's table,
 * the ini file and the prompter. The fixture writes a small config to a temporary folder and loads
 * it into `table`, which the dialog receives by name together with the file path. A test sets
 * `fsel_screenid` first and then calls Fill(), since Fill() shows the entry that id selects; after
 * that it edits cells, clicks a button and compares. Saved results are read back through Load(),
 * so they come from the file and not from the edited table. The last two tests go through
 * RunSplitterScreenDialog, which blocks, so timers act on the dialog from inside its event loop.
 */
#include "player/dialogs/splitscreen/splitter_screen_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using foundation::TScreenSplitShow;
using foundation::TSplitsize;
using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Two screens: screen 0 (640 x 480) has one area, screen 1 (320 x 64) none.
class SplitterScreenDialogTest : public ::testing::Test {
  protected:
    // The file has to exist before Load() reads it, and `original` keeps its exact text for the
    // later comparison. The file has a section for screen 0 only, which is why screen 1 starts
    // with no areas.
    SplitterScreenDialogTest() {
        WriteFileText(file(),
                      "[Spl_WndRect0]\nHeight=480\nWidth=640\nSpl_Count=1\nSpl_Mode=2\nSpl_Active=1\n"
                      "0_Spl_Area_sx=0\n0_Spl_Area_sy=0\n0_Spl_Area_sw=320\n0_Spl_Area_sh=480\n"
                      "0_Spl_Area_dx=100\n0_Spl_Area_dy=50\n0_Spl_Area_dw=320\n0_Spl_Area_dh=480\n");
        table = Load();
        original = ReadFileText(file());
    }

    std::filesystem::path file() const { return dir / "LEDSplitterConfig.ini"; }
    // Fills a new vector on each call, so a test can hold the file's present state beside the
    // `table` that the dialog edits.
    std::vector<TScreenSplitShow> Load() const {
        std::vector<foundation::screenlist> screens(2);
        screens[0].iwidth = 640;
        screens[0].iheight = 480;
        screens[1].iwidth = 320;
        screens[1].iheight = 64;
        std::vector<TScreenSplitShow> loaded;
        foundation::LoadSplitterSettings(loaded, screens, file());
        return loaded;
    }
    // Checks memory and disk separately: comparing `table` with a fresh load alone would still
    // pass if a dialog had changed both in the same way, so the file text is also held against
    // `original`. A failed size check returns from this helper only, before the loop could index
    // past the shorter vector.
    void ExpectNothingChanged() {
        const std::vector<TScreenSplitShow> fresh = Load();
        ASSERT_EQ(table.size(), fresh.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].splitcount, fresh[i].splitcount) << i;
            EXPECT_EQ(table[i].splitactive, fresh[i].splitactive) << i;
            EXPECT_EQ(table[i].splitmode, fresh[i].splitmode) << i;
            EXPECT_EQ(table[i].splitarea, fresh[i].splitarea) << i;
        }
        EXPECT_EQ(ReadFileText(file()), original);
    }
    // Writes straight to the item, past any cell editor, so a test can store values such as "ten"
    // or -20. The row must already exist, because item() returns null for a cell without an item.
    void SetCell(TfrmSplitterScreen& dialog, int row, int column, const QVariant& value) {
        dialog.tblAreas->item(row, column)->setData(Qt::EditRole, value);
    }

    TempDir dir;
    std::vector<TScreenSplitShow> table;
    std::string original;
    kav::win::ScriptedPrompter prompter;
};

TEST_F(SplitterScreenDialogTest, ShowsTheChosenScreensEntry) {
    TfrmSplitterScreen dialog(table, file(), prompter);
    EXPECT_EQ(dialog.windowTitle(), "Splitter Screen");
    dialog.fsel_screenid = 0;
    dialog.Fill();
    EXPECT_EQ(dialog.lblScreenSize->text(), "640 x 480");
    EXPECT_TRUE(dialog.chkSplitActive->isChecked());
    EXPECT_EQ(dialog.spnSplitMode->value(), 2);
    ASSERT_EQ(dialog.tblAreas->columnCount(), TfrmSplitterScreen::kColumnCount);
    EXPECT_EQ(dialog.tblAreas->horizontalHeaderItem(4)->text(), "Destination X");
    ASSERT_EQ(dialog.tblAreas->rowCount(), 1);
    // The columns run source x, y, width, height, then destination x, y, width, height, so column
    // 4 holds the 100 of `0_Spl_Area_dx`.
    const int expected[] = {0, 0, 320, 480, 100, 50, 320, 480};
    for (int column = 0; column < TfrmSplitterScreen::kColumnCount; ++column)
        EXPECT_EQ(dialog.tblAreas->item(0, column)->data(Qt::EditRole).toInt(), expected[column]) << column;

    // A second Fill() on the same dialog must replace the rows rather than add to them: the count
    // goes from 1 to 0.
    dialog.fsel_screenid = 1;
    dialog.Fill();
    EXPECT_EQ(dialog.lblScreenSize->text(), "320 x 64");
    EXPECT_FALSE(dialog.chkSplitActive->isChecked());
    EXPECT_EQ(dialog.tblAreas->rowCount(), 0);
}

TEST_F(SplitterScreenDialogTest, EditedAreasAreSavedOnOk) {
    TfrmSplitterScreen dialog(table, file(), prompter);
    dialog.fsel_screenid = 0;
    dialog.Fill();
    dialog.chkSplitActive->setChecked(false);
    dialog.spnSplitMode->setValue(5);
    SetCell(dialog, 0, 6, 640);  // the first area shown twice as wide
    dialog.btnAdd->click();
    ASSERT_EQ(dialog.tblAreas->rowCount(), 2);
    EXPECT_EQ(dialog.tblAreas->item(1, 2)->data(Qt::EditRole).toInt(), 640)
        << "a new area is the whole picture";
    const int second[] = {320, 0, 320, 240, 2000, 0, 320, 240};
    for (int column = 0; column < TfrmSplitterScreen::kColumnCount; ++column)
        SetCell(dialog, 1, column, second[column]);
    dialog.btnOK->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.asked().empty());
    // Cells hold a position and a size, while TSplitsize holds edges. The first destination
    // becomes 100 + 640 = 740 and 50 + 480 = 530, the second 2000 + 320 = 2320. A destination may
    // lie far outside the 640 x 480 picture; the inside rule covers the source rectangle.
    const std::vector<TSplitsize> areas = {{{0, 0, 320, 480}, {100, 50, 740, 530}},
                                           {{320, 0, 640, 240}, {2000, 0, 2320, 240}}};
    EXPECT_EQ(table[0].splitarea, areas);
    EXPECT_EQ(table[0].splitcount, 2);
    const std::vector<TScreenSplitShow> back = Load();
    EXPECT_EQ(back[0].splitcount, 2);
    EXPECT_FALSE(back[0].splitactive);
    EXPECT_EQ(back[0].splitmode, 5);
    EXPECT_EQ(back[0].splitarea, areas);
    EXPECT_EQ(back[0].screenw, 640);
    EXPECT_EQ(back[1].splitcount, 0);
}

TEST_F(SplitterScreenDialogTest, DeletingEveryAreaSavesAnEmptyList) {
    TfrmSplitterScreen dialog(table, file(), prompter);
    dialog.fsel_screenid = 0;
    dialog.Fill();
    dialog.btnDelete->click();  // nothing selected: nothing removed
    EXPECT_EQ(dialog.tblAreas->rowCount(), 1);
    // Delete works on the selection, so the row has to be selected before the click counts.
    dialog.tblAreas->selectRow(0);
    dialog.btnDelete->click();
    EXPECT_EQ(dialog.tblAreas->rowCount(), 0);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table[0].splitcount, 0);
    EXPECT_EQ(Load()[0].splitcount, 0);
    EXPECT_TRUE(Load()[0].splitarea.empty());
}

TEST_F(SplitterScreenDialogTest, CancelChangesNothing) {
    // Three ways to leave without OK. QDialog turns Escape, and closing a visible dialog, into a
    // reject, so all three should end alike.
    const std::function<void(TfrmSplitterScreen&)> closers[] = {
        [](TfrmSplitterScreen& d) { d.btnCancel->click(); },
        [](TfrmSplitterScreen& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmSplitterScreen& d) { d.close(); },
    };
    // The dialogs share one `table`, so an edit leaking from one pass would also spoil the next.
    for (const auto& close : closers) {
        TfrmSplitterScreen dialog(table, file(), prompter);
        dialog.fsel_screenid = 0;
        dialog.Fill();
        dialog.chkSplitActive->setChecked(false);
        SetCell(dialog, 0, 0, 10);
        dialog.btnAdd->click();
        dialog.show();
        close(dialog);
        // A QDialog's result is Rejected from the start, so this only rules out an accept; the
        // comparisons below show that the edits were dropped.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(table[0].splitactive);
        ExpectNothingChanged();
    }
}

TEST_F(SplitterScreenDialogTest, BadRowsAreRefusedWithAMessageNamingThem) {
    // Each case spoils one cell of the row that Add creates, which starts as the whole picture (0,
    // 0, 640, 480). Moving x to 400 puts the right edge at 400 + 640 = 1040, past 640. Messages
    // count areas from 1, so row 1 is "Split area 2".
    const struct {
        int column;
        QVariant value;
        const char* message;
    } cases[] = {
        {0, 400, "Split area 2: the source rectangle must lie inside the screen picture (640 x 480)."},
        {1, -1, "Split area 2: the source rectangle must lie inside the screen picture (640 x 480)."},
        {3, 0, "Split area 2: the source width and height must be greater than 0."},
        {6, 0, "Split area 2: the destination width and height must be greater than 0."},
        {7, -20, "Split area 2: the destination width and height must be greater than 0."},
        {5, "ten", "Split area 2: Destination Y is not a whole number."},
    };
    for (const auto& c : cases) {
        // A new prompter for each case keeps the count of messages at one; the fixture's would add
        // them up over the loop.
        kav::win::ScriptedPrompter asked;
        TfrmSplitterScreen dialog(table, file(), asked);
        dialog.fsel_screenid = 0;
        dialog.Fill();
        dialog.btnAdd->click();
        SetCell(dialog, 1, c.column, c.value);
        // Shown before OK is clicked, so that isVisible() afterwards tells a refusal from a close.
        dialog.show();
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible()) << c.message;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message;
        ASSERT_EQ(asked.asked().size(), 1u) << c.message;
        EXPECT_EQ(asked.asked()[0].text, c.message);
        EXPECT_EQ(asked.asked()[0].icon, kav::win::PromptIcon::Warning);
        EXPECT_EQ(table[0].splitcount, 1);
        ExpectNothingChanged();
    }
}

TEST_F(SplitterScreenDialogTest, ASaveFailureIsReportedAndTheDialogStaysOpen) {
    // "blocked" is a regular file, so a path that uses it as a folder cannot be written.
    WriteFileText(dir / "blocked", "x");
    TfrmSplitterScreen dialog(table, dir / "blocked" / "LEDSplitterConfig.ini", prompter);
    dialog.fsel_screenid = 0;
    dialog.Fill();
    dialog.btnAdd->click();
    dialog.show();
    dialog.btnOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].icon, kav::win::PromptIcon::Error);
    EXPECT_TRUE(prompter.asked()[0].text.starts_with("The split settings could not be saved: "));
    // The added row must not reach the table when the save fails, so the count stays 1 although
    // the dialog holds two rows.
    EXPECT_EQ(table[0].splitcount, 1);
}

TEST_F(SplitterScreenDialogTest, RunShowsNothingForAScreenOutsideTheTable) {
    // The table has two entries, so 2 is the first index past its end.
    for (const int32_t screen : {-1, 2, 1000}) {
        bool shown = false;
        // If a dialog did open, this would run in its event loop, note it and close it, so the
        // test fails instead of hanging.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                modal->close();
            }
        });
        EXPECT_FALSE(RunSplitterScreenDialog(nullptr, screen, table, file(), prompter)) << screen;
        // With no dialog there was no event loop to fire the timer. It has to run now, while
        // `shown`, which it captures by reference, still exists.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown) << screen;
    }
    ExpectNothingChanged();
}

TEST_F(SplitterScreenDialogTest, RunSavesWhatTheOperatorAccepts) {
    // The timers are set before the blocking call and fire inside the dialog's own loop, where
    // `act` must end by closing the dialog.
    const auto run = [&](int32_t screen, const std::function<void(TfrmSplitterScreen&)>& act) {
        QObject timers;  // the timers go with it once the dialog has returned
        QTimer::singleShot(0, &timers, [&] {
            if (auto* dialog = dynamic_cast<TfrmSplitterScreen*>(QApplication::activeModalWidget()))
                act(*dialog);
        });
        QTimer::singleShot(10000, &timers, [] {  // never hangs the suite
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        return RunSplitterScreenDialog(nullptr, screen, table, file(), prompter);
    };

    EXPECT_FALSE(run(1, [](TfrmSplitterScreen& d) {
        d.btnAdd->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    }));
    ExpectNothingChanged();

    // Starts at a value that no screen has, so the check below also fails if the action never ran.
    int32_t editing = -1;
    EXPECT_TRUE(run(1, [&](TfrmSplitterScreen& d) {
        editing = d.fsel_screenid;
        d.chkSplitActive->setChecked(true);
        d.btnAdd->click();
        d.btnOK->click();
    }));
    EXPECT_EQ(editing, 1);
    // An added area covers the whole picture in source and destination, here 320 x 64 at 0, 0, so
    // the edges equal the size.
    const std::vector<TSplitsize> whole = {{{0, 0, 320, 64}, {0, 0, 320, 64}}};
    EXPECT_EQ(table[1].splitarea, whole);
    const std::vector<TScreenSplitShow> back = Load();
    EXPECT_TRUE(back[1].splitactive);
    EXPECT_EQ(back[1].splitarea, whole);
    EXPECT_EQ(back[0].splitcount, 1) << "the other screen keeps its areas";
}

}  // namespace
}  // namespace kav::dialogs
