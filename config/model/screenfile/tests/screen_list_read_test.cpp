/*
 * Feeds configuration text to the reader and checks the model that comes out. Some tests hand a
 * parsed object straight to ReadScreenListJson; others write a file and call LoadScreenListFile,
 * which also reports whether the file was found, whether it was damaged, the error and the backup.
 * The environment supplies the ports, adapters and password sealer, so a test that changes it does
 * so before reading. Settings the reader can't use fall into two groups: some are replaced by a
 * default or the first device, others make the whole file count as damaged and leave a default
 * configuration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/passwords/password_seal.h"
#include "config/model/screen/hardware_limits.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/model/screenfile/tests/screen_list_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Members are initialised in the order they are declared, so the clock exists before the
// environment takes its address. GoogleTest makes a new object for each test, so changes to env or
// model don't reach the next one.
class ScreenListReadTest : public ::testing::Test {
  protected:
    kav::win::ManualClock clock;
    TScreenListEnv env = testing::FixtureEnv(clock);
    TScreenListModel model;

    // Goes past the file layer, so no report or backup is involved. Calls within one test share
    // the same model; the tests that run tables of cases make a new model per row instead.
    void Read(const char* json) {
        const ConfigJson o = ConfigJson::parse(json);
        ReadScreenListJson(&o, env, model);
    }
};

// A missing file is an ordinary first start and not damage: both flags stay false, yet the model
// is filled with one sending card, one screen and the first port or adapter of each kind.
TEST_F(ScreenListReadTest, MissingFileGivesTheDefaultConfiguration) {
    TempDir dir;
    const auto report = LoadScreenListFile(dir / "Config" / "ScreenList.sc", env, model);
    EXPECT_FALSE(report.found);
    EXPECT_FALSE(report.damaged);
    ASSERT_EQ(model.tx->TxcCount(), 1);
    ASSERT_EQ(model.tx->ScreenCount(), 1);
    EXPECT_EQ(model.tx->GetScreen(0).TxcInfoCount(), 1);
    // Port numbers count from 1, so 1 goes with the first entry, /dev/ttyS0, checked on the next
    // line.
    EXPECT_EQ(model.tx->SerialPort, 1u);
    EXPECT_EQ(model.communication->tagSerialPort.szComPort, "/dev/ttyS0");
    EXPECT_EQ(model.qiv->QIV_Comm_mode, Serial_connect);
    EXPECT_EQ(model.communication->tagQIVPort.szComPort, "/dev/ttyS0");
    EXPECT_EQ(model.communication->tagNetwork.AdapterID, "eth0");
    EXPECT_EQ(model.communication->tagWireless.AdapterID, "wlan0");
    // The next save is a complete file with empty schedules.
    ConfigJson o;
    BuildScreenListJson(o, *model.tx, *model.qiv, *model.communication, env);
    EXPECT_TRUE(o["TimerSwitchs"].empty());
    EXPECT_TRUE(o["TimerBrights"].empty());
    EXPECT_EQ(o["Screens"].size(), 1u);
}

// The cases fail at different depths: text that doesn't parse, JSON of the wrong shape, and
// well-formed members with a value that can't be used. All have to end the same way, with an error
// text, a backup and a default model.
TEST_F(ScreenListReadTest, DamagedFileIsKeptReportedAndReplacedByDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In the last case a screen holds its stored cards once plus once per copy, so two cards with
    // 65535 copies would make 2 * 65536 = 131072 cards.
    const Case cases[] = {
        {"not JSON", "{\"Tx_Mode\": "},
        {"task date that is no date",
         R"({"Qiv":[{"QIV_Type":1,"Address_No":1}],"QIV_TaskLists":[{"QIV_Type":1,"Address_No":1,)"
         R"("QIV_TaskList":[{"Task_DateTime":"someday"}]}]})"},
        {"a list where an object belongs", "[1,2]"},
        {"screens that are no list", R"({"Tx_Mode": 0, "Screens": 5})"},
        {"more copy screens than the hardware has",
         R"({"Screens":[{"CopyScreenEnable":1,"CopyScreenCount":65535,"Rxcs":[{},{}]}]})"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "ScreenList.sc";
        WriteFileText(file, c.text);
        TScreenListModel m;
        const auto report = LoadScreenListFile(file, env, m);
        EXPECT_TRUE(report.found) << c.name;
        EXPECT_TRUE(report.damaged) << c.name;
        EXPECT_FALSE(report.error.empty()) << c.name;
        // Asserted because the next line reads the file at this path. A failed assertion leaves
        // the whole test, so the cases after it don't run.
        ASSERT_FALSE(report.backup.empty()) << c.name;
        EXPECT_EQ(kav::testing::ReadFileText(report.backup), c.text) << c.name;
        // Loading must not touch the damaged file itself. The defaults go into the model only, and
        // the file keeps its text until something is saved over it.
        EXPECT_EQ(kav::testing::ReadFileText(file), c.text) << c.name;
        EXPECT_EQ(m.tx->ScreenCount(), 1) << c.name;
        EXPECT_EQ(m.tx->SerialPort, 1u) << c.name;
    }
}

// Receiving cards of garbage values once loaded silently, cut to their fields' widths.
TEST_F(ScreenListReadTest, CardsWithValuesOutsideTheirFieldsAreRefused) {
    // Each row pairs a card with the key the error has to name. Many values would look harmless
    // once cut: 4294967296 is 2^32 and its low bits give 0, 256 in eight bits gives 0, 300 gives
    // 44, and 70000 in sixteen bits gives 4464. DoorNum is refused on both sides, at 1 and at 9,
    // while 8 loads below.
    const struct {
        const char* card;
        const char* key;
    } cases[] = {
        {R"({"Width":4294967296})", "Width"},
        {R"({"X":-5})", "X"},
        {R"({"Height":1.5})", "Height"},
        {R"({"Y":"low"})", "Y"},
        {R"({"TxcOrd":9999})", "TxcOrd"},
        {R"({"RealOrd":[1]})", "RealOrd"},
        {R"({"OutputCount":256})", "OutputCount"},
        {R"({"DoorNum":1})", "DoorNum"},
        {R"({"DoorNum":9})", "DoorNum"},
        {R"({"Rxc_Doors":[{"DoorWidth":70000}]})", "DoorWidth"},
        {R"({"Rxc_ChMux":[{"Ch5_Mux":300}]})", "Ch5_Mux"},
        {R"({"Data_Offset_None":0,"DataOffsetTable":[{"DataOffset":-1}]})", "DataOffset"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "ScreenList.sc";
        // The tested card comes second, after a valid one, so the error must say "receiving card
        // 2", counted from 1. An error that always blamed the first card would fail here.
        const std::string text = std::string(R"({"Screens":[{"Rxcs":[{"Width":64},)") + c.card + "]}]}";
        WriteFileText(file, text);
        TScreenListModel m;
        const auto report = LoadScreenListFile(file, env, m);
        EXPECT_TRUE(report.damaged) << c.card;
        EXPECT_NE(report.error.find("receiving card 2"), std::string::npos) << report.error;
        EXPECT_NE(report.error.find(c.key), std::string::npos) << report.error;
        ASSERT_FALSE(report.backup.empty()) << c.card;
        EXPECT_EQ(kav::testing::ReadFileText(report.backup), text) << c.card;
        EXPECT_EQ(m.tx->ScreenCount(), 1) << c.card;
    }
    // Values at the ends of their ranges, as text or as numbers, still load.
    TempDir dir;
    const auto file = dir / "ScreenList.sc";
    // The number 255.0 loads because its fraction is zero, while 1.5 is refused above. Width is
    // given as text to show that range checks work on the converted number.
    WriteFileText(file, R"({"Screens":[{"Rxcs":[{"Width":"65535","X":0,"DoorNum":8,"OutputCount":255.0,)"
                        R"("Rxc_Doors":[{"DoorWidth":65535}],"Rxc_ChMux":[{"Ch31_Mux":255}]}]}]})");
    TScreenListModel m;
    const auto report = LoadScreenListFile(file, env, m);
    // Has to stop here on failure: a default model need not contain a card, and the lines below
    // ask for card 0.
    ASSERT_FALSE(report.damaged) << report.error;
    EXPECT_EQ(m.tx->GetScreen(0).GetRxc(0).Width, 65535u);
    EXPECT_EQ(m.tx->GetScreen(0).GetRxc(0).DoorNum, 8u);
}

TEST_F(ScreenListReadTest, UnpairedSurrogateInAMemberDoesNotDamageTheFile) {
    TempDir dir;
    const auto file = dir / "ScreenList.sc";
    WriteFileText(file, R"({"Tx_Mode": 2, "WIFI_AP_SSID": "Hall\ud800"})");
    TScreenListModel m;
    const auto report = LoadScreenListFile(file, env, m);
    EXPECT_TRUE(report.found);
    EXPECT_FALSE(report.damaged) << report.error;
    EXPECT_EQ(m.tx->Tx_Mode, QIV_Mode);
    EXPECT_EQ(m.communication->tagWireless.Wireless_AP_SSID, "Hall\xEF\xBF\xBD");
}

// The same text in a file is reported as damaged. Given directly to the reader, it simply yields
// the default model.
TEST_F(ScreenListReadTest, TopLevelValueThatIsNotAnObjectGivesDefaults) {
    Read("[1,2]");
    EXPECT_EQ(model.tx->ScreenCount(), 1);
    EXPECT_EQ(model.tx->TxcCount(), 1);
}

// Counts beyond what the hardware has are refused before anything is made for them: a few hundred
// bytes must not turn into millions of cards.
TEST_F(ScreenListReadTest, CountsBeyondTheHardwareAreRefused) {
    // Joins n copies of an item into a JSON list, with a comma before each one but the first: "{}"
    // with n = 2 gives "[{},{}]".
    const auto repeated = [](const char* item, size_t n) {
        std::string list = "[";
        for (size_t i = 0; i < n; ++i)
            list += (i > 0 ? "," : "") + std::string(item);
        return list + "]";
    };
    // Each count is just past its limit. With 16 copies a stored card counts 17 times, so
    // kMaxRxcCountPerScreen / 17 + 1 stored cards exceed the limit whatever its value: for a limit
    // of 100 that is 5 + 1 = 6 cards, or 102 with copies. The nesting case has no large count; its
    // 100000 levels would exhaust the stack of code that calls itself once per level.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"copy screens", R"({"Screens":[{"CopyScreenEnable":1,"CopyScreenCount":17,"Rxcs":[{}]}]})"},
        {"sending cards", R"({"Txcs":)" + repeated("{}", kMaxTxcCount + 1) + "}"},
        {"screens", R"({"Screens":)" + repeated("{}", kMaxScreenCount + 1) + "}"},
        {"cards with their copies", R"({"Screens":[{"CopyScreenEnable":1,"CopyScreenCount":16,"Rxcs":)" +
                                        repeated("{}", kMaxRxcCountPerScreen / 17 + 1) + "}]}"},
        {"nesting", R"({"Txcs":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "ScreenList.sc";
        WriteFileText(file, c.text);
        TScreenListModel m;
        const auto report = LoadScreenListFile(file, env, m);
        EXPECT_TRUE(report.damaged) << c.name;
        EXPECT_FALSE(report.error.empty()) << c.name;
        EXPECT_EQ(m.tx->ScreenCount(), 1) << c.name;
        // Shows that cards from the refused list did not stay behind in the default screen.
        EXPECT_LE(m.tx->GetScreen(0).RxcCount(), 1) << c.name;
    }
    // At the limits the file still loads.
    TempDir dir;
    const auto file = dir / "ScreenList.sc";
    // Sixteen copies are still allowed, and the two stored cards become 2 * (1 + 16) = 34.
    WriteFileText(file, R"({"Screens":[{"CopyScreenEnable":1,"CopyScreenCount":16,"Rxcs":[{},{}]}]})");
    TScreenListModel m;
    const auto report = LoadScreenListFile(file, env, m);
    EXPECT_FALSE(report.damaged) << report.error;
    EXPECT_EQ(m.tx->GetScreen(0).RxcCount(), 34);
}

TEST_F(ScreenListReadTest, TopLevelDefaultsAndMappings) {
    struct Case {
        const char* json;
        std::function<bool(const TScreenListModel&)> check;
        const char* what;
    };
    // The return type is spelled out because a plain lambda would return the settings by value and
    // copy them on each call. The rows capture this helper by reference, so it has to be declared
    // before the table.
    auto w = [](const TScreenListModel& m) -> const kav::link::TWireless& {
        return m.communication->tagWireless;
    };
    // Numbers that name no mode fall back: Tx_Mode 7 to Sync_Mode, AdjustBrightMode 9 to
    // Brightness_Manual, WIFI_ConfigMode 0 to 2. An absent member and an empty one differ: without
    // WIFI_AP_SSID the default name is used, but an empty string stays empty. An address needs
    // four numeric parts, otherwise its default replaces it. Flags accept -1, the form the writer
    // uses for true, as well as a literal true.
    const Case cases[] = {
        {"{}", [](auto& m) { return m.tx->Tx_Mode == Sync_Mode && m.tx->BrightLevel == 255; }, "absent"},
        {"{}",
         [](auto& m) { return m.tx->Rxc_HighRefresh == 1 && m.tx->BrightLevels == kDefaultBrightLevels; },
         "defaults"},
        {R"({"Tx_Mode": 7})", [](auto& m) { return m.tx->Tx_Mode == Sync_Mode; }, "Tx_Mode 7"},
        {R"({"Tx_Mode": 2})",
         [](auto& m) { return m.tx->Tx_Mode == QIV_Mode && m.communication->Tx_Mode == QIV_Mode; },
         "Tx_Mode 2"},
        {R"({"AdjustBrightMode": 9})", [](auto& m) { return m.tx->AdjustBrightMode == Brightness_Manual; },
         "bright 9"},
        {R"({"AdjustBrightMode": 2})", [](auto& m) { return m.tx->AdjustBrightMode == Brightness_Auto; },
         "bright 2"},
        {R"({"WIFI_ConfigMode": 0})", [&](auto& m) { return w(m).Wireless_Config_Mode == 2; }, "config 0"},
        {R"({"WIFI_ConfigMode": 3})", [&](auto& m) { return w(m).Wireless_Config_Mode == 3; }, "config 3"},
        {"{}", [&](auto& m) { return w(m).Wireless_AP_SSID == "QIV-Wlan-K4"; }, "SSID absent"},
        {R"({"WIFI_AP_SSID": ""})", [&](auto& m) { return w(m).Wireless_AP_SSID.empty(); }, "SSID empty"},
        {R"({"TxcArea_Custom": -1})",
         [](auto& m) { return m.tx->TxcArea_Custom && m.communication->DistrDebug; }, "-1"},
        {R"({"TxcArea_Custom": true})", [](auto& m) { return m.tx->TxcArea_Custom; }, "literal true"},
        {R"({"Nic_IPAddress": "10.0.1"})",
         [](auto& m) { return m.communication->tagNetwork.Network_IP == "192.168.192.10"; }, "two dots"},
        {R"({"Nic_IPAddress": "a.b.c.d"})",
         [](auto& m) { return m.communication->tagNetwork.Network_IP == "192.168.192.10"; }, "words"},
        {R"({"Nic_Gateway": "10.1.2.3"})",
         [](auto& m) { return m.communication->tagNetwork.Network_Gateway == "10.1.2.3"; }, "valid gateway"},
        {R"({"WIFI_STA_Subnet": "x"})", [&](auto& m) { return w(m).Wireless_STA_Subnet == "255.255.255.0"; },
         "STA subnet"},
        {R"({"WIFI_AP_IP": "1.2.3"})", [&](auto& m) { return w(m).Wireless_AP_IP == "192.168.0.100"; },
         "AP IP"},
        {R"({"Nic_ConnectMode": 1, "WIFI_ConnectMode": 5})",
         [&](auto& m) {
             // ConnectMode 1 selects Net_connect_STA, while the unknown 5 falls back to
             // Net_connect_AP.
             return m.communication->tagNetwork.Network_Mode == Net_connect_STA &&
                    w(m).Wireless_Mode == Net_connect_AP;
         },
         "net modes"},
        {R"({"SerialPort": "2"})", [](auto& m) { return m.tx->SerialPort == 2; }, "number as text"},
        {R"({"Nic_Port": 70000})", [](auto& m) { return m.communication->tagNetwork.Network_Port == 70000; },
         "port above 16 bits"},
        {R"({"Nic_Port": 4294967295})",
         [](auto& m) { return m.communication->tagNetwork.Network_Port == 4294967295u; }, "largest port"},
    };
    for (const auto& c : cases) {
        // A new model for each row keeps a value set by an earlier row from satisfying a later
        // check.
        TScreenListModel m;
        const ConfigJson o = ConfigJson::parse(c.json);
        ReadScreenListJson(&o, env, m);
        EXPECT_TRUE(c.check(m)) << c.what;
    }
}

// Tx_Mode 1 and Comm_Mode 1 both need a wired adapter. Without one both paths turn to serial, and
// the modes held in tx and qiv have to change together with their counterparts in communication.
// The stored port numbers then decide: 3 is /dev/ttyUSB1 and 2 is /dev/ttyUSB0.
TEST_F(ScreenListReadTest, GigabitPathWithoutWiredAdapterFallsBackToTheSerialCard) {
    env.wiredAdapters.clear();
    Read(R"({"Tx_Mode": 1, "SerialPort": 3, "Comm_Mode": 1, "QIVPort": 2})");
    EXPECT_EQ(model.tx->Tx_Mode, Sync_Mode);
    EXPECT_EQ(model.communication->Tx_Mode, Sync_Mode);
    EXPECT_EQ(model.communication->tagSerialPort.szComPort, "/dev/ttyUSB1");
    EXPECT_EQ(model.qiv->QIV_Comm_mode, Serial_connect);
    EXPECT_EQ(model.communication->QIV_Comm_Mode, Serial_connect);
    EXPECT_EQ(model.communication->tagQIVPort.szComPort, "/dev/ttyUSB0");
}

TEST_F(ScreenListReadTest, VideoProcessorAdapterIsKeptByIdentityOrFallsBackToTheFirst) {
    struct Case {
        const char* json;
        const char* wifiAdapter;
        int wifiOrd;
        const char* nicAdapter;
        int nicOrd;
    };
    // Two wireless adapters are needed to tell a match from the fallback: with one, both would
    // give position 0. Unlike port numbers, these positions count from 0.
    env.wirelessAdapters = {{"wlan0", ""}, {"wlan1", ""}};
    const Case cases[] = {
        {R"({"Comm_Mode": 2, "WIFI_AdapterID": "wlan9", "WIFI_AP_SSID": "kept"})", "wlan0", 0, "", 0},
        {R"({"Comm_Mode": 2, "WIFI_AdapterID": "\\Decive\\NPF_wlan1"})", "wlan1", 1, "", 0},
        {R"({"Comm_Mode": 1, "Nic_AdapterID": "eth1"})", "", 0, "eth1", 1},
        {R"({"Comm_Mode": 1, "Nic_AdapterID": "\\Decive\\NPF_eth7"})", "", 0, "eth0", 0},
    };
    for (const auto& c : cases) {
        TScreenListModel m;
        const ConfigJson o = ConfigJson::parse(c.json);
        ReadScreenListJson(&o, env, m);
        if (*c.wifiAdapter != 0) {
            EXPECT_EQ(m.communication->tagWireless.AdapterID, c.wifiAdapter) << c.json;
            EXPECT_EQ(m.qiv->Wifi_Ord, c.wifiOrd) << c.json;
        }
        if (*c.nicAdapter != 0) {
            EXPECT_EQ(m.communication->tagNetwork.AdapterID, c.nicAdapter) << c.json;
            EXPECT_EQ(m.qiv->Nic_Ord, c.nicOrd) << c.json;
        }
    }
    // Falling back to another adapter must not discard the settings stored beside it, here the
    // network name.
    Read(R"({"Comm_Mode": 2, "WIFI_AdapterID": "wlan9", "WIFI_AP_SSID": "kept"})");
    EXPECT_EQ(model.communication->tagWireless.Wireless_AP_SSID, "kept");
}

TEST_F(ScreenListReadTest, WrittenAdapterHasNoWindowsPrefix) {
    auto m = testing::FixtureModel();
    // The writer drops the same prefix that the reader accepts, so a file in the old form is
    // brought to the plain name by its next save.
    m.communication->tagNetwork.AdapterID = "\\Decive\\NPF_eth1";
    ConfigJson o;
    BuildScreenListJson(o, *m.tx, *m.qiv, *m.communication, env);
    EXPECT_EQ(o["Nic_AdapterID"], "eth1");
}

// The path outranks the number. In the first row the file says port 3, but /dev/ttyUSB3 is now
// second in the list, so the number becomes 2. In the last row 0 selects no port, and the name
// stays empty although a port exists.
TEST_F(ScreenListReadTest, SerialPortIsFoundAgainByItsDevicePath) {
    struct Case {
        std::vector<std::string> ports;
        const char* json;
        std::uint32_t number;
        const char* name;
    };
    const Case cases[] = {
        // The adapter moved to another place of the list: its path finds it.
        {{"/dev/ttyS0", "/dev/ttyUSB3"},
         R"({"SerialPort": 3, "SerialPortPath": "/dev/ttyUSB3"})",
         2,
         "/dev/ttyUSB3"},
        // Unplugged: the number stays and the path is kept for when it comes back.
        {{"/dev/ttyS0"}, R"({"SerialPort": 3, "SerialPortPath": "/dev/ttyUSB3"})", 3, "/dev/ttyUSB3"},
        // A file without the path: the number is the n-th port.
        {{"/dev/ttyS0", "/dev/ttyUSB0"}, R"({"SerialPort": 2})", 2, "/dev/ttyUSB0"},
        {{"/dev/ttyS0"}, R"({"SerialPort": 0})", 0, ""},
    };
    for (const auto& c : cases) {
        env.serialPorts = c.ports;
        TScreenListModel m;
        const ConfigJson o = ConfigJson::parse(c.json);
        ReadScreenListJson(&o, env, m);
        EXPECT_EQ(m.tx->SerialPort, c.number) << c.json;
        EXPECT_EQ(m.communication->tagSerialPort.szComPort, c.name) << c.json;
    }
}

TEST_F(ScreenListReadTest, WifiPasswordsAreStoredProtectedAndOldClearTextStillReads) {
    TempDir dir;
    // The environment keeps a plain pointer to this local sealer, so reading and writing through
    // env have to end before the test does.
    kav::common::PasswordSealer sealer(dir / "key");
    env.sealer = &sealer;
    auto m = testing::FixtureModel();
    m.communication->tagWireless.Wireless_STA_Password = "s3cret\"/";
    ConfigJson o;
    BuildScreenListJson(o, *m.tx, *m.qiv, *m.communication, env);
    const std::string stored = o["WIFI_STA_Password"];
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    // Searches the text as it would be stored as well as the single member, so a copy of the
    // password under another key would be found too.
    EXPECT_EQ(WriteConfigJsonText(o).find("s3cret"), std::string::npos);
    TScreenListModel back;
    ReadScreenListJson(&o, env, back);
    EXPECT_EQ(back.communication->tagWireless.Wireless_STA_Password, "s3cret\"/");
    // Text that was not sealed is taken as it stands, which keeps files with clear passwords
    // readable.
    Read(R"({"WIFI_AP_Password": "old clear"})");
    EXPECT_EQ(model.communication->tagWireless.Wireless_AP_Password, "old clear");
    // The same key file opens it again; a new key file does not.
    kav::common::PasswordSealer again(dir / "key");
    // A second sealer on the same path opens the text, so the key comes from the file and not from
    // the memory of the first one.
    EXPECT_EQ(again.Open(stored), "s3cret\"/");
    EXPECT_EQ(std::filesystem::status(dir / "key").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(ScreenListReadTest, WithoutAGivenSealerTheInstallationKeyStillSeals) {
    // Stays in scope to the end of the test so that writing and reading below work with the same
    // program folder, and with it the same key.
    kav::testing::TempProgramFolder home;
    env.sealer = nullptr;
    auto m = testing::FixtureModel();
    m.communication->tagWireless.Wireless_AP_Password = "open sesame";
    ConfigJson o;
    BuildScreenListJson(o, *m.tx, *m.qiv, *m.communication, env);
    const std::string stored = o["WIFI_AP_Password"];
    // Checked on the stored text because the read-back below would also succeed if the password
    // had been written in clear.
    EXPECT_TRUE(kav::common::PasswordSealer::IsSealed(stored)) << stored;
    TScreenListModel back;
    ReadScreenListJson(&o, env, back);
    EXPECT_EQ(back.communication->tagWireless.Wireless_AP_Password, "open sesame");
}

TEST(SaveJsonFileTest, CreatesOnlyTheLastFolderLevel) {
    TempDir dir;
    EXPECT_TRUE(SaveJsonFile(dir / "Config" / "a.sc", ConfigJson{{"a", 1}}));
    // Fixes the exact bytes: CR LF line ends, an indent of one space and no line end after the
    // last brace.
    EXPECT_EQ(kav::testing::ReadFileText(dir / "Config" / "a.sc"), "{\r\n \"a\": 1\r\n}");
    // Here two levels are missing. The save has to fail without creating the first of them, so a
    // wrong path leaves no stray folders.
    EXPECT_FALSE(SaveJsonFile(dir / "missing" / "Config" / "a.sc", ConfigJson{{"a", 1}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace kav::cfg
