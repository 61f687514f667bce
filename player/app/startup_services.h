#pragma once
// Everything the start-up reaches outside itself, so that tests can run the whole sequence with fakes
// (a manual clock, a scripted prompter, a fake main window). DefaultStartupServices() gives the real
// services; the entry fills the ones left empty that depend on its own state (single instance,
// libraries, prompts, logon).
#include <chrono>
#include <cstdint>
#include <filesystem>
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

// The program log as the start-up writes it: its set-up, one Info line, and the version texts logged.
struct StartupLog {
    std::function<void()> configure;               // ConfigureLogging
    std::function<void(const std::string&)> info;  // one Info line of the program logger
    std::function<std::string()> osVersionText;    // "major.minor"
    std::function<std::string()> exeVersionText;   // GetExeVersionText
};

// The process and the system prepared before the main window: priority, other processes, libraries,
// displays and the screen saver.
struct SystemPreparation {
    std::function<bool()> raisePriority;            // true when the priority was raised
    std::function<void()> endConflictingProcesses;  // EndConflictingProcesses
    std::function<void()> ensureD3DX9Library;       // EnsureD3DX9Library
    std::function<bool()> loadPacketCapture;        // LoadWinPcap
    std::function<void()> extractMediaLibraries;    // ExtractMediaLibraries
    std::function<void()> bindSetupApi;             // the USB detection's system binding
    std::function<int32_t()> enumActiveDisplays;    // EnumActiveDisplays
    std::function<void()> disableScreenSaver;       // DisableScreenSaver
};

// The user interface's look: display capabilities, scroll bar metrics, language and title.
struct InterfaceSetup {
    std::function<void(foundation::KavrinovaSettings&)> readDisplayCaps;
    std::function<void()> readScrollBarMetrics;
    std::function<void(std::string_view code)> selectLanguage;  // the catalog language
    std::function<void(const std::string& title)> setApplicationTitle;
};

// The steps the entry does itself unless a test replaces them.
struct EntrySteps {
    // Empty: the entry's own single instance on the program folder.
    std::function<bool(const mainwindow::StartupState&)> checkRunningInstance;
    // Empty: TFrmInforPrompt shown modally for StartupServices::promptCloseInterval.
    std::function<void(int32_t fmode)> showInforPrompt;
    // Empty: the configuration library and the chain through the entry's own binding. False ends
    // the start-up as an initialization error.
    std::function<bool(const mainwindow::StartupState&)> loadInternalLibraries;
    // Empty: TfrmLogon shown modally; true when the user logged on.
    std::function<bool(foundation::KavrinovaSettings&, const std::filesystem::path& settingsIni)> runLogon;
};

struct StartupServices {
    kav::win::Clock* clock = nullptr;        // the auto-start delay sleeps on it
    kav::win::Prompter* prompter = nullptr;  // message boxes; empty: boxes shown with Qt Widgets

    // The settings store the start-up reads into and hands to the main window. Empty: a fresh store.
    std::function<std::shared_ptr<foundation::KavrinovaSettings>()> settingsStore;

    StartupLog log;
    SystemPreparation system;
    InterfaceSetup ui;
    EntrySteps steps;

    // How long the information prompt stays before it closes itself.
    std::chrono::milliseconds promptCloseInterval{5000};

    MainWindowFactory createMainWindow;
};

// The real services, the entry-owned ones left empty. Needs a Qt application object.
StartupServices DefaultStartupServices();

}  // namespace kav::app
