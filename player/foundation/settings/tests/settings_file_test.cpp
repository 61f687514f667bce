/*
 * Runs the settings readers and writers on real ini files in a temporary program folder. Many
 * tests write a file by hand, load it, and then check the store and the file separately, because a
 * reader may change one and leave the other alone. Round trips load into a fresh
 * KavrinovaSettings, so a value can only have come from the file or a default. Whole-file
 * comparisons pin the order of sections and keys. The timer list tests work on the store alone and
 * need no file.
 */
#include "player/foundation/settings/settings_file.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::common::DefaultPasswordKeyFile;
using kav::common::PasswordSealer;
using kav::testing::ReadFileText;
using kav::testing::WriteFileText;
using kav::win::IniFile;

// Distinctive enough to search for in the file text, where it must never appear in clear.
constexpr const char* kAdmin = "install-admin-pw";

class SettingsFileTest : public ::testing::Test {
  protected:
    // LoadGlobalSettings needs both before it runs: the password for a user section without one,
    // and the texture limits to judge window sizes. With these limits a side of 8193 is refused.
    SettingsFileTest() {
        store.installationAdminPassword = kAdmin;
        store.displayCaps.maxTextureWidth = 8192;
        store.displayCaps.maxTextureHeight = 8192;
    }

    // The start-up order of the program: auto-start keys, the global settings, then (after the
    // configuration library is bound) the notification and the gigabit packet sizes.
    void StartUp() {
        // Must come first on a new file. It creates [Settings], so LoadGlobalSettings then fills
        // in the missing keys one by one, which gives gStaticTime 30. Without it the section is
        // written whole, and the same key gets 5.
        LoadAutoStartSettings(store, file);
        LoadGlobalSettings(store, file);
        LoadNotificationSettings(store, file);
        LoadGigabitPacketSettings(store, file);
    }

    // Opens the file anew, so it sees what is on disk and not what the store holds. A missing key
    // fails the test but lets it run on.
    std::string Read(std::string_view section, std::string_view key) {
        IniFile ini(file);
        EXPECT_TRUE(ini.ValueExists(section, key)) << section << "/" << key;
        return ini.ReadString(section, key, "<missing>");
    }

    // The order of these members matters: the temporary program folder must be in place before
    // ConfigFilePath() is asked for the path inside it.
    kav::testing::TempProgramFolder home;
    std::filesystem::path file = ConfigFilePath();
    KavrinovaSettings store;
};

TEST_F(SettingsFileTest, FirstStartWritesEverySettingWithItsDefault) {
    ASSERT_EQ(file, home / "KavrinovaConfig.ini");
    StartUp();
    std::string text = ReadFileText(file);

    // The administrator's password is stored sealed; it opens to the installation's password.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("UserPass0=(.*)\n")));
    EXPECT_EQ(m[1].str().find(kAdmin), std::string::npos);
    EXPECT_EQ(PasswordSealer(DefaultPasswordKeyFile()).Open(m[1].str()), kAdmin);
    // The sealed text is replaced by a fixed mark, so that all the rest can be compared byte for
    // byte with the reference file.
    text = std::regex_replace(text, std::regex("UserPass0=.*\n"), "UserPass0=<sealed>\n");

    EXPECT_EQ(text, ReadFileText(std::filesystem::path(KAV_SETTINGS_TEST_DATA) / "first_start.ini"));
    EXPECT_EQ(store.gStaticTime, 30);
    EXPECT_EQ(store.gAutoStartDelay, 8);
    EXPECT_EQ(store.TimePowerDate_end, "20501230");
    EXPECT_EQ(store.TimeLight[3], "18:30");
    EXPECT_EQ(store.LightAuto[15], 40000);
    EXPECT_EQ(store.GigabitMaxPacket, 1500);
    EXPECT_EQ(store.currentUserPassword, kAdmin);
    // Stops the test here if the list has another size, because the next line indexes into it.
    ASSERT_EQ(store.screens.size(), 1u);
    EXPECT_EQ(store.screens[0].iname, "LED1");
    EXPECT_EQ(store.notification.p_text, "please input text!");
    EXPECT_TRUE(store.notification.p_font_align_center);

    // A second start changes nothing.
    KavrinovaSettings again;
    // An empty store with the same prerequisites, so nothing carries over from the first start.
    // Equal bytes afterwards show that the readers add only what is missing and do not seal the
    // password a second time.
    again.installationAdminPassword = kAdmin;
    again.displayCaps = store.displayCaps;
    std::string before = ReadFileText(file);
    LoadAutoStartSettings(again, file);
    LoadGlobalSettings(again, file);
    LoadNotificationSettings(again, file);
    LoadGigabitPacketSettings(again, file);
    EXPECT_EQ(ReadFileText(file), before);
}

