/*
 * Moves the player's settings between an ini file and a KavrinovaSettings store. Most sections are
 * described by a table of keys, each binding a name to a store field and a default; the same table
 * drives reading, filling in missing keys and saving. LoadGlobalSettings reads the sections in a
 * fixed order and needs the store's displayCaps filled beforehand, because window sizes are
 * checked against them. Each load or save opens its own IniFile and ends with Commit. The schedule
 * builders at the end work on the store alone, turning time slots already loaded into sorted
 * lists.
 */
#include "player/foundation/settings/settings_file.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "player/foundation/settings/display_caps.h"

namespace kav::foundation {
namespace {

using kav::common::DefaultPasswordKeyFile;
using kav::common::PasswordSealer;
using kav::win::IniFile;

constexpr std::string_view kUser = "User";
constexpr std::string_view kServer = "Server";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kPower = "PowerSettings";
constexpr std::string_view kLight = "LightSettings";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kNotification = "Notification";
constexpr std::string_view kWeather = "Weather";
constexpr const char* kNewAdminName = "\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98";  // 管理员
// Bounds the window sections and also the accounts gone through in ReadUserSection, so that a wild
// count in the file cannot start a huge loop.
constexpr int kMaxWindows = 256;

// One key of a section bound to its place in the store, with its default.
struct Key {
    std::string name;
    // Points into the store the table was built from, so a table must not outlive that store or be
    // used after the field has moved.
    std::variant<int32_t*, bool*, std::string*> target;
    // Must hold the type that target points to: ReadKey fetches it with std::get, which throws on
    // a mismatch. Building keys through IntKey, BoolKey and TextKey keeps the two in step.
    std::variant<int32_t, bool, std::string> def;
    // When false, ReadKey does not add a missing key to the file, and SaveSoftwareSettings passes
    // the key over.
    bool writeBack = true;
};

Key IntKey(std::string name, int32_t& target, int32_t def, bool writeBack = true) {
    return {std::move(name), &target, def, writeBack};
}
Key BoolKey(std::string name, bool& target, bool def) {
    return {std::move(name), &target, def, true};
}
Key TextKey(std::string name, std::string& target, std::string def, bool writeBack = true) {
    return {std::move(name), &target, std::move(def), writeBack};
}

// Exactly one of the three tests matches, as the variant holds one type at a time.
void WriteDefault(IniFile& ini, std::string_view section, const Key& k) {
    if (auto* v = std::get_if<int32_t>(&k.def)) ini.WriteInteger(section, k.name, *v);
    if (auto* v = std::get_if<bool>(&k.def)) ini.WriteBool(section, k.name, *v);
    if (auto* v = std::get_if<std::string>(&k.def)) ini.WriteString(section, k.name, *v);
}

void ReadKey(IniFile& ini, std::string_view section, const Key& k) {
    // A missing key is written first and then read back like any other. The default is passed
    // again below for keys that are not written back.
    if (k.writeBack && !ini.ValueExists(section, k.name)) WriteDefault(ini, section, k);
    if (auto* t = std::get_if<int32_t*>(&k.target))
        **t = ini.ReadInteger(section, k.name, std::get<int32_t>(k.def));
    if (auto* t = std::get_if<bool*>(&k.target)) **t = ini.ReadBool(section, k.name, std::get<bool>(k.def));
    if (auto* t = std::get_if<std::string*>(&k.target)) {
        **t = ini.ReadString(section, k.name, std::get<std::string>(k.def));
    }
}

void ReadKeys(IniFile& ini, std::string_view section, const std::vector<Key>& keys) {
    for (const auto& k : keys)
        ReadKey(ini, section, k);
}

// Saves the field's present value and does not look at writeBack; a caller that wants such keys
// left out has to test the flag itself.
void WriteValue(IniFile& ini, std::string_view section, const Key& k) {
    if (auto* t = std::get_if<int32_t*>(&k.target)) ini.WriteInteger(section, k.name, **t);
    if (auto* t = std::get_if<bool*>(&k.target)) ini.WriteBool(section, k.name, **t);
    if (auto* t = std::get_if<std::string*>(&k.target)) ini.WriteString(section, k.name, **t);
}

std::string Indexed(std::string_view base, int i) {
    return std::string(base) + std::to_string(i);
}

// The count is passed in separately because the caller keeps it outside the store.
std::vector<Key> ServerKeys(KavrinovaSettings& s, int32_t& numb) {
    return {IntKey("Client", s.Client, 0), IntKey("Remote", s.Remote, 0), IntKey("port", s.port, 0),
            IntKey("Numb", numb, 0)};
}

// DesktopBmpfile is the one key here that is read without being added to the file when missing.
std::vector<Key> WindowKeys(KavrinovaSettings& s) {
    return {
        BoolKey("winfix", s.winfix, false),         BoolKey("Mouse", s.Mouse, false),
        BoolKey("DesktopBmp", s.DesktopBmp, false), BoolKey("DesktopMost", s.DesktopMost, false),
        IntKey("DesktopBmpID", s.DesktopBmpID, 0),  TextKey("DesktopBmpfile", s.DesktopBmpfile, "", false)};
}

void WriteKeys(IniFile& ini, std::string_view section, const std::vector<Key>& keys) {
    for (const auto& k : keys)
        WriteValue(ini, section, k);
}

// The order of the time slots' keys: key by key (all slots of one key, then the next key), as the
// section's table lists them and the start-up writes missing ones back; or slot by slot (every key of
// slot 0, then slot 1, ...), as the schedule dialogs save them.
enum class SlotOrder { KeyByKey, SlotBySlot };
constexpr int kTimeSlots = 4;

using SlotKey = std::function<Key(int slot)>;

// Both orders give the same set of keys and differ only in sequence, which is the sequence of the
// later writes. For the power slots, KeyByKey starts with TimePowerCheck0 to TimePowerCheck3,
// while SlotBySlot starts with TimePowerCheck0, TimePower_start0, TimePower_end0, TimePowerCheck1.
void AddSlotKeys(std::vector<Key>& keys, SlotOrder order, const std::vector<SlotKey>& perSlot) {
    if (order == SlotOrder::KeyByKey) {
        for (const auto& make : perSlot)
            for (int k = 0; k < kTimeSlots; ++k)
                keys.push_back(make(k));
    } else {
        for (int k = 0; k < kTimeSlots; ++k)
            for (const auto& make : perSlot)
                keys.push_back(make(k));
    }
}

// [PowerSettings], its time slots in `order`.
std::vector<Key> PowerKeys(KavrinovaSettings& s, SlotOrder order = SlotOrder::KeyByKey) {
    std::vector<Key> keys{IntKey("PowerMode", s.PowerMode, 0)};
    // The lambdas borrow the store by reference and are used up inside this call; what remains in
    // the keys are pointers to the store's fields.
    AddSlotKeys(keys, order,
                {[&](int k) { return BoolKey(Indexed("TimePowerCheck", k), s.TimePowerCheck[k], false); },
                 [&](int k) { return TextKey(Indexed("TimePower_start", k), s.TimePower_start[k], "0700"); },
                 [&](int k) { return TextKey(Indexed("TimePower_end", k), s.TimePower_end[k], "0700"); }});
    keys.push_back(BoolKey("TimePowerDateCheck", s.TimePowerDateCheck, false));
    keys.push_back(TextKey("TimePowerDate_start", s.TimePowerDate_start, "20000101"));
    keys.push_back(TextKey("TimePowerDate_end", s.TimePowerDate_end, "20501230"));
    keys.push_back(BoolKey("TimePowerWeekCheck", s.TimePowerWeekCheck, false));
    keys.push_back(BoolKey("TimePowerWeek_mon", s.TimePowerWeek_mon, true));
    keys.push_back(BoolKey("TimePowerWeek_tues", s.TimePowerWeek_tues, true));
    keys.push_back(BoolKey("TimePowerWeek_wed", s.TimePowerWeek_wed, true));
    keys.push_back(BoolKey("TimePowerWeek_thur", s.TimePowerWeek_thur, true));
    keys.push_back(BoolKey("TimePowerWeek_fri", s.TimePowerWeek_fri, true));
    keys.push_back(BoolKey("TimePowerWeek_sat", s.TimePowerWeek_sat, true));
    keys.push_back(BoolKey("TimePowerWeek_sun", s.TimePowerWeek_sun, true));
    return keys;
}

// These times carry a colon while the power slots default to four bare digits. Sorting is by text,
// which works because each list is sorted only among its own entries.
constexpr const char* kTimeLightDefaults[4] = {"06:30", "10:30", "16:30", "18:30"};
constexpr int32_t kLightAutoDefaults[16] = {10,  24,   60,   148,  280,  437,   550,   693,
                                            873, 1100, 1793, 3336, 6207, 11551, 21495, 40000};

// [LightSettings], its time slots in `order`.
std::vector<Key> LightKeys(KavrinovaSettings& s, SlotOrder order = SlotOrder::KeyByKey) {
    std::vector<Key> keys{IntKey("LightMode", s.LightMode, 0),
                          IntKey("ManulLightValue", s.ManulLightValue, 100)};
    AddSlotKeys(
        keys, order,
        {[&](int k) { return BoolKey(Indexed("TimeLightCheck", k), s.TimeLightCheck[k], false); },
         [&](int k) { return TextKey(Indexed("TimeLight", k), s.TimeLight[k], kTimeLightDefaults[k]); },
         [&](int k) { return IntKey(Indexed("TimeLightValue", k), s.TimeLightValue[k], 100); }});
    keys.push_back(BoolKey("LightAutoDefault", s.LightAutoDefault, true));
    // Key names count from 1 and the array from 0: LightAuto1 fills s.LightAuto[0] with default
    // 10, and LightAuto16 fills s.LightAuto[15] with default 40000.
    for (int k = 0; k < 16; ++k)
        keys.push_back(IntKey(Indexed("LightAuto", k + 1), s.LightAuto[k], kLightAutoDefaults[k]));
    return keys;
}

// Table order of [Settings], the gigabit packet sizes included.
std::vector<Key> SettingsKeys(KavrinovaSettings& s) {
    // Built in two parts because the six numbered file names stand in the middle of the table, and
    // the order of the vector is the order in which keys are written.
    std::vector<Key> keys{
        IntKey("LanguageId", s.LanguageId, 0),
        BoolKey("ExitYesNo", s.ExitYesNo, false),
        BoolKey("AutoloadFile", s.AutoloadFile, false),
        BoolKey("gAutoLoadfilePlay", s.gAutoLoadfilePlay, false),
        BoolKey("gAutoStart", s.gAutoStart, false),
        IntKey("gAutoStartDelay", s.gAutoStartDelay, 8),
        BoolKey("gAutoHide", s.gAutoHide, false),
        BoolKey("gManuLoadfileplay", s.gManuLoadfileplay, false),
    };
    // The file names also count from 1 in the file: filename1 is s.filename[0].
    for (int i = 0; i < 6; ++i)
        keys.push_back(TextKey(Indexed("filename", i + 1), s.filename[i], ""));
    std::vector<Key> rest{
        IntKey("gStaticTime", s.gStaticTime, 30),
        IntKey("gStaticCapTime", s.gStaticCapTime, 10),
        IntKey("ProjectNullTime", s.ProjectNullTime, 30),
        IntKey("AreaNullTime", s.AreaNullTime, 5),
        BoolKey("ProOneRewind", s.ProOneRewind, false),
        BoolKey("ProBackup", s.ProBackup, false),
        IntKey("ProBackupTime", s.ProBackupTime, 2),
        BoolKey("Nullprobk", s.Nullprobk, false),
        TextKey("Nullprobkfile", s.Nullprobkfile, ""),
        BoolKey("Shutdown", s.Shutdown, false),
        TextKey("ShutdownTime", s.ShutdownTime, "23:00:00"),
        BoolKey("Restart", s.Restart, false),
        TextKey("RestartTime", s.RestartTime, "01:00:00"),
        BoolKey("RestartResponse", s.RestartResponse, true),
        BoolKey("Gigabit", s.Gigabit, false),
        IntKey("GigabitAdapter", s.GigabitAdapter, 0),
        IntKey("GigabitRenderMs", s.GigabitRenderMs, 30),
        IntKey("GigabitMaxPacket", s.GigabitMaxPacket, 1500),
        IntKey("GigabitMinPacket", s.GigabitMinPacket, 64),
        BoolKey("Showframeborder", s.Showframeborder, true),
        BoolKey("AreaFillColor", s.AreaFillColor, true),
        BoolKey("CapScreenHide", s.CapScreenHide, false),
        BoolKey("BackGroundMusic", s.BackGroundMusic, false),
        IntKey("BackGroundMusicVolue", s.BackGroundMusicVolue, 100),
        BoolKey("BackGroundplay", s.BackGroundplay, false),
        IntKey("BackGroundplayMonitorID", s.BackGroundplayMonitorID, 0),
        IntKey("HeadtailSpace", s.HeadtailSpace, 0),
        IntKey("StartupTime", s.StartupTime, 10),
        IntKey("VideoStartframe", s.VideoStartframe, 5),
        IntKey("VideoEndframe", s.VideoEndframe, 5),
        IntKey("CircleTimers", s.CircleTimers, 500),
        BoolKey("Ledbadborder", s.Ledbadborder, false),
        IntKey("Ledbadborderwidth", s.Ledbadborderwidth, 1),
        BoolKey("PlayMainMinimized", s.PlayMainMinimized, false),
        BoolKey("LargeScreenEdit", s.LargeScreenEdit, false),
        IntKey("LedScreenCount", s.LedScreenCount, 8),
        BoolKey("Deinterlace", s.Deinterlace, false),
        BoolKey("Videoloadbefore", s.Videoloadbefore, true),
        BoolKey("UseVigilo", s.UseVigilo, false),
        IntKey("WndRectCount", s.WndRectCount, 1, false),
    };
    // WndRectCount comes last and is not written back: it is read here, while SaveWindowRects sets
    // it from the real number of windows.
    for (auto& k : rest)
        keys.push_back(std::move(k));
    return keys;
}

// [Weather]: read with their defaults, never added to the file.
std::vector<Key> WeatherKeys(KavrinovaSettings& s) {
    return {TextKey("FirstService", s.FirstService, "", false),
            TextKey("SecondService", s.SecondService, "", false)};
}

// Marks the two keys that ReadSettingsSection leaves alone in an existing section;
// LoadGigabitPacketSettings reads them on its own.
bool IsGigabitPacketKey(const Key& k) {
    return k.name == "GigabitMaxPacket" || k.name == "GigabitMinPacket";
}

// Takes the message by non-const reference because the keys keep writable pointers to its fields,
// even when the table is only used for saving.
std::vector<Key> NotificationKeys(tnotification_msg& n) {
    return {
        IntKey("windowid", n.p_windowid, 0),
        TextKey("text", n.p_text, "please input text!"),
        IntKey("left", n.p_left, 0),
        IntKey("right", n.p_right, 0),
        IntKey("bottom", n.p_bottom, 0),
        TextKey("font_name", n.p_font_name, "Tahoma"),
        IntKey("font_size", n.p_font_size, 16),
        IntKey("font_alpha", n.p_font_alpha, 100),
        BoolKey("font_style_bold", n.p_font_style_bold, false),
        BoolKey("font_style_underline", n.p_font_style_underline, false),
        BoolKey("font_style_italic", n.p_font_style_italic, false),
        BoolKey("font_align_left", n.p_font_align_left, false),
        BoolKey("font_align_center", n.p_font_align_center, true),
        BoolKey("font_align_right", n.p_font_align_right, false),
        IntKey("font_charspace", n.p_font_charspace, 0),
        IntKey("font_color", n.p_font_color, 255),
        IntKey("run_stunle", n.p_run_stunle, 0),
        IntKey("run_speed", n.p_run_speed, 0),
        IntKey("run_looptimes", n.p_run_looptimes, 10),
        BoolKey("run_loop", n.p_run_loop, false),
        IntKey("run_inteval", n.p_run_inteval, 10),
        BoolKey("bk_transparent", n.p_bk_transparent, true),
        IntKey("bk_mode", n.p_bk_mode, 0),
        IntKey("bk_alpha", n.p_bk_alpha, 100),
        TextKey("bk_pic_name", n.p_bk_pic_name, ""),
        IntKey("bk_pic_style", n.p_bk_pic_style, 0),
        IntKey("bk_color", n.p_bk_color, 0),
    };
}

// [User]: a new section names the first account "管理员"; an existing one that lacks the name gets
// "Admin". Passwords are sealed; clear values of older files are read and sealed in place.
// A key file that cannot be used (damaged, or not makeable) leaves no sealer: sealed values then read as
// unopenable (nullopt) and nothing is sealed; the reason goes to passwordKeyProblem.
void ReadUserSection(KavrinovaSettings& s, IniFile& ini) {
    std::optional<PasswordSealer> sealer;
    // Cleared on each load so that a problem from an earlier one does not linger once the key file
    // works.
    s.passwordKeyProblem.clear();
    try {
        sealer.emplace(DefaultPasswordKeyFile());
    } catch (const std::exception& e) {
        s.passwordKeyProblem = e.what();
    }
    // The starting value, which stays in force when the section is new or holds no password for
    // account 0.
    s.currentUserPassword = s.installationAdminPassword;
    if (!ini.SectionExists(kUser)) {
        ini.WriteBool(kUser, "UserCheck", false);
        ini.WriteInteger(kUser, "Numb", 1);
        ini.WriteString(kUser, "UserName0", kNewAdminName);
        // Without a sealer no password is written at all, rather than a clear one. The key is then
        // missing, and a later start with a working key file adds it below.
        if (sealer) ini.WriteString(kUser, "UserPass0", sealer->Seal(s.installationAdminPassword));
        s.UserCheck = false;
        s.Numb = 1;
        return;
    }
    s.UserCheck = ini.ReadBoolWriteBack(kUser, "UserCheck", false);
    s.Numb = ini.ReadIntegerWriteBack(kUser, "Numb", 1);
    // The returned name is not needed here; the call is made for its write-back, which fills in a
    // missing name.
    ini.ReadStringWriteBack(kUser, "UserName0", "Admin");
    if (!ini.ValueExists(kUser, "UserPass0") && sealer) {
        ini.WriteString(kUser, "UserPass0", sealer->Seal(s.installationAdminPassword));
    }
    // At least one account is always gone through, so account 0 is handled even when Numb is 0 or
    // negative; a Numb of 1000 is cut to 256. The field s.Numb itself keeps the number from the
    // file.
    const int accounts = std::clamp(s.Numb, 1, kMaxWindows);
    for (int i = 0; i < accounts; ++i) {
        std::string key = Indexed("UserPass", i);
        if (!ini.ValueExists(kUser, key)) continue;
        std::string stored = ini.ReadString(kUser, key, "");
        const bool sealed = PasswordSealer::IsSealed(stored);
        // Only the file gets the sealed form. The local text stays as it was read, and that is
        // what the code below works from.
        if (!sealed && sealer) ini.WriteString(kUser, key, sealer->Seal(stored));
        // The loop visits the other accounts only to seal their clear values; the current password
        // comes from account 0 alone.
        if (i == 0) {
            if (sealer) {
                s.currentUserPassword = sealer->Open(stored);
            } else {
                s.currentUserPassword = sealed ? std::nullopt : std::optional<std::string>(stored);
            }
        }
    }
}

void ReadSettingsSection(KavrinovaSettings& s, IniFile& ini) {
    auto keys = SettingsKeys(s);
    // The test is on the section, not on single keys: a section that holds just one key already
    // counts as existing and gets its missing keys with the table's own defaults.
    if (!ini.SectionExists(kSettings)) {
        // Written whole: short stay times, the packet sizes included, and without the frame-border
        // and empty-area keys (they are added at the next start).
        for (auto& k : keys) {
            // The default is changed in this local table before it is written, so a new file gets
            // 5 where an existing section lacking the key gets 30.
            if (k.name == "gStaticTime" || k.name == "ProjectNullTime") k.def = int32_t{5};
            // The continue skips the read as well, so in this run the two named fields keep the
            // values they had before the load.
            if (k.name == "Showframeborder" || k.name == "AreaNullTime" || !k.writeBack) continue;
            WriteDefault(ini, kSettings, k);
            ReadKey(ini, kSettings, k);
        }
        // The loop passed this key over because it is not written back. With the default of 1, a
        // new file leads ReadWindowSections to create one window.
        s.WndRectCount = ini.ReadInteger(kSettings, "WndRectCount", 1);
        return;
    }
    for (const auto& k : keys) {
        if (!IsGigabitPacketKey(k)) ReadKey(ini, kSettings, k);
    }
}

void ReadWindowSections(KavrinovaSettings& s, IniFile& ini) {
    // Limits the list only; a negative count gives no windows, and s.WndRectCount keeps the number
    // from the file.
    const int count = std::clamp(s.WndRectCount, 0, kMaxWindows);
    // The old list is set aside because iparenthandle is not among the keys read from the file. It
    // is carried over by position, so a reload does not lose it; windows beyond the old count
    // start with a fresh entry.
    std::vector<screenlist> previous = std::move(s.screens);
    s.screens.assign(static_cast<size_t>(count), screenlist{});
    for (size_t i = 0; i < previous.size() && i < s.screens.size(); ++i) {
        s.screens[i].iparenthandle = previous[i].iparenthandle;
    }
    for (int i = 0; i < count; ++i) {
        const std::string section = Indexed("WndRect", i);
        screenlist& e = s.screens[static_cast<size_t>(i)];
        // The defaults depend on the position: the first window gets id 0 and the name "LED1".
        std::vector<Key> keys{IntKey("Height", e.iheight, 256),
                              IntKey("Width", e.iwidth, 256),
                              IntKey("PosX", e.ileft, 0),
                              IntKey("PosY", e.itop, 0),
                              IntKey("id", e.index, i),
                              TextKey("Name", e.iname, Indexed("LED", i + 1)),
                              IntKey("Rotate_angle", e.irotate, 0)};
        // Fills the section before the size check, so that a new window is checked and loaded with
        // its 256 x 256 default.
        for (const auto& k : keys) {
            if (!ini.ValueExists(section, k.name)) WriteDefault(ini, section, k);
        }
        const int32_t width = ini.ReadInteger(section, "Width", 256);
        const int32_t height = ini.ReadInteger(section, "Height", 256);
        // The limits come from s.displayCaps. Even with 16384 as the largest texture, 4000 x 3000
        // is refused, as its 12,000,000 pixels pass the 8,294,400 allowed.
        if (!ScreenSizeFits(width, height, s.displayCaps.maxTextureWidth, s.displayCaps.maxTextureHeight)) {
            // The correction goes into the file, and the position is reset along with the size.
            // The id, name and rotation stay as they are.
            ini.WriteInteger(section, "Height", 256);
            ini.WriteInteger(section, "Width", 256);
            ini.WriteInteger(section, "PosX", 0);
            ini.WriteInteger(section, "PosY", 0);
        }
        // The store is filled only now, after any correction, so its fields match what the file
        // holds.
        for (const auto& k : keys)
            ReadKey(ini, section, k);
    }
}

// Sorts "time=value" texts without regard to case and rebuilds (time, value) pairs from them.
std::vector<std::pair<std::string, int32_t>> SortedByText(
    std::vector<std::pair<std::string, int32_t>> entries) {
    // Joining time and value makes the value decide between equal times. Power slots 0700 to 1200
    // and 1200 to 1800 give "0700=1", "1200=0", "1200=1", "1800=0": at 1200 the off entry comes
    // before the on entry. Values compare as text too, so "06:30=100" stands before "06:30=50".
    std::vector<std::string> texts;
    for (const auto& [time, value] : entries)
        texts.push_back(time + "=" + std::to_string(value));
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Only the letters A to Z are folded, and bytes compare as unsigned, so the order does
            // not depend on the locale.
            auto lx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
            auto ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
            return static_cast<unsigned char>(lx) < static_cast<unsigned char>(ly);
        });
    });
    std::vector<std::pair<std::string, int32_t>> sorted;
    for (const auto& t : texts) {
        // Each text has a '=' from the joining above, so the search succeeds. The first one
        // splits, which means that a time text must not contain one itself.
        auto eq = t.find('=');
        auto value = IniFile::ParseInteger(t.substr(eq + 1));
        sorted.emplace_back(t.substr(0, eq), static_cast<int32_t>(value.value_or(0)));
    }
    return sorted;
}

