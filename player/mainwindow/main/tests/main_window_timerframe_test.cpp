// A timer area as the operator makes one: the menu item adds it, its frame shows on its page bound to
// the area's timer element, and a new target time reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QStackedWidget>
#include <QTreeWidget>

#include "platform/win/gettext.h"
#include "player/editors/timerframe/timer_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowTimerFrameTest, TimerAreaShowsItsFrameAndTakesTheTarget) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // The menu item adds to the selected program, the first child of the screen's node, which is
    // why the area is looked up below in program 0.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddTimer1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("timer"));
    auto* frame = dynamic_cast<kav::editors::timerframe::TframTimer*>(
        testing::FramePage(w, "timer")->findChild<QWidget*>("framTimer"));
    ASSERT_NE(frame, nullptr);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    // A dynamic_cast to a reference throws std::bad_cast for another element type, so a wrong
    // element ends the test here.
    const auto& timer = dynamic_cast<const kav::model::TMTimer&>(*area.ElementList[0].element);
    // Compares addresses, not contents: the frame must hold the very element that sits in the
    // area. That is also why the checks below can read the new target through `timer` without
    // fetching it again.
    EXPECT_EQ(frame->frame().Element(), &timer);

    // One change of the date-time edit must fill two separate, zero-padded strings. Month, day,
    // hour, minute and second are 2, 3, 4, 5 and 6, all different, so two swapped fields would
    // show.
    frame->dtpDate->setDateTime(QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(timer.FArriveDate, "2031-02-03");
    EXPECT_EQ(timer.FArriveTime, "04:05:06");
}

// The texts a new timer, a new clock and a new art text start with are in the interface language (a
// new art text played "please input you text!" in every language).
TEST(MainWindowTimerFrameTest, NewTimerUnitsAndClockLabelFollowTheInterfaceLanguage) {
    // The translated rows below need the catalogues from this folder, so they are set up before
    // the window exists.
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    testing::MainWindowHarness h(1);
    // Fixes the reported system language, so the starting language does not depend on the machine
    // running the test. It has to be set before Create() to take part in building the window.
    h.customize = [](MainWindowServices& services) { services.system.systemLanguageId = [] { return 1; }; };
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // A reference to the program's own list, so back() below sees each area as it is added.
    auto& areas = w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList;
    // Selects the program again before each item, since adding an area can move the selection to
    // that area. The newest area is the last in the list; at(0) throws if it came without an
    // element.
    const auto addArea = [&](const char* item) -> kav::model::TElement& {
        view->setCurrentItem(view->topLevelItem(0)->child(0));
        testing::MenuItem(w, item)->trigger();
        return *areas.back()->ElementList.at(0).element;
    };
    // The units stand in the order day, hour, minute, second. English and Portuguese share all
    // four, so only the label and the art text tell those two rows apart.
    const struct {
        const char* name;
        int32_t language;
        std::vector<std::string> units;
        std::string label;
        std::string artText;
    } cases[] = {
        {"English", 1, {"d", "h", "min", "s"}, "Beijing", "please input you text!"},
        {"German", 10, {"T", "Std.", "Min.", "s"}, "Peking", "Bitte geben Sie Ihren Text ein!"},
        {"Simplified Chinese", 2, {"天", "小时", "分钟", "秒"}, "北京", "请输入文字！"},
        {"French", 6, {"j", "h", "min", "s"}, "Pékin", "Veuillez saisir votre texte !"},
        {"Portuguese", 12, {"d", "h", "min", "s"}, "Pequim", "Digite o seu texto!"},
        {"Vietnamese", 13, {"ngày", "giờ", "phút", "giây"}, "Bắc Kinh", "Vui lòng nhập văn bản!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The language changes before the areas are added, because the texts under test are the
        // ones an element starts with. Areas of earlier rows stay in the program (18 after the
        // last row) and are not looked at again.
        w.L_LanguageClick(c.language);
        const auto& timer = dynamic_cast<const kav::model::TMTimer&>(addArea("AddTimer1"));
        EXPECT_EQ((std::vector<std::string>{timer.FText.dayUnit, timer.FText.hourUnit, timer.FText.minuteUnit,
                                            timer.FText.secondUnit}),
                  c.units);
        const auto& clock = dynamic_cast<const kav::model::TMDateTimeN&>(addArea("AddDateTime1"));
        EXPECT_EQ(clock.FClockConstTxt, c.label);
        const auto& art = dynamic_cast<const kav::model::TMArtText&>(addArea("AddArtText1"));
        EXPECT_EQ(art.FTextString, c.artText);
    }
    // The last row leaves Vietnamese chosen, so the test moves off it before it ends. The checks
    // in the loop are EXPECTs, so a failed comparison does not keep the code from getting here.
    w.L_LanguageClick(0);
}

}  // namespace
}  // namespace kav::mainwindow