// Covers the case where [Settings] does not exist when the global reader runs. The section written
// whole has its own defaults: gStaticTime and ProjectNullTime become 5, not the 30 of the store's
// initial values.
TEST_F(SettingsFileTest, SettingsSectionWrittenWholeWithoutTheAutoStartReader) {
    LoadGlobalSettings(store, file);
    IniFile ini(file);
    auto keys = ini.ReadSection("Settings");
    // LanguageId in first place shows that no auto-start key was written ahead of the section.
    EXPECT_EQ(keys.front(), "LanguageId");
    EXPECT_EQ(ini.ReadString("Settings", "gStaticTime", ""), "5");
    EXPECT_EQ(ini.ReadString("Settings", "ProjectNullTime", ""), "5");
    EXPECT_EQ(ini.ReadString("Settings", "GigabitMaxPacket", ""), "1500");
    EXPECT_EQ(ini.ReadString("Settings", "GigabitMinPacket", ""), "64");
    // These three keys are not part of the section written whole.
    EXPECT_FALSE(ini.ValueExists("Settings", "Showframeborder"));
    EXPECT_FALSE(ini.ValueExists("Settings", "AreaNullTime"));
    EXPECT_FALSE(ini.ValueExists("Settings", "WndRectCount"));
    EXPECT_EQ(store.gStaticTime, 5);
    EXPECT_EQ(store.ProjectNullTime, 5);

    // The next start adds the two missing keys with their defaults.
    LoadGlobalSettings(store, file);
    EXPECT_EQ(Read("Settings", "Showframeborder"), "1");
    EXPECT_EQ(Read("Settings", "AreaNullTime"), "5");
    // The key exists by now, so the 5 is kept; the default of 30 applies only to a missing key.
    EXPECT_EQ(store.gStaticTime, 5);
}

TEST_F(SettingsFileTest, WeatherServicesAndRealTimePriorityAreReadButNeverAdded) {
    StartUp();
    EXPECT_EQ(store.FirstService, "");
    EXPECT_EQ(store.SecondService, "");
    EXPECT_FALSE(ReadRealTimePriority(file));
    IniFile first(file);
    EXPECT_FALSE(first.SectionExists("Weather"));
    EXPECT_FALSE(first.ValueExists("Settings", kRealTimePriorityKey));

    // Values the operator wrote are read as they stand.
    std::string text = ReadFileText(file);
    // A new section can simply be appended, but a key for [Settings] has to go directly under that
    // header, which the next statement does by replacing the header with itself plus the key.
    text += "[Weather]\nSecondService=http://weather.example.net:8080\n";
    text = std::regex_replace(text, std::regex("\\[Settings\\]\n"), "[Settings]\nRealTimePriority=1\n");
    WriteFileText(file, text);
    KavrinovaSettings again;
    again.installationAdminPassword = kAdmin;
    again.displayCaps = store.displayCaps;
    LoadGlobalSettings(again, file);
    EXPECT_EQ(again.FirstService, "");
    EXPECT_EQ(again.SecondService, "http://weather.example.net:8080");
    EXPECT_TRUE(ReadRealTimePriority(file));
    // FirstService stays absent even though its section now exists, so the reader does not
    // complete [Weather] as it does other sections.
    EXPECT_FALSE(IniFile(file).ValueExists("Weather", "FirstService"));
}

