// The date and time boxes take digits typed after a click into a part.
#include "common/datetimebox/date_time_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "testing/typed_into_box.h"

namespace kav::common {
namespace {

using kav::testing::TypeIntoBox;

struct Window {
    QWidget window;
    QTimeEdit* time = new QTimeEdit;
    QDateEdit* date = new QDateEdit;
    QDateTimeEdit* both = new QDateTimeEdit;
    QLineEdit* other = new QLineEdit;  // where the focus is before a click

    Window() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{other, time, date, both})
            layout->addWidget(w);
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        both->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        both->setCalendarPopup(true);
        for (QDateTimeEdit* box :
             {static_cast<QDateTimeEdit*>(time), static_cast<QDateTimeEdit*>(date), both})
            TakeTypedDigits(box);
        window.resize(320, 160);
        window.show();
        window.activateWindow();
        other->setFocus();
    }
};

// Each case starts from 2026-12-28 10:00:00, the focus on another box of the window (so that the
// click gives the focus as it does on a desktop), clicks the first character of a part and types.
TEST(DateTimeBox, DigitsTypedAfterAClickReplaceThePartAndRunOn) {
    const QDateTime start(QDate(2026, 12, 28), QTime(10, 0, 0));
    const struct {
        const char* what;
        int box;  // 0 time, 1 date, 2 both
        int pos;  // the first character of the part clicked
        const char* keys;
        QDateTime expected;
    } cases[] = {
        {"the hour", 0, 0, "08", QDateTime(QDate(2026, 12, 28), QTime(8, 0, 0))},
        {"hour, minute and second in a row", 0, 0, "233005",
         QDateTime(QDate(2026, 12, 28), QTime(23, 30, 5))},
        {"the minute alone", 0, 3, "45", QDateTime(QDate(2026, 12, 28), QTime(10, 45, 0))},
        {"the year", 1, 0, "2031", QDateTime(QDate(2031, 12, 28), QTime(0, 0, 0))},
        {"a whole date", 1, 0, "20300115", QDateTime(QDate(2030, 1, 15), QTime(0, 0, 0))},
        {"the day", 1, 8, "05", QDateTime(QDate(2026, 12, 5), QTime(0, 0, 0))},
        {"the month of a target", 2, 5, "03", QDateTime(QDate(2026, 3, 28), QTime(10, 0, 0))},
        {"the hour of a target", 2, 11, "1759", QDateTime(QDate(2026, 12, 28), QTime(17, 59, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        QDateTimeEdit* boxes[] = {w.time, w.date, w.both};
        QDateTimeEdit* box = boxes[c.box];
        box->setDateTime(c.box == 0 ? QDateTime(QDate(2000, 1, 1), start.time()) : start);
        TypeIntoBox(box, c.pos, QString::fromLatin1(c.keys), true);
        if (c.box == 0)
            EXPECT_EQ(box->time(), c.expected.time()) << box->text().toStdString();
        else if (c.box == 1)
            EXPECT_EQ(box->date(), c.expected.date()) << box->text().toStdString();
        else
            EXPECT_EQ(box->dateTime(), c.expected) << box->text().toStdString();
    }
}

// A drag across the text keeps the characters it selected (to copy them), rather than a part.
TEST(DateTimeBox, ADragKeepsItsSelection) {
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.time->setTime(QTime(10, 20, 30));
    auto* line = w.time->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    w.time->setFocus(Qt::MouseFocusReason);
    line->setSelection(0, 5);  // what the drag selected, from the first character to the fifth
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(line->width() / 2, line->height() / 2));
    EXPECT_EQ(line->selectedText().toStdString(), "10:20");
}

}  // namespace
}  // namespace kav::common
