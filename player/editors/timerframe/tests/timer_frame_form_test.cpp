#include "player/editors/timerframe/timer_frame_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "player/editors/timerframe/time_format_form.h"
#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"
#include "testing/temp_program_folder.h"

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

}  // namespace
}  // namespace kav::editors::timerframe
