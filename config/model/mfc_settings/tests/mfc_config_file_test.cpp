/*
 * Checks that settings survive the trip between tag_MfcConfig and INI text, using either a file in
 * a temporary program folder or an IniFile held in memory. The cases cover defaults for absent
 * keys, conversion of stored positions, fallbacks for odd numbers, round trips and a failed write.
 * Tests that go through SysSetupFilePath create a TempProgramFolder first, and all but the failure
 * test then create its Config folder.
 */
#include <gtest/gtest.h>

#include <system_error>

#include "config/model/mfc_settings/mfc_config_file.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;
using kav::testing::WriteFileText;

// Parses the text in memory and reads it into a fresh config, so a case needs no file and sees no
// values from an earlier case.
tag_MfcConfig ReadText(const std::string& text) {
    win::IniFile ini{std::filesystem::path()};
    ini.LoadText(text);
    tag_MfcConfig config;
    ReadMfcConfig(ini, config);
    return config;
}

// An empty file, a missing file and DefaultMfcConfig must all give the same settings. BRI_TYPE has
// no key, so each config gets the same value by hand before the comparisons.
TEST(MfcConfigFileTest, EmptyFileReadsAsDefaults) {
    TempProgramFolder home;
    std::filesystem::create_directories(home / "Config");
    WriteFileText(SysSetupFilePath(), "");
    tag_MfcConfig c;
    c.BRI_TYPE = BRI_Type_BH1750;  // not stored: keeps its value
    ReadMfcConfig(SysSetupFilePath(), c);

    EXPECT_EQ(c.TP_Type, 2);
    EXPECT_EQ(c.TP_Inner_Fan_Value0, 60);
    EXPECT_EQ(c.TP_Inner_Fan_Value1, 57);
    EXPECT_EQ(c.TP_Inner_Air_Value0, 60);
    EXPECT_EQ(c.TP_Inner_Air_Value1, 57);
    EXPECT_EQ(c.TP_Unit, 1);
    EXPECT_EQ(c.HUM_Type, 2);
    EXPECT_TRUE(c.SM_Enabled);
    EXPECT_EQ(c.SM_Alarm_Power, MfcIO_None);
    EXPECT_FALSE(c.No_Signal_Check);
    EXPECT_EQ(c.No_Signal_Time, 100);
    EXPECT_TRUE(c.BRI_Enabled);
    EXPECT_FALSE(c.BRI_Auto);
    EXPECT_EQ(c.BRI_TYPE, BRI_Type_BH1750);
    const uint16_t bri[] = {c.BRI_Value0,  c.BRI_Value1,  c.BRI_Value2,  c.BRI_Value3,
                            c.BRI_Value4,  c.BRI_Value5,  c.BRI_Value6,  c.BRI_Value7,
                            c.BRI_Value8,  c.BRI_Value9,  c.BRI_Value10, c.BRI_Value11,
                            c.BRI_Value12, c.BRI_Value13, c.BRI_Value14, c.BRI_Value15};
    const uint16_t expectedBri[] = {10,  24,   60,   148,  280,  437,   550,   693,
                                    873, 1100, 1793, 3336, 6207, 11551, 21495, 40000};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(bri[i], expectedBri[i]) << i;
    // The default role depends on the output number, so one shared default for all eight outputs
    // would fail here.
    const TMfcIO_Type roles[] = {c.Mfc_IO1_Status, c.Mfc_IO2_Status, c.Mfc_IO3_Status, c.Mfc_IO4_Status,
                                 c.Mfc_IO5_Status, c.Mfc_IO6_Status, c.Mfc_IO7_Status, c.Mfc_IO8_Status};
    const TMfcIO_Type expectedRoles[] = {MfcIO_Power,          MfcIO_Power,         MfcIO_Power,
                                         MfcIO_Power,          MfcIO_Fan,           MfcIO_Fan,
                                         MfcIO_AirConditioner, MfcIO_AirConditioner};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(roles[i], expectedRoles[i]) << i;
    const bool enabled[] = {c.Mfc_IO1_Enabled, c.Mfc_IO2_Enabled, c.Mfc_IO3_Enabled, c.Mfc_IO4_Enabled,
                            c.Mfc_IO5_Enabled, c.Mfc_IO6_Enabled, c.Mfc_IO7_Enabled, c.Mfc_IO8_Enabled};
    for (bool e : enabled)
        EXPECT_TRUE(e);
    EXPECT_FALSE(c.Mfc_IO_Custom);
    EXPECT_TRUE(c.Mfc_IO_PowOnSet);
    EXPECT_EQ(c.Mfc_IO_DelayTime, 3u);
    EXPECT_EQ(c.Mfc_IO_Status, 0u);
    EXPECT_EQ(c.AUDIO_MCLK, 0);
    EXPECT_EQ(c.AUDIO_FPS, 0);

    // Reading wrote nothing back.
    EXPECT_EQ(ReadFileText(SysSetupFilePath()), "");
    // A missing file reads the same.
    tag_MfcConfig fromMissing;
    fromMissing.BRI_TYPE = BRI_Type_BH1750;
    ReadMfcConfig(home / "Config" / "none.ini", fromMissing);
    EXPECT_EQ(fromMissing, c);
    tag_MfcConfig defaults = DefaultMfcConfig();
    defaults.BRI_TYPE = BRI_Type_BH1750;
    EXPECT_EQ(defaults, c);
}

