/*
 * Writes the fixture configuration, reads it back and checks that nothing is lost or moved. Build
 * turns a model into its JSON object, which serves as the common form for comparing two models and
 * for looking at keys and their order. One test compares the saved bytes with a golden file, one
 * reads the file back, and the others examine the object directly. State that the object can't
 * show, such as copied cards, is checked on the model itself.
 */
#include <gtest/gtest.h>

#include "config/model/screenfile/screen_list_file.h"
#include "config/model/screenfile/tests/screen_list_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;

class ScreenListRoundTripTest : public ::testing::Test {
  protected:
    kav::win::ManualClock clock;
    TScreenListEnv env = testing::FixtureEnv(clock);
    TScreenListModel model = testing::FixtureModel();
    TempDir dir;

    // Uses env as it stands at the moment of the call, so a test can switch schedules off first
    // and build afterwards.
    ConfigJson Build(const TScreenListModel& m) {
        ConfigJson o;
        BuildScreenListJson(o, *m.tx, *m.qiv, *m.communication, env);
        return o;
    }
};

TEST_F(ScreenListRoundTripTest, WrittenFileMatchesTheGoldenLayout) {
    // The Config folder doesn't exist yet, so the save has to create it.
    const auto file = dir / "Config" / "ScreenList.sc";
    ASSERT_TRUE(SaveScreenListFile(file, *model.tx, *model.qiv, *model.communication, env));
    const std::string golden =
        ReadFileText(std::filesystem::path(KAV_SCREENFILE_TEST_DATA) / "screenlist_golden.sc");
    // Tells missing or empty test data apart from a changed layout.
    ASSERT_FALSE(golden.empty());
    const std::string written = ReadFileText(file);
    // An expectation and not an assertion, because the lines below must still run on a mismatch to
    // store the written text.
    EXPECT_EQ(written, golden);
    // Keep what was written for a look when the layout changed.
    if (written != golden)
        kav::testing::WriteFileText(
            std::filesystem::path(KAV_SCREENFILE_TEST_OUTPUT) / "screenlist_written.sc", written);
}

TEST_F(ScreenListRoundTripTest, EveryMemberReadsBackEqual) {
    const auto file = dir / "ScreenList.sc";
    ASSERT_TRUE(SaveScreenListFile(file, *model.tx, *model.qiv, *model.communication, env));
    TScreenListModel back;
    const auto report = LoadScreenListFile(file, env, back);
    EXPECT_TRUE(report.found);
    EXPECT_FALSE(report.damaged);
    // Covers what the writer puts into the object. A member the writer leaves out would be absent
    // on both sides and still compare equal, hence the separate checks that follow.
    EXPECT_EQ(Build(back), Build(model));

    // What the rebuilt object cannot show: derived and regenerated state.
    ASSERT_EQ(back.tx->ScreenCount(), 3);
    EXPECT_EQ(back.tx->GetScreen(2).RxcCount(), 4);  // two stored cards and one copy screen
    // Cards 0 and 1 are the stored ones and 2 and 3 their copies, so card 3 belongs to copy 1.
    EXPECT_EQ(back.tx->GetScreen(2).GetRxc(3).CopyScreenOrd, 1);
    EXPECT_EQ(back.tx->GetScreen(0).GetRxc(1).Data_Offset[5], 77);
    EXPECT_EQ(back.tx->GetScreen(1).DPara().Custom_GAMR, model.tx->GetScreen(1).DPara().Custom_GAMR);
    EXPECT_EQ(back.tx->GetTxc(1).Addr, 0xF001);
    EXPECT_EQ(back.qiv->GetQIV_para(0), model.qiv->GetQIV_para(0));
    EXPECT_EQ(back.qiv->GetQIV_filepara(0), model.qiv->GetQIV_para(0));
    ASSERT_EQ(back.qiv->GetQIV_TaskList(0).QIV_TaskCount(), 2);
    EXPECT_EQ(back.qiv->GetQIV_TaskList(0).GetQIV_Task(0), model.qiv->GetQIV_TaskList(0).GetQIV_Task(0));
    EXPECT_EQ(back.qiv->GetQIV_TaskList(0).GetQIV_Task(1), model.qiv->GetQIV_TaskList(0).GetQIV_Task(1));
    EXPECT_EQ(back.communication->tagWireless.Wireless_AP_SSID, "Hall \"A\"/1");
    EXPECT_EQ(back.communication->tagWireless.Wireless_STA_SSID, "Caf\xc3\xa9");
    EXPECT_EQ(back.communication->tagSerialPort.szComPort, "/dev/ttyUSB0");
    EXPECT_EQ(back.communication->tagQIVPort.szComPort, "/dev/ttyUSB1");
    // The fixture doesn't set this flag; reading derives it from TxcArea_Custom, which the fixture
    // sets to true.
    EXPECT_TRUE(back.communication->DistrDebug);
}

