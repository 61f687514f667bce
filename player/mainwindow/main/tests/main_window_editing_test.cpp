// The editing commands as a user reaches them: the second tool bar's buttons on the offscreen
// platform, then the project saved and opened again.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;

// The texts of the screen's tree view, indented by level, as the user sees them.
std::vector<std::string> ViewLines(QTreeWidget* view) {
    std::vector<std::string> lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
        lines.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item->text(0).toStdString());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        walk(view->topLevelItem(i), 0);
    return lines;
}

// A main window past its deferred start-up, with its new empty project.
TMain& Started(MainWindowHarness& h) {
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    return w;
}

// Clicks the tree item at `path` (child positions below the screen node).
void SelectItem(QTreeWidget* view, std::vector<int> path) {
    QTreeWidgetItem* item = view->topLevelItem(0);
    for (int i : path)
        item = item->child(i);
    view->setCurrentItem(item);
}

TEST(MainWindowEditingTest, ProgramAndTextAreaAddedByButtonsSurviveSaveAndReopen) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    // The screen node is selected: a program can be added, an area cannot.
    EXPECT_TRUE(testing::Button(w, "Ttb_program")->isEnabled());
    EXPECT_FALSE(testing::Button(w, "Ttb_txt")->isEnabled());
    SelectItem(view, {0});
    EXPECT_TRUE(testing::Button(w, "Ttb_txt")->isEnabled());
    EXPECT_FALSE(testing::Button(w, "Ttb_up")->isEnabled());

    testing::Button(w, "Ttb_program")->click();
    EXPECT_EQ(view->currentItem()->text(0).toStdString(), "Program Page-2");
    EXPECT_TRUE(testing::Button(w, "Ttb_up")->isEnabled());
    testing::Button(w, "Ttb_txt")->click();
    EXPECT_EQ(view->currentItem()->text(0).toStdString(), "Text-1");
    EXPECT_FALSE(testing::Button(w, "Ttb_top")->isEnabled());
    EXPECT_TRUE(testing::Button(w, "Ttb_paste")->isEnabled() == false);
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 2u);
    ASSERT_EQ(programs[1]->fPlayAreaList.size(), 1u);
    EXPECT_EQ(programs[1]->fPlayAreaList[0]->ElementType(), "text");
    EXPECT_EQ(programs[1]->fPlayAreaList[0]->PName(), "Text-1");

    // Copy the area and paste it into the same program.
    testing::Button(w, "Ttb_copy")->click();
    EXPECT_TRUE(testing::Button(w, "Ttb_paste")->isEnabled());
    testing::Button(w, "Ttb_paste")->click();
    EXPECT_EQ(view->currentItem()->text(0).toStdString(), "Copy Text-1");
    EXPECT_TRUE(testing::Button(w, "Ttb_bottom")->isEnabled());

    const std::vector<std::string> before = ViewLines(view);
    EXPECT_EQ(
        std::vector<std::string>(before.begin() + 1, before.end()),
        (std::vector<std::string>{"  Program Page-1", "  Program Page-2", "    Text-1", "    Copy Text-1"}));
    const std::filesystem::path saved = h.folder / "edited.qy";
    w.project().WriteProjectFile(saved);

    w.project().NewProjectBare();
    ASSERT_NE(ViewLines(view), before);
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    // The screen node is named by the screen set-up; the programs and areas are the project's.
    const std::vector<std::string> after = ViewLines(view);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), after.begin() + 1));
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[1]->fPlayAreaList.size(), 2u);
}