TEST(MfcConfigFileTest, DefaultsRoundTripThroughTheFile) {
    TempProgramFolder home;
    std::filesystem::create_directories(home / "Config");
    tag_MfcConfig defaults = DefaultMfcConfig();
    WriteMfcConfig(SysSetupFilePath(), defaults);
    tag_MfcConfig back;
    ReadMfcConfig(SysSetupFilePath(), back);
    EXPECT_EQ(back, defaults);
    // The raw text is searched because list positions are stored, not values: TP_Type 2 appears as
    // TP_Type_Index=1, and the air-conditioner role of output 8 as index 3. A key missing on the
    // left side gives npos, the largest value, and fails the comparison.
    std::string text = ReadFileText(SysSetupFilePath());
    EXPECT_NE(text.find("[MfcConfig]"), std::string::npos);
    // Keys are written in their fixed order.
    EXPECT_LT(text.find("TP_Type_Index=1"), text.find("TP_Inner_Fan_Value0=60"));
    EXPECT_LT(text.find("BRI_Value15=40000"), text.find("Mfc_IO1_Enabled=1"));
    EXPECT_LT(text.find("Mfc_IO8_Status_Index=3"), text.find("Mfc_IO_Custom=0"));
    EXPECT_LT(text.find("Mfc_IO_Custom=0"), text.find("Mfc_IO_PowOnSet=1"));
    EXPECT_LT(text.find("AUDIO_MCLK=0"), text.find("AUDIO_FPS=0"));
}

