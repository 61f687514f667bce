// The program-page frame opened as a user meets it: the controls show the page, and typing, ticking
// and the music buttons change the page itself.
#include "player/editors/programframe/program_frame_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>

#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/model/core/play_page.h"
#include "testing/typed_into_box.h"

namespace kav::editors::programframe {
namespace {

using kav::model::TPlayD3DBillList;

// Types a value into a spin box and leaves it, as a user does.
void Type(QSpinBox* spin, int value) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Enter);
}

TEST(ProgramFrameFormTest, EditsReachThePage) {
    TPlayD3DBillList page("Program Page-1", 1);
    int backgroundChanges = 0;
    ProgramFrameDialogs dialogs;
    dialogs.chooseMusic = [](QWidget*) {
        return std::vector<std::string>{"/music/one.mp3", "/music/two.mp3"};
    };
    dialogs.chooseColour = [](QWidget*, int32_t) { return 0x0000FF; };
    TFramPlay form({[&](const std::function<void()>& edit, bool background) {
                       backgroundChanges += background ? 1 : 0;
                       edit();
                   }},
                   dialogs);
    form.resize(420, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.isEnabled()) << "nothing bound yet";

    form.addcontent(&page);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.lblName->text().toStdString(), "Program Page-1");
    EXPECT_EQ(form.cbPlayMode->currentIndex(), 2);
    EXPECT_FALSE(form.spPlayTime->isEnabled()) << "play through has no time of its own";

    form.cbPlayMode->setCurrentIndex(0);
    EXPECT_EQ(page.FPlayMode, 0);
    ASSERT_TRUE(form.spPlayTime->isEnabled());
    Type(form.spPlayTime, 45);
    EXPECT_EQ(page.FPlayTime, 45);

    // A daily time window from 08:00 to 20:00 on weekdays only.
    QTest::mouseClick(form.chkTime, Qt::LeftButton, {}, QPoint(5, form.chkTime->height() / 2));
    EXPECT_TRUE(page.ftime_Period);
    form.tmStart->setTime(QTime(8, 0));
    form.tmEnd->setTime(QTime(20, 0));
    EXPECT_EQ(page.ftime_Period_startHour, 8);
    EXPECT_EQ(page.ftime_Period_endHour, 20);
    form.tmEnd->setTime(QTime(7, 0));
    EXPECT_EQ(page.ftime_Period_endHour, 20) << "an end before the start is refused";
    EXPECT_FALSE(form.lblScheduleFault->text().isEmpty());
    form.chkWeek->click();
    form.chkDays[5]->click();
    form.chkDays[6]->click();
    EXPECT_TRUE(page.Fweek_Period);
    EXPECT_EQ(page.Fweek_Periodint & ((1 << 6) | (1 << 7)), 0);
    EXPECT_NE(page.Fweek_Periodint & (1 << 1), 0);

    // A single-colour background, coloured through the colour dialog.
    form.chkBackground->click();
    form.cbBackMode->setCurrentIndex(2);
    EXPECT_EQ(page.FBackMode, 2);
    EXPECT_EQ(form.backPages->currentIndex(), 2) << "the gradient's controls";
    form.cbBackMode->setCurrentIndex(4);
    EXPECT_EQ(form.backPages->currentIndex(), 4);
    form.btnColour->click();
    EXPECT_TRUE(page.FBackGround);
    EXPECT_EQ(page.FBackColor_single, 0x0000FF);
    EXPECT_EQ(backgroundChanges, 4);

    form.btnMusicAdd->click();
    ASSERT_EQ(form.lstMusic->count(), 2);
    form.lstMusic->setCurrentRow(1);
    form.btnMusicUp->click();
    EXPECT_EQ(page.FBackMusicList, (std::vector<std::string>{"/music/two.mp3", "/music/one.mp3"}));
    EXPECT_EQ(form.lstMusic->currentRow(), 0);
    form.btnMusicDelete->click();
    EXPECT_EQ(page.FBackMusicList, (std::vector<std::string>{"/music/one.mp3"}));
    Type(form.spMusicVolume, 40);
    EXPECT_EQ(page.FBackMusicvol, 40);

    // Another page fills the controls without writing into either page.
    TPlayD3DBillList other("Program Page-2", 1);
    form.addcontent(&other);
    EXPECT_EQ(form.cbPlayMode->currentIndex(), 2);
    EXPECT_EQ(other.FPlayMode, 2);
    EXPECT_EQ(page.FPlayMode, 0);
    EXPECT_EQ(form.lstMusic->count(), 0);

    if (const char* shot = std::getenv("KAV_FRAME_SHOT")) {
        form.addcontent(&page);
        form.grab().save(QString::fromLocal8Bit(shot));
    }
}