// One [User] section and what must come of it; an empty fileText means that there is no file at
// all.
struct UserCase {
    const char* name;
    std::string fileText;
    std::string expectedName;
    bool expectedCheck;
};

TEST_F(SettingsFileTest, UserSectionDefaultsAndTruthValues) {
    // A section written new gets the non-ASCII user name, while an existing section without a name
    // gets "Admin". Section and key names match in any letter case. UserCheck is read as a number:
    // 0x10 is not zero and so true, while the word "true" is no number and falls back to false.
    const UserCase cases[] = {
        {"new section", "", "\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98", false},
        {"name deleted", "[User]\nUserCheck=1\nNumb=1\n", "Admin", true},
        {"name kept", "[user]\nusername0=Operator\nUserCheck=0x10\n", "Operator", true},
        {"word true", "[User]\nUserCheck=true\nUserName0=A\n", "A", false},
        {"zero", "[User]\nUserCheck=0\nUserName0=B\n", "B", false},
    };
    for (const auto& c : cases) {
        // Without this the "new section" case would find a file left by an earlier run of the
        // loop.
        std::filesystem::remove(file);
        if (!c.fileText.empty()) WriteFileText(file, c.fileText);
        KavrinovaSettings s;
        s.installationAdminPassword = kAdmin;
        s.displayCaps = store.displayCaps;
        LoadGlobalSettings(s, file);
        IniFile ini(file);
        EXPECT_EQ(ini.ReadString("User", "UserName0", ""), c.expectedName) << c.name;
        EXPECT_EQ(s.UserCheck, c.expectedCheck) << c.name;
        // None of the cases stores a password, so each gets the installation's password, which the
        // file then holds sealed.
        EXPECT_EQ(s.currentUserPassword, kAdmin) << c.name;
        EXPECT_TRUE(PasswordSealer::IsSealed(ini.ReadString("User", "UserPass0", ""))) << c.name;
    }
}

// Both users' passwords are sealed, although only user 0 becomes the current user here.
TEST_F(SettingsFileTest, ClearPasswordsOfOlderFilesAreReadAndSealedInPlace) {
    WriteFileText(
        file,
        "[User]\nUserCheck=1\nNumb=2\nUserName0=Boss\nUserPass0=oldclear\nUserName1=Op\nUserPass1=op1\n");
    LoadGlobalSettings(store, file);
    EXPECT_EQ(store.currentUserPassword, "oldclear");
    std::string text = ReadFileText(file);
    EXPECT_EQ(text.find("oldclear"), std::string::npos);
    EXPECT_EQ(text.find("op1"), std::string::npos);
    // Opening the stored texts shows that sealing kept the old passwords and did not replace them
    // with the installation's.
    PasswordSealer sealer(DefaultPasswordKeyFile());
    EXPECT_EQ(sealer.Open(Read("User", "UserPass0")), "oldclear");
    EXPECT_EQ(sealer.Open(Read("User", "UserPass1")), "op1");
}

// The value carries the seal mark but does not open. It is not taken for a clear password: the
// result is nullopt, which differs from an empty password, and the stored text stays as it was.
TEST_F(SettingsFileTest, APasswordThatCannotBeOpenedGivesNoCurrentPassword) {
    WriteFileText(file, "[User]\nUserCheck=1\nNumb=1\nUserName0=Boss\nUserPass0=$sealed1$AAAAAAAA\n");
    LoadGlobalSettings(store, file);
    EXPECT_EQ(store.currentUserPassword, std::nullopt);
    EXPECT_EQ(Read("User", "UserPass0"), "$sealed1$AAAAAAAA");
}