// The last step of every load and save here that may change keys; a new one that writes keys
// should end with it as well.
void Commit(IniFile& ini) {
    ini.UpdateFile();
}

}  // namespace

std::filesystem::path ConfigFilePath() {
    return kav::win::ProgramFolder() / "KavrinovaConfig.ini";
}

// Needs no store and ends without Commit: it is a plain read that leaves a missing key missing and
// gives false for it.
bool ReadRealTimePriority(const std::filesystem::path& file) {
    return IniFile(file).ReadBool(kSettings, kRealTimePriorityKey, false);
}

// Reads just these two keys ahead of the full load. Their defaults, 8 and false, repeat those in
// SettingsKeys and have to be changed together with them.
void LoadAutoStartSettings(KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    s.gAutoStartDelay = ini.ReadIntegerWriteBack(kSettings, "gAutoStartDelay", 8);
    s.gAutoStart = ini.ReadBoolWriteBack(kSettings, "gAutoStart", false);
    Commit(ini);
}

void LoadGlobalSettings(KavrinovaSettings& s, const std::filesystem::path& file) {
    s.allocationGranularity = sysconf(_SC_PAGESIZE);
    IniFile ini(file);
    ReadUserSection(s, ini);
    int32_t serverCount = 0;  // written when missing, read by the remote-server dialog
    // The count read here is dropped with the local variable; going through the table serves to
    // add the key to the file.
    ReadKeys(ini, kServer, ServerKeys(s, serverCount));
    ReadKeys(ini, kWindow, WindowKeys(s));
    ReadKeys(ini, kPower, PowerKeys(s));
    ReadKeys(ini, kLight, LightKeys(s));
    // Has to come before the window sections, since it sets the WndRectCount that decides how many
    // of them are read.
    ReadSettingsSection(s, ini);
    ReadKeys(ini, kWeather, WeatherKeys(s));
    // Runs once the names have been read and changes only the store. Names of vanished files stay
    // in the file until the recent names or the software settings are next saved.
    CleanRecentFileList(s);
    ReadWindowSections(s, ini);
    // One commit covers the added defaults, the sealed passwords and the corrected window sizes.
    Commit(ini);
}