// The schedule's dates and times take digits typed after a click into a part (year, day, hour ...):
// the digits replace the part and run on into the next, and the page has the value typed. Each box
// starts from 2026-12-28 to 2027-01-05, 10:00:00 to 20:00:00, and another box has the focus.
TEST(ProgramFrameFormTest, DatesAndTimesTypedAfterAClickReachThePage) {
    struct Ymd {
        int y, m, d;
    };
    const struct {
        const char* box;
        int pos;  // the first character of the part clicked
        const char* keys;
        Ymd start, end;  // the page's dates after the typing
        QTime from, to;  // and its times
    } cases[] = {
        {"tmStart", 0, "0815", {2026, 12, 28}, {2027, 1, 5}, QTime(8, 15, 0), QTime(20, 0, 0)},
        {"tmEnd", 0, "233005", {2026, 12, 28}, {2027, 1, 5}, QTime(10, 0, 0), QTime(23, 30, 5)},
        {"tmEnd", 3, "45", {2026, 12, 28}, {2027, 1, 5}, QTime(10, 0, 0), QTime(20, 45, 0)},
        {"dtStart", 8, "01", {2026, 12, 1}, {2027, 1, 5}, QTime(10, 0, 0), QTime(20, 0, 0)},
        {"dtEnd", 0, "20300215", {2026, 12, 28}, {2030, 2, 15}, QTime(10, 0, 0), QTime(20, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.keys);
        TPlayD3DBillList page("Program Page-1", 1);
        TFramPlay form({[](const std::function<void()>& edit, bool) { edit(); }}, {});
        form.resize(420, 800);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.addcontent(&page);
        QTest::mouseClick(form.chkDate, Qt::LeftButton, {}, QPoint(5, form.chkDate->height() / 2));
        QTest::mouseClick(form.chkTime, Qt::LeftButton, {}, QPoint(5, form.chkTime->height() / 2));
        form.dtEnd->setDate(QDate(2027, 1, 5));
        form.dtStart->setDate(QDate(2026, 12, 28));
        form.tmEnd->setTime(QTime(20, 0, 0));
        form.tmStart->setTime(QTime(10, 0, 0));
        form.spPlayTimes->setFocus();
        auto* box = form.findChild<QDateTimeEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        kav::testing::TypeIntoBox(box, c.pos, QString::fromLatin1(c.keys));
        EXPECT_EQ(page.fyear_Period_startyear, c.start.y);
        EXPECT_EQ(page.fyear_Period_startmonth, c.start.m);
        EXPECT_EQ(page.fyear_Period_startday, c.start.d);
        EXPECT_EQ(page.fyear_Period_endyear, c.end.y);
        EXPECT_EQ(page.fyear_Period_endmonth, c.end.m);
        EXPECT_EQ(page.fyear_Period_endday, c.end.d);
        EXPECT_EQ(QTime(page.ftime_Period_startHour, page.ftime_Period_startmin, page.ftime_Period_startsec),
                  c.from);
        EXPECT_EQ(QTime(page.ftime_Period_endHour, page.ftime_Period_endmin, page.ftime_Period_endsec), c.to);
        EXPECT_TRUE(form.lblScheduleFault->text().isEmpty()) << form.lblScheduleFault->text().toStdString();
    }
}

// Scrolling the frame with the wheel over its play mode or play count leaves the page as it was.
// The background choices open the texture picker on their set, starting at the page's choice; a
// thumbnail clicked goes into the page (texture numbers from 1, gradient styles from 0), redraws the
// page's background and closes the picker.
TEST(ProgramFrameFormTest, TextureButtonsOpenThePickerAndTheChoiceReachesThePage) {
    TPlayD3DBillList page("Program Page-1", 1);
    page.FBackGround = true;
    page.FBackcustom_indexA = 5;
    page.FBackcustom_indexB = 2;
    page.FBackGradientstyle = 30;  // out of the list: the first entry is preselected
    int backgroundChanges = 0;
    TFramPlay form({[&](const std::function<void()>& edit, bool background) {
        backgroundChanges += background ? 1 : 0;
        edit();
    }});
    form.resize(420, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.addcontent(&page);
    using kav::editors::framebase::TextureSet;
    const struct {
        int backMode;
        QPushButton* button;
        TextureSet set;
        int preselected;
        int clicked;
        const int32_t* stored;
        int32_t expected;
        const char* caption;
    } cases[] = {
        {0, form.btnStaticTexture, TextureSet::Static, 4, 11, &page.FBackcustom_indexA, 12, "Style12"},
        {1, form.btnAnimatedTexture, TextureSet::Animated, 1, 40, &page.FBackcustom_indexB, 41, "Style41"},
        {2, form.btnGradientStyle, TextureSet::Gradient, 0, 5, &page.FBackGradientstyle, 5, "3Colors-2"},
    };
    for (const auto& c : cases) {
        form.cbBackMode->setCurrentIndex(c.backMode);
        ASSERT_TRUE(c.button->isVisible()) << c.caption;
        QTest::mouseClick(c.button, Qt::LeftButton);
        // The picker has no meta-object of its own: found by its name.
        auto* picker = dynamic_cast<kav::editors::framebase::Tfrm_Res*>(form.findChild<QWidget*>("frm_Res"));
        ASSERT_NE(picker, nullptr) << c.caption;
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->picker().frameid, kav::editors::framebase::TextureOpener::Program);
        EXPECT_EQ(picker->picker().bkcustom_mode, c.set);
        EXPECT_EQ(picker->ListView_static->currentRow(), c.preselected) << c.caption;
        ASSERT_GT(picker->ListView_static->count(), c.clicked);
        const int before = backgroundChanges;
        emit picker->ListView_static->itemClicked(picker->ListView_static->item(c.clicked));
        EXPECT_EQ(*c.stored, c.expected) << c.caption;
        EXPECT_EQ(backgroundChanges, before + 1) << c.caption;
        EXPECT_EQ(c.button->text().toStdString(), c.caption);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.findChild<QWidget*>("frm_Res"), nullptr) << c.caption;
    }
    EXPECT_EQ(page.FBackMode, 2);
}

TEST(ProgramFrameFormTest, WheelOverTheBoxesChangesNothing) {
    TPlayD3DBillList page("Program Page-1", 1);
    TFramPlay form({[](const std::function<void()>& edit, bool) { edit(); }}, {});
    form.resize(420, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.addcontent(&page);
    const int mode = page.FPlayMode;
    const int times = form.spPlayTimes->value();
    for (QWidget* box : std::initializer_list<QWidget*>{form.cbPlayMode, form.spPlayTimes}) {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    EXPECT_EQ(page.FPlayMode, mode);
    EXPECT_EQ(form.cbPlayMode->currentIndex(), mode);
    EXPECT_EQ(form.spPlayTimes->value(), times);
}

}  // namespace
}  // namespace kav::editors::programframe
