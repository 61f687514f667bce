/*
 * Checks the missing-files dialog through its public face: the tests set projet, showmcount and
 * showmslist, call Fill, and read the tabs, lists and labels back through the accessors. The
 * fields must be set before Fill, which builds the tabs from them. The result codes need no Fill,
 * as they depend on the buttons and on closing the window alone.
 */
#include "player/dialogs/lostproject/lost_project_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace kav::dialogs {
namespace {

TEST(LostProjectDialogTest, OneTabPerScreenWithThreeColumns) {
    TFramLostPJ dialog;
    EXPECT_EQ(dialog.windowTitle(), "Project File Manager");
    dialog.projet = "/p/show.qy";
    dialog.showmcount = 2;
    // The separator is a bar with one space on each side: "Main |   | /m/song.mp3" splits into
    // "Main", a single space and the path. The bar in "a|b.png" has no spaces around it and must
    // stay in the path. The second screen has no lines but still gets its tab.
    dialog.showmslist = {{"Main |   | /m/song.mp3", "Main | Picture-1 | /m/a|b.png"}, {}};
    dialog.Fill();

    ASSERT_EQ(dialog.tabs()->count(), 2);
    QTreeWidget* first = dialog.list(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->columnCount(), 3);
    EXPECT_EQ(first->headerItem()->text(0), "Program Page Name");
    EXPECT_EQ(first->headerItem()->text(1), "Area Name");
    EXPECT_EQ(first->headerItem()->text(2), "File Path");
    ASSERT_EQ(first->topLevelItemCount(), 2);
    const struct {
        int row;
        const char* program;
        const char* area;
        const char* path;
    } rows[] = {{0, "Main", " ", "/m/song.mp3"}, {1, "Main", "Picture-1", "/m/a|b.png"}};
    for (const auto& r : rows) {
        EXPECT_EQ(first->topLevelItem(r.row)->text(0), r.program);
        EXPECT_EQ(first->topLevelItem(r.row)->text(1), r.area);
        EXPECT_EQ(first->topLevelItem(r.row)->text(2), r.path);
    }
    EXPECT_EQ(dialog.list(1)->topLevelItemCount(), 0);
    // Filling again replaces the tabs.
    dialog.showmcount = 1;
    // showmslist still holds two lists here, so a count of one shows that showmcount decides how
    // many tabs are made.
    dialog.Fill();
    EXPECT_EQ(dialog.tabs()->count(), 1);
}

TEST(LostProjectDialogTest, SaysWhatTheListIsAndShowsTheColumnTitlesWhole) {
    TFramLostPJ dialog;
    dialog.projet = "/p/show.qy";
    dialog.showmcount = 1;
    dialog.showmslist = {{"Main | Picture-1 | /m/a.png"}};
    dialog.Fill();
    // The note is a child widget, and isVisible() stays false for it until the window itself is
    // shown.
    dialog.show();
    EXPECT_TRUE(dialog.note()->isVisible());
    EXPECT_NE(dialog.note()->text().indexOf("not found"), -1) << dialog.note()->text().toStdString();
    EXPECT_EQ(dialog.tabs()->tabText(0), "LED screen 1");
    const QHeaderView* header = dialog.list(0)->header();
    // The two title columns are checked; the path column is left out.
    for (int column = 0; column < 2; ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << dialog.list(0)->headerItem()->text(column).toStdString();
}

TEST(LostProjectDialogTest, ButtonsAndClosingGiveTheResultCodes) {
    const struct {
        const char* name;
        std::function<void(TFramLostPJ&)> act;
        int result;
    } cases[] = {
        {"Delete Open", [](TFramLostPJ& d) { d.deleteOpenButton()->click(); }, kDeleteOpen},
        {"Direct Open", [](TFramLostPJ& d) { d.directOpenButton()->click(); }, kDirectOpen},
        {"Cancel", [](TFramLostPJ& d) { d.cancelButton()->click(); }, kCancelOpen},
        {"closed", [](TFramLostPJ& d) { d.close(); }, kCancelOpen},
    };
    // A new dialog for each case keeps the result of one from passing for the next, which matters
    // for the two neighbouring cases that both expect kCancelOpen. show() is used because a modal
    // call would block before act could run, and QDialog turns close() into reject() just for a
    // visible dialog.
    for (const auto& c : cases) {
        TFramLostPJ dialog;
        dialog.show();
        c.act(dialog);
        EXPECT_EQ(dialog.result(), c.result) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

}  // namespace
}  // namespace kav::dialogs