void LoadNotificationSettings(KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    ReadKeys(ini, kNotification, NotificationKeys(s.notification));
    Commit(ini);
}

void SaveNotificationSettings(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    // The key table needs writable fields and s is const, so the table is built over a copy that
    // is only read from.
    tnotification_msg copy = s.notification;
    WriteKeys(ini, kNotification, NotificationKeys(copy));
    Commit(ini);
}

// Supplies what LoadGlobalSettings skips when [Settings] exists. The defaults 1500 and 64 repeat
// those in SettingsKeys.
void LoadGigabitPacketSettings(KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    s.GigabitMaxPacket = ini.ReadIntegerWriteBack(kSettings, "GigabitMaxPacket", 1500);
    s.GigabitMinPacket = ini.ReadIntegerWriteBack(kSettings, "GigabitMinPacket", 64);
    Commit(ini);
}

void SaveLanguageId(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    ini.WriteInteger(kSettings, "LanguageId", s.LanguageId);
    Commit(ini);
}

void SaveRecentFileNames(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    // All six are written, empty ones included, so that an entry removed from the store also
    // replaces its old name in the file.
    for (int i = 0; i < 6; ++i)
        ini.WriteString(kSettings, Indexed("filename", i + 1), s.filename[i]);
    Commit(ini);
}