TEST_F(SettingsFileTest, AMissingKeyGetsItsDefaultAndAStoredValueIsKept) {
    StartUp();
    {
        // The inner scope ends this IniFile before the reader opens the file; the edits reach the
        // disk at UpdateFile.
        IniFile ini(file);
        // TimeLight keys count from 0 like their array, so this is slot 2 with its default of
        // 16:30. LightAuto keys count from 1.
        ini.DeleteKey("LightSettings", "TimeLight2");
        ini.WriteString("LightSettings", "TimeLight1", "17:15");
        ini.WriteString("Settings", "gStaticTime", "not a number");
        ini.UpdateFile();
    }
    // No administrator password is needed this time, because StartUp() has already stored a sealed
    // one.
    KavrinovaSettings s;
    s.displayCaps = store.displayCaps;
    LoadGlobalSettings(s, file);
    EXPECT_EQ(s.TimeLight[2], "16:30");
    EXPECT_EQ(Read("LightSettings", "TimeLight2"), "16:30");
    EXPECT_EQ(s.TimeLight[1], "17:15");
    // Differs from the default of 16:30, so the reload below proves that the value was saved.
    s.TimeLight[2] = "17:15";
    SaveLightSchedule(s, file);
    KavrinovaSettings again;
    again.displayCaps = store.displayCaps;
    LoadGlobalSettings(again, file);
    EXPECT_EQ(again.TimeLight[2], "17:15");
    EXPECT_EQ(s.gStaticTime, 30);
    EXPECT_EQ(Read("Settings", "gStaticTime"), "not a number")
        << "a damaged value is read as the default, not replaced";
}

TEST_F(SettingsFileTest, ADamagedFileIsReadKeyByKeyAndKeepsWhatItHolds) {
    // Holds a line before any section, a line without "=" inside [Settings], and a header without
    // its closing bracket. gAutoStart follows the bad line and must still count as part of
    // [Settings].
    WriteFileText(file, "garbage line\n[Settings]\nLanguageId=3\n%%%\ngAutoStart=1\n[Window\nMouse=1\n");
    LoadAutoStartSettings(store, file);
    LoadGlobalSettings(store, file);
    EXPECT_EQ(store.LanguageId, 3);
    EXPECT_TRUE(store.gAutoStart);
    std::string text = ReadFileText(file);
    // The readers add missing keys and write the file back, and the lines they cannot read must
    // survive that.
    EXPECT_NE(text.find("garbage line"), std::string::npos);
    EXPECT_NE(text.find("%%%"), std::string::npos);
    EXPECT_EQ(Read("Settings", "LanguageId"), "3");
}

TEST_F(SettingsFileTest, PlayWindowSectionsAreAddedAndOversizedOnesReset) {
    // Three windows are announced: section 0 is complete, section 1 is missing, and section 2 has
    // a height of 9000, above the limit of 8192.
    WriteFileText(file,
                  "[Settings]\nWndRectCount=3\n"
                  "[WndRect0]\nHeight=1080\nWidth=1920\nPosX=100\nPosY=50\nid=7\nName=Main\nRotate_angle=2\n"
                  "[WndRect2]\nHeight=9000\nWidth=640\nPosX=5\nPosY=6\n");
    // An entry left from earlier, with handles set, shows which run-time fields the reader clears:
    // ihandle goes to 0, iparenthandle stays.
    store.screens.resize(1);
    store.screens[0].iparenthandle = 77;
    store.screens[0].ihandle = 5;
    LoadGlobalSettings(store, file);
    ASSERT_EQ(store.screens.size(), 3u);

    struct Expect {
        int left, top, width, height, id;
        std::string name;
        int rotate;
    };
    // The missing window gets the default size, its position as id, and a name that counts from 1,
    // so index 1 is "LED2". The oversized one loses its valid width of 640 and its position 5, 6
    // as well.
    const Expect expected[] = {
        {100, 50, 1920, 1080, 7, "Main", 2},
        {0, 0, 256, 256, 1, "LED2", 0},
        {0, 0, 256, 256, 2, "LED3", 0},
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto& e = store.screens[i];
        const auto& x = expected[i];
        EXPECT_EQ(e.ileft, x.left) << i;
        EXPECT_EQ(e.itop, x.top) << i;
        EXPECT_EQ(e.iwidth, x.width) << i;
        EXPECT_EQ(e.iheight, x.height) << i;
        EXPECT_EQ(e.index, x.id) << i;
        EXPECT_EQ(e.iname, x.name) << i;
        EXPECT_EQ(e.irotate, x.rotate) << i;
        EXPECT_EQ(e.ihandle, 0);
        EXPECT_EQ(e.whandle, 0);
    }
    EXPECT_EQ(store.screens[0].iparenthandle, 77) << "the parent handle survives the reader";
    IniFile ini(file);
    EXPECT_EQ(ini.ReadSection("WndRect1"),
              (std::vector<std::string>{"Height", "Width", "PosX", "PosY", "id", "Name", "Rotate_angle"}));
    EXPECT_EQ(ini.ReadString("WndRect1", "Name", ""), "LED2");
    // The reset goes to the file too, so the next start finds a valid size.
    EXPECT_EQ(ini.ReadString("WndRect2", "Height", ""), "256");
    EXPECT_EQ(ini.ReadString("WndRect2", "PosX", ""), "0");
    EXPECT_EQ(ini.ReadString("Settings", "WndRectCount", ""), "3")
        << "the count is read, never written, by the reader";
}

