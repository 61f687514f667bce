/*
 * Keeps one rectangle per monitor output window in an ini file, in sections numbered by the
 * window's index. Saving writes the four numbers as given. Loading either hands back the stored
 * ones or puts a default in the file and in the caller's rectangle, so that both agree afterwards.
 */
#include "player/foundation/settings/monitor_file.h"

#include <string>

#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "player/foundation/settings/display_caps.h"

namespace kav::foundation {

std::filesystem::path MonitorFilePath() {
    return kav::win::ProgramFolder() / "KavrinovaMonitor.ini";
}

void SaveMonitorWindowRect(const std::filesystem::path& file, int index, int left, int top, int width,
                           int height) {
    kav::win::IniFile ini(file);
    // Must be built as in LoadMonitorWindowRect: index 2 means [WndRect2] in both.
    const std::string section = "WndRect" + std::to_string(index);
    ini.WriteInteger(section, "PosX", left);
    ini.WriteInteger(section, "PosY", top);
    ini.WriteInteger(section, "Width", width);
    ini.WriteInteger(section, "Height", height);
    ini.UpdateFile();
}

bool LoadMonitorWindowRect(const std::filesystem::path& file, int index, WinRect& rect) {
    kav::win::IniFile ini(file);
    const std::string section = "WndRect" + std::to_string(index);
    if (ini.SectionExists(section)) {
        const WinRect stored{ini.ReadInteger(section, "PosX", 0), ini.ReadInteger(section, "PosY", 0),
                             ini.ReadInteger(section, "Width", 256), ini.ReadInteger(section, "Height", 256)};
        // A window larger than a play window may be is taken as no window: it is placed anew.
        if (stored.width() > 0 && stored.height() > 0 &&
            ScreenSizeFits(stored.width(), stored.height(), kDeviceMaxTextureSize, kDeviceMaxTextureSize)) {
            rect = stored;
            return false;
        }
    }
    // Reached for a missing section and also for a stored size that was turned down, so the
    // default replaces unusable numbers in the file too.
    ini.WriteInteger(section, "PosX", 0);
    ini.WriteInteger(section, "PosY", 0);
    ini.WriteInteger(section, "Width", 256);
    ini.WriteInteger(section, "Height", 256);
    ini.UpdateFile();
    rect = {0, 0, 256, 256};
    return true;
}

}  // namespace kav::foundation