TEST_F(ScreenListRoundTripTest, QivEntryHasEveryParameterMemberInOrder) {
    const ConfigJson o = Build(model);
    const ConfigJson& entry = o["Qiv"][0];
    // Asserted because fixed positions are used below. Positions count from 0, so the last of the
    // 149 members is at 148, right after keys[147].
    ASSERT_EQ(entry.size(), 149u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : entry.items())
        keys.push_back(k);
    EXPECT_EQ(keys.front(), "QIV_Type");
    EXPECT_EQ(keys[17], "Dynamiccontrast");
    EXPECT_EQ(keys[100], "DP1_Cut_W");
    EXPECT_EQ(keys[103], "DP1_Cut_Y");
    // The key is spelled differently from the field MCURAM_ReadWrite. It is part of the file
    // layout, so renaming it would stop stored files from matching.
    EXPECT_EQ(keys[147], "MCURAM_ReadWirte");
    EXPECT_EQ(keys.back(), "LOGO_Type");
    EXPECT_EQ(entry["VGA_X"], -12);
    // Flags are written as numbers, -1 for true and 0 for false, while VGA_X above keeps its sign
    // as an ordinary number.
    EXPECT_EQ(entry["ResoOut_Mode"], -1);
    EXPECT_EQ(entry["Out_Switch"], 0);
    EXPECT_FALSE(entry.contains("LOGO_File"));
}

// Compares the whole list of keys, so an added, missing or moved member fails here by name. A new
// member has to be entered at its place in this list as well as in the golden file.
TEST_F(ScreenListRoundTripTest, TopLevelMembersAreBuiltInOrder) {
    const ConfigJson o = Build(model);
    std::vector<std::string> keys;
    for (const auto& [k, v] : o.items())
        keys.push_back(k);
    const std::vector<std::string> expected = {"TxcArea_Custom",   "Tx_Mode",
                                               "RxcModeIndex",     "SerialPort",
                                               "SerialPortPath",   "Nic_Ord",
                                               "Rxc_HighRefresh",  "Comm_Mode",
                                               "QIVPort",          "QIVPortPath",
                                               "Nic_ConnectMode",  "Nic_AdapterID",
                                               "Nic_IPAddress",    "Nic_Subnet",
                                               "Nic_Gateway",      "Nic_MACAddr",
                                               "Nic_Port",         "WIFI_ConnectMode",
                                               "WIFI_ConfigMode",  "WIFI_AdapterID",
                                               "WIFI_AP_SSID",     "WIFI_AP_Secret",
                                               "WIFI_AP_Password", "WIFI_AP_Channel",
                                               "WIFI_AP_IP",       "WIFI_AP_Port",
                                               "WIFI_STA_SSID",    "WIFI_STA_Password",
                                               "WIFI_STA_StaIP",   "WIFI_STA_IP",
                                               "WIFI_STA_Subnet",  "WIFI_STA_Gateway",
                                               "WIFI_STA_Port",    "BrightSetMode",
                                               "AdjustBrightMode", "BrightLevel",
                                               "BrightLevels",     "Txcs",
                                               "Screens",          "TimerSwitchs",
                                               "TimerBrights",     "Qiv",
                                               "QIV_TaskLists"};
    EXPECT_EQ(keys, expected);
}

TEST_F(ScreenListRoundTripTest, TaskListsAreEmptyWhenSchedulesAreOff) {
    // The fixture model still holds two tasks; the switch affects what is written and leaves the
    // model alone.
    env.schedulesEnabled = false;
    const ConfigJson o = Build(model);
    // The entry for the device remains and only its inner list is empty. That keeps QIV_Type and
    // Address_No, which are checked after reading back.
    ASSERT_EQ(o["QIV_TaskLists"].size(), 1u);
    EXPECT_TRUE(o["QIV_TaskLists"][0]["QIV_TaskList"].empty());
    TScreenListModel back;
    ReadScreenListJson(&o, env, back);
    EXPECT_EQ(back.qiv->GetQIV_TaskList(0).QIV_TaskCount(), 0);
    EXPECT_EQ(back.qiv->GetQIV_TaskList(0).QIV_Type, 0x0801);
    EXPECT_EQ(back.qiv->GetQIV_TaskList(0).Address_No, 2);
}

}  // namespace
}  // namespace kav::cfg