// Past the largest texture, or past the pixels of 3840 x 2160 in all (a hostile 16384 x 16384 took
// the player past 6 GB).
TEST_F(SettingsFileTest, AWindowPastTheLargestTextureOrTheMostPixelsIsReset) {
    // Either side may be at most 8192, and the area at most 3840 x 2160 = 8,294,400 pixels. 4096 x
    // 2025 is exactly that and stays; 4096 x 2026 is 8,298,496 and is reset. 8193 x 100 has few
    // pixels but fails on its width.
    const std::tuple<int, int, bool> cases[] = {
        {8193, 100, true},  {100, 8193, true},   {8192, 1012, false}, {4096, 2025, false},
        {4096, 2026, true}, {3840, 2160, false}, {8192, 8192, true},  {1920, 1080, false},
    };
    for (auto [width, height, reset] : cases) {
        WriteFileText(file, "[Settings]\nWndRectCount=1\n[WndRect0]\nWidth=" + std::to_string(width) +
                                "\nHeight=" + std::to_string(height) + "\nPosX=10\nPosY=20\n");
        // The same store serves all cases, so every load must overwrite the window left by the
        // case before.
        LoadGlobalSettings(store, file);
        EXPECT_EQ(store.screens[0].iwidth, reset ? 256 : width) << width << "x" << height;
        EXPECT_EQ(store.screens[0].iheight, reset ? 256 : height) << width << "x" << height;
        EXPECT_EQ(store.screens[0].ileft, reset ? 0 : 10) << width << "x" << height;
        EXPECT_EQ(Read("WndRect0", "PosY"), reset ? "0" : "20");
    }
}

TEST_F(SettingsFileTest, RecentFilesThatAreGoneAreDroppedAndTheRestMoveUp) {
    // Only a.json and c.json are created; b.json is named in the list but does not exist.
    WriteFileText(home / "a.json", "{}");
    WriteFileText(home / "c.json", "{}");
    const std::string a = (home / "a.json").string(), b = (home / "b.json").string(),
                      c = (home / "c.json").string();
    WriteFileText(file, "[Settings]\nfilename1=" + a + "\nfilename2=" + b + "\nfilename3=" + c + "\n");
    LoadGlobalSettings(store, file);
    EXPECT_EQ(store.filename, (std::array<std::string, 6>{a, c, "", "", "", ""}));
    EXPECT_EQ(Read("Settings", "filename2"), b) << "the reader does not write the cleaned list";
    // All six slots are written, the empty ones included. Otherwise c, now in slot 2, would also
    // remain under filename3.
    SaveRecentFileNames(store, file);
    EXPECT_EQ(Read("Settings", "filename2"), c);
    EXPECT_EQ(Read("Settings", "filename3"), "");
    EXPECT_EQ(Read("Settings", "filename6"), "");
}

