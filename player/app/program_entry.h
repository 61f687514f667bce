#pragma once
// The start-up of the main program: command line, work folders, logging, settings, auto-start delay,
// single instance, display driver check, library initialization, displays, logon and the main window.
#include <memory>
#include <string>
#include <vector>

#include "player/app/startup_services.h"
#include "player/foundation/settings/settings_file.h"
#include "player/mainwindow/core/startup_state.h"

class QWidget;

namespace kav::win {
class MessageWindow;
class Prompter;
}  // namespace kav::win

namespace kav::foundation {
class ConfigLibraryBinding;
class HostState;
}  // namespace kav::foundation

namespace kav::app {

class SingleInstance;

// How the start-up ended. Every way out ends the program with exit code 0.
enum class StartupOutcome {
    MainWindowCreated,     // the message loop should run
    AnotherInstance,       // another instance runs: prompt mode 0 shown
    DisplayDriverMissing,  // largest texture 0: prompt mode 1 shown
    PacketCaptureMissing,  // "Winpcap initialization failed,Please reinstall!"
    InitializationError,   // "Software initialization error!"
    LogonRefused,          // the logon was not confirmed: no main window
    ProgramFolderRefused,  // the program folder found is another user's or others may change it
};

// The program's title before and after the start-up.
inline constexpr const char* kStartTitle = "Kavrinova 2017";
inline constexpr const char* kRunTitle = "Kavrinova";

// The [Settings] key that lets the program ask for real-time scheduling (off by default).
inline constexpr const char* kRealTimePriorityKey = foundation::kRealTimePriorityKey;

// The work folders beside the program, in the order they are created.
inline constexpr const char* kWorkFolderNames[] = {"Log", "lib", "Project", "temp", "caches", "package"};

class ProgramEntry {
  public:
    // `params` are the command-line parameters without the program name.
    ProgramEntry(std::vector<std::string> params, StartupServices services);
    ~ProgramEntry();
    ProgramEntry(const ProgramEntry&) = delete;
    ProgramEntry& operator=(const ProgramEntry&) = delete;

    // Runs the start-up up to the created (and, unless "playapp", shown) main window.
    StartupOutcome Run();

    const mainwindow::StartupState& state() const { return state_; }
    QWidget* mainWindow() const { return mainWindow_.get(); }
    foundation::ConfigLibraryBinding* binding() const { return binding_.get(); }

    // Restores the main window from its minimized state and brings it forward (a later start asks).
    void RaiseMainWindow();
    // SIGTERM or SIGINT: the main window closes as for the window's close, without questions and
    // without saving; the lock and socket are given back and the process ends with code 0.
    void CloseForTermination(int signal);

  private:
    void Log(const std::string& text) const;
    void Inform(const std::string& text);
    void FillProgramState();
    void SetPriority();
    bool CheckRunningInstance();
    // Puts back project folders and removes staging folders of package imports that were killed
    // midway; only once this start holds the program folder.
    void RecoverInterruptedImports();
    void ShowPrompt(int32_t mode);
    bool LoadInternalLibraries();
    bool RunLogon();
    // Reads settings with `load`; when they cannot be written back the reason is shown (once) and
    // the start goes on with what was read.
    void LoadSettings(void (*load)(foundation::KavrinovaSettings&, const std::filesystem::path&));
    // The library initialization; MainWindowCreated when it went through.
    StartupOutcome GuardedInitialization();

    std::vector<std::string> params_;
    StartupServices services_;
    mainwindow::StartupState state_;
    std::unique_ptr<win::Prompter> ownPrompter_;
    std::unique_ptr<win::MessageWindow> applicationWindow_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<foundation::HostState> host_;
    std::unique_ptr<foundation::ConfigLibraryBinding> binding_;
    std::unique_ptr<QWidget> mainWindow_;
    bool settingsUnwritable_ = false;
};

// The program: makes the application object, runs the start-up with the real services (after
// `adjust` has changed them) and the message loop. Returns the exit code (always 0).
int RunKavrinova(int argc, char** argv, MainWindowFactory createMainWindow,
                 const std::function<void(StartupServices&)>& adjust = {});

}  // namespace kav::app
