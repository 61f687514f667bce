#pragma once
// The settings store: the program-wide values of every setting of "KavrinovaConfig.ini", read at
// start-up and written back by small writers. Members carry the names of their keys.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/foundation/shared/timer_lists.h"

namespace kav::foundation {

// One play window (LED screen).
struct screenlist {
    int32_t ihandle = 0;
    int32_t iparenthandle = 0;
    int32_t iclasshandle = 0;
    int32_t whandle = 0;
    int32_t index = 0;  // screen id
    int32_t ileft = 0;
    int32_t itop = 0;
    int32_t iwidth = 256;
    int32_t iheight = 256;
    std::string iname;
    int32_t irotate = 0;  // rotation code (rotation_codes.h)
};

// The urgent notification banner ([Notification]).
struct tnotification_msg {
    int32_t p_windowid = 0;
    std::string p_text = "please input text!";
    int32_t p_left = 0;
    int32_t p_right = 0;
    int32_t p_bottom = 0;
    std::string p_font_name = "Tahoma";
    int32_t p_font_size = 16;
    int32_t p_font_alpha = 100;
    bool p_font_style_bold = false;
    bool p_font_style_underline = false;
    bool p_font_style_italic = false;
    bool p_font_align_left = false;
    bool p_font_align_center = true;
    bool p_font_align_right = false;
    int32_t p_font_charspace = 0;
    int32_t p_font_color = 255;
    int32_t p_run_stunle = 0;
    int32_t p_run_speed = 0;
    int32_t p_run_looptimes = 10;
    bool p_run_loop = false;
    int32_t p_run_inteval = 10;
    bool p_bk_transparent = true;
    int32_t p_bk_mode = 0;
    int32_t p_bk_alpha = 100;
    std::string p_bk_pic_name;
    int32_t p_bk_pic_style = 0;
    int32_t p_bk_color = 0;
    int32_t p_height = 0;  // run-time, not stored
};

// What the display adapter offers (ReadDisplayCaps).
struct DisplayCaps {
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t displayFormat = 0;
    int32_t refreshRate = 0;
    int32_t framePeriodMs = 0;
};

struct KavrinovaSettings {
    // [User]
    bool UserCheck = false;
    int32_t Numb = 1;
    // Run-time: the logged-on user; the password is empty (nullopt) when the stored value cannot be opened.
    std::string currentUserName;
    std::optional<std::string> currentUserPassword;
    // The installation's administrator password (no built-in value); set by start-up before reading.
    std::string installationAdminPassword;
    // Run-time: why the password key file cannot be used (sealed values then read as empty); empty
    // when it can.
    std::string passwordKeyProblem;

    // [Server]
    int32_t Client = 0;
    int32_t Remote = 0;
    int32_t port = 0;

    // [Window]
    bool winfix = false;
    bool Mouse = false;
    bool DesktopBmp = false;
    bool DesktopMost = false;
    int32_t DesktopBmpID = 0;
    std::string DesktopBmpfile;

    // [PowerSettings]
    int32_t PowerMode = 0;
    std::array<bool, 4> TimePowerCheck{};
    std::array<std::string, 4> TimePower_start{"0700", "0700", "0700", "0700"};
    std::array<std::string, 4> TimePower_end{"0700", "0700", "0700", "0700"};
    bool TimePowerDateCheck = false;
    std::string TimePowerDate_start = "20000101";
    std::string TimePowerDate_end = "20501230";
    bool TimePowerWeekCheck = false;
    bool TimePowerWeek_mon = true;
    bool TimePowerWeek_tues = true;
    bool TimePowerWeek_wed = true;
    bool TimePowerWeek_thur = true;
    bool TimePowerWeek_fri = true;
    bool TimePowerWeek_sat = true;
    bool TimePowerWeek_sun = true;

    // [LightSettings]
    int32_t LightMode = 0;
    int32_t ManulLightValue = 100;
    std::array<bool, 4> TimeLightCheck{};
    std::array<std::string, 4> TimeLight{"06:30", "10:30", "16:30", "18:30"};
    std::array<int32_t, 4> TimeLightValue{100, 100, 100, 100};
    bool LightAutoDefault = true;
    // LightAuto1 .. LightAuto16 at 0 .. 15.
    std::array<int32_t, 16> LightAuto{10,  24,   60,   148,  280,  437,   550,   693,
                                      873, 1100, 1793, 3336, 6207, 11551, 21495, 40000};

    // [Settings]
    int32_t LanguageId = 0;
    bool ExitYesNo = false;
    bool AutoloadFile = false;
    bool gAutoLoadfilePlay = false;
    bool gAutoStart = false;
    int32_t gAutoStartDelay = 8;
    bool gAutoHide = false;
    bool gManuLoadfileplay = false;
    // filename1 .. filename6 at 0 .. 5.
    std::array<std::string, 6> filename{};
    int32_t gStaticTime = 30;
    int32_t gStaticCapTime = 10;
    int32_t ProjectNullTime = 30;
    int32_t AreaNullTime = 5;
    bool ProOneRewind = false;
    bool ProBackup = false;
    int32_t ProBackupTime = 2;
    bool Nullprobk = false;
    std::string Nullprobkfile;
    bool Shutdown = false;
    std::string ShutdownTime = "23:00:00";
    bool Restart = false;
    std::string RestartTime = "01:00:00";
    bool RestartResponse = true;
    bool Gigabit = false;
    int32_t GigabitAdapter = 0;
    int32_t GigabitRenderMs = 30;
    int32_t GigabitMaxPacket = 1500;
    int32_t GigabitMinPacket = 64;
    bool Showframeborder = true;
    bool AreaFillColor = true;
    bool CapScreenHide = false;
    bool BackGroundMusic = false;
    int32_t BackGroundMusicVolue = 100;
    bool BackGroundplay = false;
    int32_t BackGroundplayMonitorID = 0;
    int32_t HeadtailSpace = 0;
    int32_t StartupTime = 10;
    int32_t VideoStartframe = 5;
    int32_t VideoEndframe = 5;
    int32_t CircleTimers = 500;
    bool Ledbadborder = false;
    int32_t Ledbadborderwidth = 1;
    bool PlayMainMinimized = false;
    bool LargeScreenEdit = false;
    int32_t LedScreenCount = 8;
    bool Deinterlace = false;
    bool Videoloadbefore = true;
    bool UseVigilo = false;
    int32_t WndRectCount = 1;

    // [Weather]: base addresses of the two weather services; empty when not configured. Read
    // only: the keys are written by the operator.
    std::string FirstService;
    std::string SecondService;

    // Per play window ([WndRect<i>]).
    std::vector<screenlist> screens;
    // [Notification]
    tnotification_msg notification;
    // Built by BuildPowerSwitchList and BuildLightLevelList.
    std::vector<tpowerlist> powerList;
    std::vector<tlightlist> lightList;
    DisplayCaps displayCaps;
    // The system's memory allocation granularity, used by the page pack file code.
    int64_t allocationGranularity = 0;
};

// The program's one settings store.
KavrinovaSettings& GlobalSettings();

}  // namespace kav::foundation
