#include "player/editors/timerframe/timer_frame_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "player/editors/timerframe/time_format_form.h"
#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"
#include "testing/temp_program_folder.h"
#include "testing/typed_into_box.h"

namespace kav::editors::timerframe {
namespace {

// As a new user would: a target typed into the picker, the hours shown, the days' unit edit
// disabled with its box, and the custom format dialog closed with its window's close button.
TEST(TframTimerForm, TypedTargetAndPartsReachTheTimer) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterTimerKind(factory);
    kav::model::TElementContainer area("timer", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64, factory);
    kav::editors::framebase::FrameMainHost base;
    base.playSize = [] { return QSize(256, 128); };
    TframTimer frame(base, {});
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto& timer = dynamic_cast<kav::model::TMTimer&>(*area.ElementList.at(0).element);

    frame.dtpDate->setDateTime(QDateTime(QDate(2030, 5, 6), QTime(10, 20, 30)));
    EXPECT_EQ(timer.FArriveDate, "2030-05-06");
    EXPECT_EQ(timer.FArriveTime, "10:20:30");

    QTest::mouseClick(frame.partChecks[1], Qt::LeftButton);
    EXPECT_TRUE(timer.FText.showHour);
    QTest::mouseClick(frame.partChecks[0], Qt::LeftButton);
    EXPECT_FALSE(timer.FText.showDay);
    EXPECT_FALSE(frame.unitEdits[0]->isEnabled());
    QTest::mouseClick(frame.partChecks[1], Qt::LeftButton);  // the last one stays
    EXPECT_TRUE(timer.FText.showHour);
    EXPECT_TRUE(frame.partChecks[1]->isChecked());

    bool typed = false;
    QTimer::singleShot(50, [&] {
        auto* dialog = dynamic_cast<TfrmTimeFormat*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->Memo1, "#h:#m");
        typed = true;
        dialog->close();
    });
    frame.SpeedButton1->setEnabled(true);
    frame.SpeedButton1->click();
    EXPECT_TRUE(typed);
    EXPECT_EQ(timer.FFormatStr, "#h:#m");
}

// The target takes digits typed after a click into a part, and the timer keeps the target as the box
// shows it once left: a month typed as "1" is January, "01", not the "1" of the half-typed text.
TEST(TframTimerForm, TargetTypedAfterAClickReachesTheTimer) {
    const struct {
        int pos;  // the first character of the part clicked in "2030-05-06 10:20:30"
        const char* keys;
        const char* date;
        const char* time;
    } cases[] = {
        {5, "1", "2030-01-06", "10:20:30"},
        {0, "2031", "2031-05-06", "10:20:30"},
        {11, "0745", "2030-05-06", "07:45:30"},
        {8, "2823", "2030-05-28", "23:20:30"},
    };
    kav::testing::TempProgramFolder home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        kav::model::ElementFactory factory;
        kav::model::RegisterTimerKind(factory);
        kav::model::TElementContainer area("timer", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64,
                                           factory);
        kav::editors::framebase::FrameMainHost base;
        base.playSize = [] { return QSize(256, 128); };
        TframTimer frame(base, {});
        frame.addcontent(&area, "Program1", 0, 1);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        auto& timer = dynamic_cast<kav::model::TMTimer&>(*area.ElementList.at(0).element);
        frame.dtpDate->setDateTime(QDateTime(QDate(2030, 5, 6), QTime(10, 20, 30)));
        frame.cbFontSize->setFocus();
        kav::testing::TypeIntoBox(frame.dtpDate, c.pos, QString::fromLatin1(c.keys));
        frame.cbFontSize->setFocus();  // leaves the box
        EXPECT_EQ(timer.FArriveDate, c.date);
        EXPECT_EQ(timer.FArriveTime, c.time);
        EXPECT_EQ(frame.dtpDate->text().toStdString(), std::string(c.date) + " " + c.time);
    }
}

}  // namespace
}  // namespace kav::editors::timerframe
