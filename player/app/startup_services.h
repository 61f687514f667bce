#pragma once
// Everything the start-up reaches outside itself, so that tests can run the whole sequence with fakes
// (a manual clock, a scripted prompter, a fake main window). DefaultStartupServices() gives the real
// services; the entry fills the ones left empty that depend on its own state (single instance,
// libraries, prompts, logon).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/core/startup_state.h"

class QWidget;

namespace kav::win {
class Clock;
class Prompter;
}  // namespace kav::win

namespace kav::app {

using MainWindowFactory = std::function<std::unique_ptr<QWidget>(const mainwindow::StartupState&)>;

struct StartupServices {
    kav::win::Clock* clock = nullptr;        // the auto-start delay sleeps on it
    kav::win::Prompter* prompter = nullptr;  // message boxes; empty: boxes shown with Qt Widgets

    // The settings store the start-up reads into and hands to the main window. Empty: a fresh store.
    std::function<std::shared_ptr<foundation::KavrinovaSettings>()> settingsStore;

    std::function<void()> configureLogging;           // ConfigureLogging
    std::function<void(const std::string&)> logInfo;  // one Info line of the program logger
    std::function<bool()> raisePriority;              // true when the priority was raised
    std::function<std::string()> osVersionText;       // "major.minor"
    std::function<std::string()> exeVersionText;      // GetExeVersionText
    std::function<void(foundation::KavrinovaSettings&)> readDisplayCaps;
    std::function<void()> readScrollBarMetrics;
    std::function<void(std::string_view code)> selectLanguage;  // the catalog language
    std::function<void(const std::string& title)> setApplicationTitle;

    // Empty: the entry's own single instance on the program folder.
    std::function<bool(const mainwindow::StartupState&)> checkRunningInstance;
    // Empty: TFrmInforPrompt shown modally with `promptCloseInterval`.
    std::function<void(int32_t fmode)> showInforPrompt;
    std::chrono::milliseconds promptCloseInterval{5000};

    std::function<void()> endConflictingProcesses;  // EndConflictingProcesses
    std::function<void()> ensureD3DX9Library;       // EnsureD3DX9Library
    std::function<bool()> loadPacketCapture;        // LoadWinPcap
    std::function<void()> extractMediaLibraries;    // ExtractMediaLibraries
    std::function<void()> bindSetupApi;             // the USB detection's system binding
    // Empty: the configuration library and the chain through the entry's own binding. False ends
    // the start-up as an initialization error.
    std::function<bool(const mainwindow::StartupState&)> loadInternalLibraries;
    std::function<int32_t()> enumActiveDisplays;  // EnumActiveDisplays
    std::function<void()> disableScreenSaver;     // DisableScreenSaver

    // Empty: TfrmLogon shown modally; true when the user logged on.
    std::function<bool(foundation::KavrinovaSettings&, const std::filesystem::path& settingsIni)> runLogon;

    MainWindowFactory createMainWindow;
};

// The real services, the entry-owned ones left empty. Needs a Qt application object.
StartupServices DefaultStartupServices();

}  // namespace kav::app