// Each case supplies one key and checks the field it should affect. Some checks look at a derived
// field: with only TP_Inner_Fan_Value0=45 present, TP_Inner_Fan_Value1 becomes 45 - 3 = 42.
TEST(MfcConfigFileTest, KeyConversions) {
    struct Case {
        std::string text;
        std::function<bool(const tag_MfcConfig&)> check;
        const char* what;
    };
    // Numbers are cut to the field's width before they are looked up. 259 keeps its low byte, 259
    // - 256 = 3, and gives the air conditioner; uncut it would be out of range and fall back to
    // power, as 7 does. In the same way 256 becomes position 0, and a No_Signal_Time of 70000
    // becomes 4464. An out-of-range output role falls back to power, but an alarm role to none.
    const Case cases[] = {
        {"[MfcConfig]\nTP_Inner_Fan_Value0=45\n", [](auto& c) { return c.TP_Inner_Fan_Value1 == 42; },
         "fan off"},
        {"[MfcConfig]\nTP_Inner_Air_Value0=30\n", [](auto& c) { return c.TP_Inner_Air_Value1 == 27; },
         "air off"},
        {"[MfcConfig]\nMfc_IO3_Status_Index=7\n", [](auto& c) { return c.Mfc_IO3_Status == MfcIO_Power; },
         "io 7"},
        {"[MfcConfig]\nMfc_IO3_Status_Index=0\n", [](auto& c) { return c.Mfc_IO3_Status == MfcIO_None; },
         "io 0"},
        {"[MfcConfig]\nMfc_IO5_Status_Index=259\n",
         [](auto& c) { return c.Mfc_IO5_Status == MfcIO_AirConditioner; }, "index truncated to a byte"},
        {"[MfcConfig]\nTP_Type_Index=0\n", [](auto& c) { return c.TP_Type == 1; }, "type 0"},
        {"[MfcConfig]\nTP_Type_Index=256\n", [](auto& c) { return c.TP_Type == 1; },
         "type 256 is position 0"},
        {"[MfcConfig]\nTP_Unit_Index=1\n", [](auto& c) { return c.TP_Unit == 2; }, "unit"},
        {"[MfcConfig]\nHUM_Type_Index=5\n", [](auto& c) { return c.HUM_Type == 2; }, "humidity"},
        {"[MfcConfig]\nSM_Alarm_Power_Index=3\n",
         [](auto& c) { return c.SM_Alarm_Power == MfcIO_AirConditioner; }, "alarm 3"},
        {"[MfcConfig]\nSM_Alarm_Power_Index=4\n", [](auto& c) { return c.SM_Alarm_Power == MfcIO_None; },
         "alarm 4"},
        {"[MfcConfig]\nNo_Signal_Time=70000\n", [](auto& c) { return c.No_Signal_Time == 70000 - 65536; },
         "truncated to 16 bits"},
        {"[mfcconfig]\nsm_enabled=0\n", [](auto& c) { return !c.SM_Enabled; }, "names without case"},
        {"[Other]\nSM_Enabled=0\n", [](auto& c) { return c.SM_Enabled; }, "other section"},
        {"[MfcConfig]\nMfc_IO_Status=4294967295\n", [](auto& c) { return c.Mfc_IO_Status == 0xFFFFFFFFu; },
         "full 32 bits"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(ReadText(c.text))) << c.what;
}

// Writing the alarm role loses information: fan is stored as position 0 and comes back as none,
// although reading accepts position 3 as air conditioner.
TEST(MfcConfigFileTest, AlarmPowerOtherThanPowerIsWrittenAsNone) {
    tag_MfcConfig c = DefaultMfcConfig();
    c.SM_Alarm_Power = MfcIO_Fan;
    win::IniFile ini{std::filesystem::path()};
    WriteMfcConfig(ini, c);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(ini.ReadInteger("MfcConfig", "SM_Alarm_Power_Index", -1), 0);
    tag_MfcConfig back;
    ReadMfcConfig(ini, back);
    EXPECT_EQ(back.SM_Alarm_Power, MfcIO_None);
}

// Many values differ from what absent keys would give, so a key that is not written or not read
// shows up in the final comparison.
TEST(MfcConfigFileTest, EveryStoredFieldRoundTrips) {
    TempProgramFolder home;
    std::filesystem::create_directories(home / "Config");
    // Another section of the file survives the write.
    WriteFileText(SysSetupFilePath(), "[Other]\nKeep=yes\n");

    tag_MfcConfig c;
    c.TP_Type = 1;
    c.TP_Inner_Fan_Value0 = 50;
    // 41 is not 50 - 3 = 47, so a stored off value must win over the derived one; 61 against 65 -
    // 3 = 62 below does the same.
    c.TP_Inner_Fan_Value1 = 41;
    c.TP_Inner_Air_Value0 = 65;
    c.TP_Inner_Air_Value1 = 61;
    c.TP_Unit = 2;
    c.HUM_Type = 2;
    c.SM_Enabled = false;
    // Power is the one role besides none that survives writing; another role would come back as
    // none and break the comparison.
    c.SM_Alarm_Power = MfcIO_Power;
    c.No_Signal_Check = true;
    c.No_Signal_Time = 250;
    c.BRI_Enabled = false;
    c.BRI_Auto = true;
    c.BRI_Value0 = 1;
    c.BRI_Value7 = 777;
    c.BRI_Value15 = 65535;
    c.Mfc_IO1_Enabled = false;
    c.Mfc_IO1_Status = MfcIO_None;
    c.Mfc_IO2_Status = MfcIO_Fan;
    c.Mfc_IO4_Enabled = true;
    c.Mfc_IO4_Status = MfcIO_AirConditioner;
    c.Mfc_IO8_Status = MfcIO_Power;
    c.Mfc_IO_PowOnSet = false;
    // Above 65535, so the delay must be stored and read with more than 16 bits.
    c.Mfc_IO_DelayTime = 100000;
    // Sets the highest and the lowest of 32 bits, so a narrowing or a clamp to the signed range
    // would show.
    c.Mfc_IO_Status = 0x80000001u;
    c.Mfc_IO_Custom = true;
    c.AUDIO_MCLK = 12288;
    c.AUDIO_FPS = 48000;
    WriteMfcConfig(SysSetupFilePath(), c);

    tag_MfcConfig back;
    ReadMfcConfig(SysSetupFilePath(), back);
    EXPECT_EQ(back, c);
    win::IniFile ini(SysSetupFilePath());
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "yes");
}

TEST(MfcConfigFileTest, WriteFailureIsReported) {
    TempProgramFolder home;
    // A file where the folder should be: the settings cannot be written.
    WriteFileText(home / "Config", "not a folder");
    EXPECT_THROW(WriteMfcConfig(SysSetupFilePath(), DefaultMfcConfig()), std::system_error);
}

}  // namespace
}  // namespace kav::cfg