TEST(TimerLists, PowerSlotsSortByTimeWithSwitchOffFirst) {
    KavrinovaSettings s;
    // Mode 1 is the timed mode, the one in which the list is built.
    s.PowerMode = 1;
    s.TimePowerCheck = {true, true, false, true};
    s.TimePower_start = {"0700", "1900", "0000", "0500"};
    s.TimePower_end = {"1900", "2300", "0100", "0600"};
    BuildPowerSwitchList(s);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& e : s.powerList) {
        got.emplace_back(e.Timerstr, e.Timerstate);
        EXPECT_FALSE(e.bsended);
    }
    // Slot 2 is unchecked, so 0000 and 0100 are missing. State 1 switches on and 0 off. Slot 0
    // ends at 1900 just as slot 1 starts; with the switch-off first, working through the list in
    // order leaves the power on.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"0500", 1}, {"0600", 0}, {"0700", 1}, {"1900", 0}, {"1900", 1}, {"2300", 0}}));

    s.PowerMode = 0;
    // With no slot checked a rebuild would give an empty list, so the six entries show that none
    // took place.
    s.TimePowerCheck = {};
    BuildPowerSwitchList(s);
    EXPECT_EQ(s.powerList.size(), 6u) << "outside timed mode the list is left as it is";
}

TEST(TimerLists, LightSlotsSortByTimeText) {
    KavrinovaSettings s;
    s.LightMode = 1;
    s.TimeLightCheck = {true, false, true, true};
    // Times are compared as text, which gives the right order because hours and minutes have two
    // digits each.
    s.TimeLight = {"18:30", "10:30", "06:30", "06:30"};
    s.TimeLightValue = {40, 50, 80, 7};
    BuildLightLevelList(s);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& e : s.lightList)
        got.emplace_back(e.Timerstr, e.Timervalue);
    // Slot 1 is unchecked and left out. At 06:30 slot 3 with value 7 comes before slot 2 with
    // value 80, so equal times do not keep slot order.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"06:30", 7}, {"06:30", 80}, {"18:30", 40}}));

    s.LightMode = 2;
    // The slots are still checked, so a list that stays empty shows that mode 2 builds nothing.
    s.lightList.clear();
    BuildLightLevelList(s);
    EXPECT_TRUE(s.lightList.empty());
}

// Each writer runs right after its own group is changed, and the values are read back only at the
// end, so a later writer that damaged an earlier group would be noticed.
TEST_F(SettingsFileTest, WritersPutTheirGroupsBack) {
    StartUp();
    store.PowerMode = 1;
    store.TimePowerCheck[2] = true;
    store.TimePower_start[2] = "0815";
    store.TimePowerWeek_sun = false;
    SavePowerSchedule(store, file);
    store.LightMode = 2;
    store.LightAuto[0] = 11;
    store.TimeLight[0] = "07:45";
    SaveLightSchedule(store, file);
    store.LanguageId = 4;
    SaveLanguageId(store, file);
    store.BackGroundplay = true;
    store.BackGroundplayMonitorID = 2;
    SaveBackgroundPlaySettings(store, file);
    store.notification.p_text = "Fire drill at 10";
    store.notification.p_font_style_bold = true;
    store.notification.p_bk_color = 0x00FF00;
    SaveNotificationSettings(store, file);
    // The four handles come first, then id 4, left 1920, top 0, size 1920 x 1080, the name and the
    // rotation code.
    store.screens.push_back(screenlist{0, 0, 0, 0, 4, 1920, 0, 1920, 1080, "Right", 0});
    store.screens[0].iwidth = 640;
    // Also writes the screen count, without which the reader below would not look for a second
    // window.
    SaveWindowRects(store, file);

    KavrinovaSettings back;
    back.installationAdminPassword = kAdmin;
    back.displayCaps = store.displayCaps;
    LoadAutoStartSettings(back, file);
    LoadGlobalSettings(back, file);
    LoadNotificationSettings(back, file);
    EXPECT_EQ(back.PowerMode, 1);
    EXPECT_TRUE(back.TimePowerCheck[2]);
    EXPECT_EQ(back.TimePower_start[2], "0815");
    EXPECT_FALSE(back.TimePowerWeek_sun);
    EXPECT_EQ(back.LightMode, 2);
    EXPECT_EQ(back.LightAuto[0], 11);
    EXPECT_EQ(back.TimeLight[0], "07:45");
    EXPECT_EQ(back.LanguageId, 4);
    EXPECT_TRUE(back.BackGroundplay);
    EXPECT_EQ(back.BackGroundplayMonitorID, 2);
    EXPECT_EQ(back.notification.p_text, "Fire drill at 10");
    EXPECT_TRUE(back.notification.p_font_style_bold);
    EXPECT_EQ(back.notification.p_bk_color, 0x00FF00);
    ASSERT_EQ(back.screens.size(), 2u);
    EXPECT_EQ(back.screens[0].iwidth, 640);
    EXPECT_EQ(back.screens[1].ileft, 1920);
    EXPECT_EQ(back.screens[1].index, 4);
    // "Right" was never stored, so the reader supplies the default name for index 1.
    EXPECT_EQ(back.screens[1].iname, "LED2") << "names are written by the settings dialog, not here";
}

