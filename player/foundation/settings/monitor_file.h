#pragma once
// "KavrinovaMonitor.ini": the positions of the monitor output windows, one [WndRect<i>] section each.
#include <filesystem>

#include "player/foundation/settings/win_rect.h"

namespace kav::foundation {

// "KavrinovaMonitor.ini" in the program folder.
std::filesystem::path MonitorFilePath();

void SaveMonitorWindowRect(const std::filesystem::path& file, int index, int left, int top, int width,
                           int height);

// When the section exists: rect = (PosX, PosY, Width, Height) - the width and height stand in the
// right and bottom members - and false. Otherwise writes 0, 0, 256, 256 into a new section, sets
// rect = (0, 0, 256, 256) and returns true (the caller then places the window itself).
bool LoadMonitorWindowRect(const std::filesystem::path& file, int index, WinRect& rect);

}  // namespace kav::foundation