void SaveBackgroundPlaySettings(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    ini.WriteBool(kSettings, "BackGroundplay", s.BackGroundplay);
    ini.WriteInteger(kSettings, "BackGroundplayMonitorID", s.BackGroundplayMonitorID);
    Commit(ini);
}

void SavePowerSchedule(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    // Copied because the key table takes a non-const store; nothing in the copy is changed.
    KavrinovaSettings copy = s;
    WriteKeys(ini, kPower, PowerKeys(copy, SlotOrder::SlotBySlot));
    Commit(ini);
}

void SaveLightSchedule(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    KavrinovaSettings copy = s;
    // The table covers the whole section, so the mode, the manual value and the sixteen LightAuto
    // values are saved along with the time slots.
    WriteKeys(ini, kLight, LightKeys(copy, SlotOrder::SlotBySlot));
    Commit(ini);
}

void SaveWindowRects(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    // Takes the length of the list, not s.WndRectCount. After going from three windows to two,
    // [WndRect2] is not removed here, but ReadWindowSections stops before it.
    ini.WriteInteger(kSettings, "WndRectCount", static_cast<int64_t>(s.screens.size()));
    for (size_t i = 0; i < s.screens.size(); ++i) {
        const std::string section = Indexed("WndRect", static_cast<int>(i));
        const screenlist& e = s.screens[i];
        // The name and the rotation are not part of this save; what the file holds for them stays.
        ini.WriteInteger(section, "PosX", e.ileft);
        ini.WriteInteger(section, "PosY", e.itop);
        ini.WriteInteger(section, "Width", e.iwidth);
        ini.WriteInteger(section, "Height", e.iheight);
        ini.WriteInteger(section, "id", e.index);
    }
    Commit(ini);
}

