/*
 * Checks the starting state of a new device record, the assignment of parameter records and task
 * lists, and the conversion of a local time to a day count. The assignment tests compare source
 * and target afterwards, then pass a foreign class or change the copy to show where the limits
 * lie.
 */
#include <gtest/gtest.h>

#include "config/model/qiv/qiv.h"
#include "config/model/screen/txc_info.h"

namespace kav::cfg {
namespace {

TEST(TqivTest, NewInstanceHoldsOneDefaultEntryInEachList) {
    Tqiv qiv;
    ASSERT_EQ(qiv.GetQIV_paraCount(), 1);
    ASSERT_EQ(qiv.GetQIV_fileparaCount(), 1);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 1);
    EXPECT_EQ(qiv.Equipment, 0);
    EXPECT_EQ(qiv.QIV_Comm_mode, Serial_connect);
    const TQIV_para& p = qiv.GetQIV_para(0);
    // Comparing with another new record cannot reveal a changed default, so the lines below pin
    // single values.
    EXPECT_EQ(p, TQIV_para{});
    EXPECT_EQ(p.Address_No, 1);
    EXPECT_EQ(p.LED_W, 3840);
    EXPECT_EQ(p.Win3_X, 200);
    EXPECT_EQ(p.Win4_Source, 3);
    EXPECT_TRUE(p.Out_Switch);
    EXPECT_EQ(p.FastCut_Source, 6);
    EXPECT_EQ(p.HDMI2_EDID_W, 1920);
    EXPECT_EQ(p.VGA_Cut_H, 480);
    EXPECT_EQ(p.Out4_W, 2048);
    EXPECT_EQ(qiv.GetQIV_TaskList(0).Address_No, 1);
    EXPECT_EQ(qiv.GetQIV_TaskList(0).QIV_TaskCount(), 0);
    // With one entry, index 1 is just past the end and -1 just before the start; both must throw.
    EXPECT_THROW(qiv.GetQIV_para(1), EListError);
    EXPECT_THROW(qiv.DeleteQIV_TaskLists(-1), EListError);
    qiv.QIV_parasClear();
    EXPECT_EQ(qiv.GetQIV_paraCount(), 0);
}

TEST(TQIV_paraTest, AssignCopiesEveryFieldAndRefusesOtherClasses) {
    TQIV_para source;
    source.QIV_Type = 0x1234;
    source.VGA_X = -7;
    source.LOGO_File = "logo.png";
    source.Testpattern = 5;
    source.MCURAM_ReadWrite = 9;
    source.FastCut_Switch = true;
    TQIV_para target;
    // The records must differ first, or the equality after Assign would prove nothing.
    EXPECT_NE(target, source);
    target.Assign(source);
    EXPECT_EQ(target, source);
    EXPECT_EQ(target.LOGO_File, "logo.png");
    // Assign accepts a TPersistent reference, so a wrong class shows only at run time, as
    // EConvertError.
    TTxcPortInfo other;
    EXPECT_THROW(target.Assign(other), EConvertError);
}

TEST(TQIV_TaskListTest, AssignLeavesOnlyIndependentCopiesOfTheSourceTasks) {
    TQIV_TaskList source;
    source.QIV_Type = 7;
    source.Address_No = 3;
    source.AddQIV_Task(std::make_unique<TQIV_OneTask>(0, 1, 45000.5));
    source.AddQIV_Task(std::make_unique<TQIV_OneTask>(1, 0, 45001.25));
    source.GetQIV_Task(1).Task_ModeByte1 = 4;
    TQIV_TaskList target;
    // Three old tasks against two in the source: a count of 2 afterwards shows they were dropped,
    // as overwriting in place would leave 3 and appending would give 5.
    for (int i = 0; i < 3; ++i)
        target.AddQIV_Task(std::make_unique<TQIV_OneTask>(5, 1, 1.0));
    target.Assign(source);
    ASSERT_EQ(target.QIV_TaskCount(), 2);
    EXPECT_EQ(target.QIV_Type, 7);
    EXPECT_EQ(target.Address_No, 3);
    EXPECT_EQ(target.GetQIV_Task(1), source.GetQIV_Task(1));
    // A change to the copy must not reach the source, whose state stays 1.
    target.GetQIV_Task(0).Task_State = 9;
    EXPECT_EQ(source.GetQIV_Task(0).Task_State, 1);
    EXPECT_NE(&target.GetQIV_Task(0), &source.GetQIV_Task(0));
}

TEST(ToDateTimeTest, MapsLocalWallTimeToDayCount) {
    using namespace std::chrono;
    // Noon of 2020-01-01 local time: build it through mktime so that the zone does not matter.
    std::tm tm{};
    tm.tm_year = 120;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    // With -1, mktime works out itself whether daylight saving applies, so 12 stays the local hour
    // in any zone.
    tm.tm_isdst = -1;
    const auto t = system_clock::from_time_t(std::mktime(&tm));
    EXPECT_DOUBLE_EQ(ToDateTime(t), 43831.5);
}

}  // namespace
}  // namespace kav::cfg