// The schedule dialogs save their section slot by slot, where the start-up lists it key by key.
TEST_F(SettingsFileTest, TheScheduleWritersPutTheirSlotsInSlotOrder) {
    // No start-up runs first, so there is no file yet and the writers alone decide the order of
    // the keys.
    KavrinovaSettings s;
    s.TimePowerCheck[1] = true;
    s.TimePower_start[1] = "0815";
    s.TimePowerWeek_sat = false;
    s.TimeLightValue[3] = 40;
    SavePowerSchedule(s, file);
    SaveLightSchedule(s, file);
    // The changed values stand in their own slots: 0815 in slot 1, 0 for Saturday and 40 in light
    // slot 3. LightAuto keys run one ahead of their array index, so LightAuto1 is element 0.
    EXPECT_EQ(ReadFileText(file),
              "[PowerSettings]\n"
              "PowerMode=0\n"
              "TimePowerCheck0=0\nTimePower_start0=0700\nTimePower_end0=0700\n"
              "TimePowerCheck1=1\nTimePower_start1=0815\nTimePower_end1=0700\n"
              "TimePowerCheck2=0\nTimePower_start2=0700\nTimePower_end2=0700\n"
              "TimePowerCheck3=0\nTimePower_start3=0700\nTimePower_end3=0700\n"
              "TimePowerDateCheck=0\nTimePowerDate_start=20000101\nTimePowerDate_end=20501230\n"
              "TimePowerWeekCheck=0\n"
              "TimePowerWeek_mon=1\nTimePowerWeek_tues=1\nTimePowerWeek_wed=1\nTimePowerWeek_thur=1\n"
              "TimePowerWeek_fri=1\nTimePowerWeek_sat=0\nTimePowerWeek_sun=1\n"
              "\n"
              "[LightSettings]\n"
              "LightMode=0\n"
              "ManulLightValue=100\n"
              "TimeLightCheck0=0\nTimeLight0=06:30\nTimeLightValue0=100\n"
              "TimeLightCheck1=0\nTimeLight1=10:30\nTimeLightValue1=100\n"
              "TimeLightCheck2=0\nTimeLight2=16:30\nTimeLightValue2=100\n"
              "TimeLightCheck3=0\nTimeLight3=18:30\nTimeLightValue3=40\n"
              "LightAutoDefault=1\n"
              "LightAuto1=10\nLightAuto2=24\nLightAuto3=60\nLightAuto4=148\nLightAuto5=280\n"
              "LightAuto6=437\nLightAuto7=550\nLightAuto8=693\nLightAuto9=873\nLightAuto10=1100\n"
              "LightAuto11=1793\nLightAuto12=3336\nLightAuto13=6207\nLightAuto14=11551\n"
              "LightAuto15=21495\nLightAuto16=40000\n");
}

TEST_F(SettingsFileTest, AWriteThatFailsRaisesAnError) {
    // A plain file in the place of a folder makes the path impossible to open or create, whatever
    // rights the test runs with.
    WriteFileText(home / "blocker", "a file where a folder should be");
    const auto blocked = home / "blocker" / "KavrinovaConfig.ini";
    EXPECT_THROW(SaveLanguageId(store, blocked), std::system_error);
    // Loading throws as well, because the reader has to write the missing keys.
    EXPECT_THROW(LoadAutoStartSettings(store, blocked), std::system_error);
}

}  // namespace
}  // namespace kav::foundation