// Area and element objects of a program with identity, place and numbering left out, and the areas'
// references to their program.
std::vector<std::string> ProgramContent(const kav::model::TPlayD3DBillList& program) {
    std::vector<std::string> texts;
    for (const auto& area : program.fPlayAreaList) {
        std::string text;
        area->SaveElement_compare(text);
        std::optional<kav::model::Json> object = ParseProjectText(text);
        if (!object) return {};
        object->erase("ElementC_ParentPlayUniqulid");
        object->erase("ElementC_ParentPlayName");
        texts.push_back(object->dump());
        for (const auto& entry : area->ElementList) {
            entry.element->SaveElement_compare(text);
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(MainWindowEditingTest, PastedProgramReloadsEqualToItsSourceApartFromIds) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    SelectItem(view, {0});
    for (const char* button : {"Ttb_txt", "Ttb_singletxt", "Ttb_datetime", "Ttb_timer", "Ttb_arttext"})
        testing::Button(w, button)->click();
    SelectItem(view, {0});
    testing::Button(w, "Ttb_copy")->click();
    testing::Button(w, "Ttb_paste")->click();
    ASSERT_EQ(view->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->child(1)->text(0).toStdString(), "Copy Program Page-1");
    EXPECT_EQ(view->topLevelItem(0)->child(1)->childCount(), 5);

    const std::filesystem::path saved = h.folder / "pasted.qy";
    w.project().WriteProjectFile(saved);
    w.project().NewProjectBare();
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_NE(programs[0]->FPlayUniqustr, programs[1]->FPlayUniqustr);
    ASSERT_EQ(programs[1]->fPlayAreaList.size(), 5u);
    ASSERT_FALSE(ProgramContent(*programs[0]).empty());
    EXPECT_EQ(ProgramContent(*programs[1]), ProgramContent(*programs[0]));
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE(programs[1]->fPlayAreaList[i]->ECuniqulid(), programs[0]->fPlayAreaList[i]->ECuniqulid());
}

TEST(MainWindowEditingTest, CanvasFrameMessageMovesTheAreaAndSelectsItsNode) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    SelectItem(view, {0});
    testing::Button(w, "Ttb_txt")->click();
    testing::Button(w, "Ttb_singletxt")->click();
    EXPECT_EQ(view->currentItem()->text(0).toStdString(), "Subtitle-1");
    TCanvasFrameMsg frame{0, 0, 0, 4, 6, 36, 22};
    kav::win::SendMessage(w.Handle(), kMsgAreaRect, 0, reinterpret_cast<kav::win::LParam>(&frame));
    const auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    EXPECT_EQ(area.StartX(), 4);
    EXPECT_EQ(area.StartY(), 6);
    EXPECT_EQ(area.Width(), 32);
    EXPECT_EQ(area.Height(), 16);
    EXPECT_EQ(view->currentItem()->text(0).toStdString(), "Text-1");
    EXPECT_EQ(w.playWindows().gscreenrender(0)->Selection().fselareaid, 0);
}

// New areas go to the diagonal slots (8k, 8k) that no area's left edge takes, moved to the left or top
// edge where they do not fit; on a small screen later ones end at the top-left corner.
TEST(MainWindowEditingTest, AddWindowTakesTheFreeSlotsAndNamesFirstElementsByKind) {
    MainWindowHarness h(1);  // a 64 x 32 screen
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_txt")->click();
    // The first area starts at x = 0 but lower down: it still takes slot 0.
    TCanvasFrameMsg frame{0, 0, 0, 0, 8, 32, 24};
    kav::win::SendMessage(w.Handle(), kMsgAreaRect, 0, reinterpret_cast<kav::win::LParam>(&frame));
    auto& areas = w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList;
    ASSERT_EQ(areas[0]->StartY(), 8);

    testing::Button(w, "Ttb_picture")->click();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[1]->StartX(), 8);
    EXPECT_EQ(areas[1]->StartY(), 8);
    EXPECT_EQ(areas[1]->Width(), 32);
    EXPECT_EQ(areas[1]->Height(), 16);
    EXPECT_EQ(w.playWindows().canvas(0)->AreaCount(), 2) << "the canvas shows the new area";

    // Each 32 x 16: slot 2 fits; slots 3 and 4 fit across only; from slot 5 on, neither way.
    const struct {
        int32_t kind;
        const char* element;
        int32_t left, top;
    } kinds[] = {{5, "\u65E5\u671F\u65F6\u95F41", 16, 16}, {6, "\u8BA1\u65F61", 24, 0},
                 {11, "\u6E29\u6E7F\u5EA61", 32, 0},       {12, "\u5929\u6C141", 0, 0},
                 {17, "\u663E\u793A\u590D\u52361", 0, 0},  {4, "\u70AB\u5F69\u5B571", 0, 0}};
    for (const auto& k : kinds) {
        w.treeCommands().AddZone(k.kind);
        const auto& area = *areas.back();
        ASSERT_EQ(area.ElementList.size(), 1u) << k.kind;
        EXPECT_EQ(area.ElementList.front().element->ElementName, k.element) << k.kind;
        EXPECT_EQ(area.StartX(), k.left) << k.kind;
        EXPECT_EQ(area.StartY(), k.top) << k.kind;
    }
}

