#pragma once
// What the program entry hands to the main window: the command line as the entry read it, where the
// program and its work folders are, what the display offers, and the loaded settings.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "player/foundation/settings/settings_store.h"

namespace kav::foundation {
class ConfigLibraryBinding;
}

namespace kav::mainwindow {

// The work folders beside the program, each created by the entry when it was missing.
struct WorkFolders {
    std::filesystem::path log;      // "Log"
    std::filesystem::path lib;      // "lib"
    std::filesystem::path project;  // "Project"
    std::filesystem::path temp;     // "temp"
    std::filesystem::path caches;   // "caches"
    std::filesystem::path package;  // "package"
};

struct StartupState {
    // All command-line parameters joined in order with no separator.
    std::string commandLine;
    // Empty when the command line is exactly "autorun"; otherwise the whole command line.
    std::string WatchdogPipeName;
    // "playapp" when the first parameter is "playapp": the main window is not shown by the entry and
    // play starts on message 2040.
    std::string playStartMarker;

    std::filesystem::path programPath;
    std::string programFileName;
    std::filesystem::path programFolder;
    WorkFolders folders;
    std::filesystem::path settingsIni;  // "KavrinovaConfig.ini"
    std::filesystem::path monitorIni;   // "KavrinovaMonitor.ini"

    int32_t activeDisplays = 1;  // EnumActiveDisplays
    bool packetCapture = false;  // LoadWinPcap

    // Every setting, read by the entry (LoadAutoStartSettings, ReadDisplayCaps, LoadGlobalSettings,
    // LoadNotificationSettings, LoadGigabitPacketSettings). Shared with the main window, which writes
    // changes back through the settings writers.
    std::shared_ptr<kav::foundation::KavrinovaSettings> settings;

    // The configuration library and its helper chain as the entry loaded them; null when the entry
    // did not load them (tests). Owned by the entry, which outlives the main window; the main window
    // hands it its own window (SetMainWindow) so that the library's messages reach it.
    kav::foundation::ConfigLibraryBinding* binding = nullptr;
};

}  // namespace kav::mainwindow
