// Every kind of area the Edit menu offers, added to one program as a new user would: each area's node
// shows its kind's frame page, and the project saved and opened again has the same tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/render/canvas/screen_canvas.h"

namespace kav::mainwindow {
namespace {

// A menu item, the element type its area gets and the frame its node shows (on the type's page).
struct KindCase {
    const char* item;
    const char* type;
    const char* frame;
};

// Files, videos and pictures share the media page.
constexpr KindCase kKinds[] = {
    {"AddFile1", "picandtext", "framFile"},
    {"AddVideo1", "video", "framFile"},
    {"AddPicture1", "picture", "framFile"},
    {"AddText1", "text", "framText"},
    {"AddSubtitle1", "singletext", "framSingleLine"},
    {"AddVSubtitle1", "singletextvti", "framSingleLineVti"},
    {"AddTable1", "cell", "framCell"},
    {"AddArtText1", "arttext", "framArtText"},
    {"AddDateTime1", "datetime", "UFramTimeN"},
    {"AddTimer1", "timer", "framTimer"},
    {"AddVideoCard1", "videocard", "framVideo"},
    {"AddSensor1", "sensor", "UFramSensorTH"},
    {"AddDatabase1", "database", "framDatabase"},
    {"AddFlashText1", "flashtext", "framFlashText"},
    {"AddWeather1", "weather", "framWeather"},
    {"AddCopyArea1", "copy", "framCopyarea"},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// The texts of the screen's tree view below the screen node, indented by level.
std::vector<std::string> ViewLines(QTreeWidget* view) {
    std::vector<std::string> lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
        lines.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item->text(0).toStdString());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    QTreeWidgetItem* screen = view->topLevelItem(0);
    for (int i = 0; i < screen->childCount(); ++i)
        walk(screen->child(i), 0);
    return lines;
}

// Selects each area node of the first program in turn and checks the page shown and the frame on it
// (inside the page's scroll area).
void ExpectEveryAreaShowsItsPage(TMain& w, QTreeWidget* view) {
    ASSERT_EQ(view->topLevelItem(0)->child(0)->childCount(), kKindCount);
    for (int i = 0; i < kKindCount; ++i) {
        SCOPED_TRACE(kKinds[i].item);
        view->setCurrentItem(view->topLevelItem(0));
        view->setCurrentItem(view->topLevelItem(0)->child(0)->child(i));
        EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf(kKinds[i].type));
        EXPECT_NE(testing::FrameStack(w)->currentWidget()->findChild<QWidget*>(kKinds[i].frame), nullptr);
    }
}

TEST(MainWindowAreaKindsTest, EveryAddedKindShowsItsFrameAndSurvivesSaveAndReopen) {
    testing::MainWindowHarness h(1);
    h.settings->screens[0].iwidth = 256;
    h.settings->screens[0].iheight = 128;
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // The view is filled again after every edit: its items are looked up afresh.
    auto programNode = [view] { return view->topLevelItem(0)->child(0); };
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 1u);
    auto& areas = programs[0]->fPlayAreaList;

    for (int i = 0; i < kKindCount; ++i) {
        SCOPED_TRACE(kKinds[i].item);
        view->setCurrentItem(programNode());
        QAction* add = testing::MenuItem(w, kKinds[i].item);
        ASSERT_NE(add, nullptr);
        add->trigger();
        ASSERT_EQ(areas.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(areas[static_cast<size_t>(i)]->ElementType(), kKinds[i].type);
        ASSERT_EQ(programNode()->childCount(), i + 1);
        EXPECT_EQ(view->currentItem(), programNode()->child(i));
        EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf(kKinds[i].type));
    }
    ExpectEveryAreaShowsItsPage(w, view);

    const std::vector<std::string> before = ViewLines(view);
    const std::filesystem::path saved = h.folder / "kinds.qy";
    w.project().WriteProjectFile(saved);
    w.project().NewProjectBare();
    ASSERT_NE(ViewLines(view), before);
    // The live preview of the last clock, timer or sensor selected ended with its element.
    EXPECT_FALSE(w.playWindows().screenCanvas(0)->previews().g_datetimerun());
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    EXPECT_EQ(ViewLines(view), before);
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), static_cast<size_t>(kKindCount));
    for (int i = 0; i < kKindCount; ++i)
        EXPECT_EQ(programs[0]->fPlayAreaList[static_cast<size_t>(i)]->ElementType(), kKinds[i].type)
            << kKinds[i].item;
    ExpectEveryAreaShowsItsPage(w, view);
}

}  // namespace
}  // namespace kav::mainwindow