void SaveSoftwareSettings(const KavrinovaSettings& s, const std::filesystem::path& file) {
    IniFile ini(file);
    KavrinovaSettings copy = s;
    // Leaves out WndRectCount, which belongs to SaveWindowRects. The gigabit packet sizes are
    // written from the store, so LoadGigabitPacketSettings should have filled them first.
    for (const auto& k : SettingsKeys(copy))
        if (k.writeBack) WriteValue(ini, kSettings, k);
    Commit(ini);
}

void BuildPowerSwitchList(KavrinovaSettings& s) {
    // In other modes the function returns before the clear below, so powerList stays as it was.
    if (s.PowerMode != 1) return;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int k = 0; k < 4; ++k) {
        if (!s.TimePowerCheck[k]) continue;
        // Each ticked slot gives two entries, 1 at its start and 0 at its end; four ticked slots
        // make a list of eight.
        entries.emplace_back(s.TimePower_start[k], 1);
        entries.emplace_back(s.TimePower_end[k], 0);
    }
    // Emptied first so that building again after a change replaces the entries instead of adding
    // to them. With no slot ticked the list ends up empty.
    s.powerList.clear();
    for (auto& [time, state] : SortedByText(std::move(entries)))
        s.powerList.push_back({false, state, time});
}

void BuildLightLevelList(KavrinovaSettings& s) {
    if (s.LightMode != 1) return;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int k = 0; k < 4; ++k) {
        // Unlike a power slot, a light slot has no end and gives one entry: "06:30" with 100 and
        // "18:30" with 40 become two entries in that order.
        if (s.TimeLightCheck[k]) entries.emplace_back(s.TimeLight[k], s.TimeLightValue[k]);
    }
    s.lightList.clear();
    for (auto& [time, value] : SortedByText(std::move(entries)))
        s.lightList.push_back({false, value, time});
}

void CleanRecentFileList(KavrinovaSettings& s) {
    std::array<std::string, 6> kept{};
    size_t n = 0;
    for (const auto& name : s.filename) {
        std::error_code ec;
        // Kept names move up without gaps and in their old order: a, empty, missing, d becomes a,
        // d and four empty names. A path that cannot be checked counts as missing, since the error
        // code keeps exists from throwing.
        if (!name.empty() && std::filesystem::exists(name, ec)) kept[n++] = name;
    }
    s.filename = kept;
}

KavrinovaSettings& GlobalSettings() {
    // Created on the first call and shared by all callers. The language makes only this creation
    // thread-safe, not later use of the fields.
    static KavrinovaSettings settings;
    return settings;
}

}  // namespace kav::foundation