TEST(MainWindowEditingTest, ScreenFrameResizeDropsTheSplitAndNewAreasTakeTheNewSize) {
    MainWindowHarness h(1);  // a 64 x 32 screen
    TMain& w = Started(h);
    auto& split = w.playWindows().splitTable()[0];
    split.splitcount = 2;
    split.splitactive = true;
    SelectItem(testing::ScreenTree(w, 0), {});
    QWidget* page = testing::FrameStack(w)->widget(1);
    page->findChild<QSpinBox*>("spWidth")->setValue(128);
    page->findChild<QSpinBox*>("spHeight")->setValue(64);
    page->findChild<QPushButton*>("btnApply")->click();
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    EXPECT_EQ(renderer.FWidth(), 128);
    EXPECT_EQ(renderer.FHeight(), 64);
    EXPECT_EQ(split.screenw, 128);
    EXPECT_EQ(split.screenh, 64);
    EXPECT_FALSE(split.splitactive);
    EXPECT_EQ(w.playWindows().canvas(0)->selectlevel(), 0);

    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_picture")->click();
    const auto& area = *renderer.fPlayBillList()[0]->fPlayAreaList.back();
    EXPECT_EQ(area.Width(), 64);
    EXPECT_EQ(area.Height(), 32);
}

TEST(MainWindowEditingTest, ScreenTabShowsItsOwnSelectionAndPlayState) {
    MainWindowHarness h(2);
    TMain& w = Started(h);
    kav::render::TPlayD3DRender& first = *w.playWindows().gscreenrender(0);
    kav::render::TPlayD3DRender& second = *w.playWindows().gscreenrender(1);
    // The second screen's program page is chosen, then the first screen's own node.
    testing::ScreenTabs(w)->setCurrentIndex(1);
    SelectItem(testing::ScreenTree(w, 1), {0});
    testing::ScreenTabs(w)->setCurrentIndex(0);
    SelectItem(testing::ScreenTree(w, 0), {});
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), 1);

    // Back on the second tab, the frame and the buttons are those of its selected page, and a new area
    // goes to that page.
    testing::ScreenTabs(w)->setCurrentIndex(1);
    EXPECT_EQ(w.CurrentScreen(), 1);
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), 2) << "the program frame of the selected page";
    EXPECT_EQ(second.Selection().fselPlay, second.fPlayBillList()[0].get());
    EXPECT_TRUE(testing::Button(w, "Ttb_txt")->isEnabled());
    testing::Button(w, "Ttb_txt")->click();
    EXPECT_EQ(second.fPlayBillList()[0]->fPlayAreaList.size(), 1u);
    EXPECT_TRUE(first.fPlayBillList()[0]->fPlayAreaList.empty());

    testing::ScreenTabs(w)->setCurrentIndex(0);
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), 1) << "the screen frame of the selected screen node";
    EXPECT_FALSE(testing::Button(w, "Ttb_txt")->isEnabled());

    // The play buttons show the play state of the screen whose tab is chosen.
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(testing::PlayStarted(w));
    testing::ScreenTabs(w)->setCurrentIndex(1);
    EXPECT_TRUE(testing::Button(w, "TBtn_PLAY")->isEnabled()) << "the second screen does not play";
    EXPECT_FALSE(testing::Button(w, "TBtn_STOP")->isEnabled());
    testing::ScreenTabs(w)->setCurrentIndex(0);
    EXPECT_FALSE(testing::Button(w, "TBtn_PLAY")->isEnabled());
    EXPECT_TRUE(testing::Button(w, "TBtn_STOP")->isEnabled());
}

TEST(MainWindowEditingTest, RenamedAreaShowsItsNewNameOnTheCanvas) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_txt")->click();  // an empty text area: the canvas shows its name
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    const QImage before = testing::Presented(renderer);
    ASSERT_FALSE(before.isNull());
    auto* name = testing::FrameStack(w)->currentWidget()->findChild<QLineEdit*>("NameText");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, "Headline");
    EXPECT_EQ(renderer.fPlayBillList()[0]->fPlayAreaList[0]->PName(), "Headline");
    EXPECT_EQ(ViewLines(testing::ScreenTree(w, 0)).back(), "    Headline");
    EXPECT_NE(testing::Presented(renderer), before) << "the canvas still shows the old name";
}

TEST(MainWindowEditingTest, DeleteAsksFirstAndCancelKeepsTheNode) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_txt")->click();
    h.prompter->Queue(kav::win::PromptResult::Cancel);
    testing::Button(w, "Ttb_delete")->click();
    EXPECT_EQ(w.Tree(0).Root()->Child(0)->Count(), 1);
    EXPECT_EQ(h.prompter->asked().back().text, "Continue to delete this item?");
    h.prompter->Queue(kav::win::PromptResult::Ok);
    testing::Button(w, "Ttb_delete")->click();
    EXPECT_EQ(w.Tree(0).Root()->Child(0)->Count(), 0);
    EXPECT_EQ(ViewLines(testing::ScreenTree(w, 0)).back(), "  Program Page-1");
}

}  // namespace
}  // namespace kav::mainwindow
