/*
 * Runs the start-up as one fixed sequence that stops at the first refusal and reports it as a
 * StartupOutcome. Run fills state_ step by step and the main window factory receives it at the
 * end; the steps go through services_, so a caller can replace them. The order matters: paths come
 * before settings, the instance check before import recovery, and the language before the refusal
 * prompts. RunKavrinova wraps this with the application object, the signal handling and the event
 * loop.
 */
#include "player/app/program_entry.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/win/clock.h"
#include "platform/win/gettext.h"
#include "platform/win/ini_file.h"
#include "platform/win/messages.h"
#include "platform/win/program_folder.h"
#include "platform/win/prompt.h"
#include "platform/win/qt_prompter.h"
#include "player/app/command_line.h"
#include "player/app/infor_prompt.h"
#include "player/app/language_codes.h"
#include "player/app/single_instance.h"
#include "player/app/termination_signals.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/dialogs/logon/logon_form.h"
#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/shared/date_formats.h"
#include "player/mainwindow/core/termination_close.h"
#include "player/mainwindow/package/project_package.h"
#include "player/model/flashtext/flash_movies.h"
#include "player/render/canvas/preview_pipe.h"

namespace kav::app {
namespace {

constexpr const char* kSettingsIniName = "KavrinovaConfig.ini";
constexpr const char* kMonitorIniName = "KavrinovaMonitor.ini";
constexpr const char* kDriverMissingText =
    "Display driver is not installed or abnormal, please reinstall the graphics driver";

}  // namespace

ProgramEntry::ProgramEntry(std::vector<std::string> params, StartupServices services)
    : params_(std::move(params)), services_(std::move(services)) {
    // A missing clock or prompter gets the real one, so the rest of the class uses both without a
    // null check. The prompter made here is owned by ownPrompter_; services_ only borrows it.
    if (services_.clock == nullptr) services_.clock = &win::SystemClock();
    if (services_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<win::QtPrompter>(nullptr, kav::dialogs::PromptButtonCaption);
        services_.prompter = ownPrompter_.get();
    }
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ProgramEntry::~ProgramEntry() = default;

void ProgramEntry::Log(const std::string& text) const {
    // Without a log function the text is dropped, so callers need no check.
    if (services_.log.info) services_.log.info(text);
}

void ProgramEntry::Inform(const std::string& text) {
    // The text is the catalog key and is translated here. Messages that carry an exception's
    // reason go to the prompter directly, since only their fixed part can be translated.
    services_.prompter->Inform(win::_(text.c_str()), win::_("Prompt"));
}

void ProgramEntry::FillProgramState() {
    state_.programPath = win::ExecutablePath();
    state_.programFileName = state_.programPath.filename().string();
    state_.programFolder = win::ProgramFolder();
    // A folder that cannot be created is left to fail where it is used.
    state_.folders.log = win::WorkFolder(kWorkFolderNames[0]);
    // The indexes follow the order of kWorkFolderNames; reordering that array would swap the
    // folders without any compile error.
    state_.folders.lib = win::WorkFolder(kWorkFolderNames[1]);
    state_.folders.project = win::WorkFolder(kWorkFolderNames[2]);
    state_.folders.temp = win::WorkFolder(kWorkFolderNames[3]);
    state_.folders.caches = win::WorkFolder(kWorkFolderNames[4]);
    state_.folders.package = win::WorkFolder(kWorkFolderNames[5]);
    state_.monitorIni = state_.programFolder / kMonitorIniName;
    state_.settingsIni = state_.programFolder / kSettingsIniName;
}

void ProgramEntry::SetPriority() {
    // Real-time scheduling can starve the desktop, so it is only asked for when the setting allows it.
    bool wanted = false;
    try {
        wanted = foundation::ReadRealTimePriority(state_.settingsIni);
    } catch (const std::exception&) {
        // An unwritable settings file is reported when the settings are read.
    }
    // The && chain asks for the priority only when the setting is on and a function is given, and
    // logs only a success. A failed read left wanted false.
    if (wanted && services_.system.raisePriority && services_.system.raisePriority()) Log("SetPriority ok");
}

bool ProgramEntry::CheckRunningInstance() {
    // A replaced step decides alone, and then instance_ stays null.
    if (services_.steps.checkRunningInstance) return services_.steps.checkRunningInstance(state_);
    // Kept in a member because the hold on the program folder has to last as long as the entry.
    // The callback brings this window forward when a later start asks for it.
    instance_ = std::make_unique<SingleInstance>(state_.programFolder, [this] { RaiseMainWindow(); });
    return instance_->CheckRunningInstance();
}

void ProgramEntry::RecoverInterruptedImports() {
    // This player alone holds the program folder now.
    const mainwindow::InterruptedImports imports =
        mainwindow::RecoverInterruptedImports(win::WorkFolder("Project"));
    // Only counts above zero are logged, so a start with nothing to tidy leaves no lines.
    if (imports.restoredBackups > 0)
        Log("Put back " + std::to_string(imports.restoredBackups) +
            " project folder(s) that an unfinished package import had moved aside");
    if (imports.removedStagingFolders > 0)
        Log("Removed " + std::to_string(imports.removedStagingFolders) + " unfinished package import(s)");
}

void ProgramEntry::ShowPrompt(int32_t mode) {
    if (services_.steps.showInforPrompt) {
        services_.steps.showInforPrompt(mode);
        return;
    }
    ShowInforPrompt(mode, services_.promptCloseInterval);
}

bool ProgramEntry::LoadInternalLibraries() {
    if (services_.steps.loadInternalLibraries) return services_.steps.loadInternalLibraries(state_);
    // The window and the host state are made before the binding, which uses both. They are also
    // declared before binding_ in the class, so they are destroyed after it.
    applicationWindow_ = std::make_unique<win::MessageWindow>();
    host_ = std::make_unique<foundation::HostState>();
    foundation::BindingOptions options;
    options.programFolder = state_.programFolder;
    // Needs the application object, which RunKavrinova makes before the entry.
    options.executableFolder = QCoreApplication::applicationDirPath().toStdString();
    options.applicationWindow = applicationWindow_->handle();
    options.logInfo = [this](const std::string& text) { Log(text); };
    options.handFlashCode = [](void* blinto) { model::gBlintoHandle = blinto; };
    binding_ = std::make_unique<foundation::ConfigLibraryBinding>(std::move(options), *host_);
    // A borrowed pointer, set before the loading so that the state refers to the binding while the
    // libraries load. binding_ keeps the ownership.
    state_.binding = binding_.get();
    return binding_->LoadInternalLibraries();
}

bool ProgramEntry::RunLogon() {
    if (services_.steps.runLogon) return services_.steps.runLogon(*state_.settings, state_.settingsIni);
    dialogs::TfrmLogon logon(*state_.settings, state_.settingsIni);
    // Closing or cancelling the logon gives another result and counts as refused.
    return logon.exec() == dialogs::TfrmLogon::kResultOk;
}

void ProgramEntry::RaiseMainWindow() {
    // Still null while the start-up runs, so a request from a later start that arrives before the
    // window exists is ignored.
    QWidget* window = mainWindow_.get();
    // A window the entry did not show ("playapp") stays hidden.
    if (window == nullptr || !window->isVisible()) return;
    // Clears only the minimized bit: a window that was maximized and then minimized comes back
    // maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

void ProgramEntry::LoadSettings(void (*load)(foundation::KavrinovaSettings&, const std::filesystem::path&)) {
    // A read-only program folder: what was read stands, nothing is written back.
    try {
        load(*state_.settings, state_.settingsIni);
    } catch (const std::exception& e) {
        Log(std::string("settings cannot be saved: ") + e.what());
        // exchange returns the old flag, so the first failure gives false and prompts, while later
        // ones give true and are only logged.
        if (!std::exchange(settingsUnwritable_, true))
            services_.prompter->Inform(win::_("The settings cannot be saved.") + "\n" + e.what(),
                                       win::_("Prompt"));
    }
}

void ProgramEntry::CloseForTermination(int signal) {
    Log("closing for signal " + std::to_string(signal));
    // The cast gives null both when no window exists yet, as during the logon, and when the window
    // lacks this interface; the clean-up below runs in either case.
    if (auto* window = dynamic_cast<mainwindow::TerminationClose*>(mainWindow_.get()))
        window->CloseForTermination();
    // As the window's own close, the process ends here rather than through the destructors of a
    // playing window; the lock, the socket and the folder of the preview pipes are given back first.
    instance_.reset();
    render::canvas::RemovePreviewPipeFolder();
    // _Exit runs no destructors and no atexit handlers, so the log has to be shut down by hand
    // before it.
    foundation::ShutdownLogging();
    std::_Exit(0);
}

StartupOutcome ProgramEntry::GuardedInitialization() {
    const foundation::KavrinovaSettings& settings = *state_.settings;
    try {
        Log("initialization start");
        // From here on anything derived from std::exception leads to the one catch below,
        // whichever step threw it. The log line after each step shows how far the initialization
        // came.
        services_.system.endConflictingProcesses();
        Log("close other application");
        services_.system.ensureD3DX9Library();
        state_.packetCapture = services_.system.loadPacketCapture();
        // Returns instead of throwing, because this failure has its own message and outcome; the
        // catch below would show the general one.
        if (!state_.packetCapture) {
            Log("load wpcap dll error");
            Inform("Winpcap initialization failed,Please reinstall!");
            return StartupOutcome::PacketCaptureMissing;
        }
        Log("load wpcap dll ok");
        services_.system.extractMediaLibraries();
        Log("check dll integrity");
        services_.system.bindSetupApi();
        Log("load SetupApi");
        // Turns the false result into an exception, so a missing library ends the same way as a
        // step that throws.
        if (!LoadInternalLibraries()) throw std::runtime_error("a required library is missing");
        Log("load internal dll");
        // LoadSettings catches the exceptions of the load itself, so settings that cannot be
        // written back do not fail the initialization.
        LoadSettings(foundation::LoadNotificationSettings);
        LoadSettings(foundation::LoadGigabitPacketSettings);
        Log("load inifile");
        const foundation::DisplayCaps& caps = settings.displayCaps;
        Log("maxwh:" + std::to_string(caps.maxTextureWidth) + "X" + std::to_string(caps.maxTextureHeight) +
            " screen colorformat:" + std::to_string(caps.displayFormat) +
            " screen RefreshRate:" + std::to_string(caps.refreshRate));
        Log("initialization complete");
    } catch (const std::exception&) {
        Log("initialization error!");
        Inform("Software initialization error!");
        Log("force exit application");
        return StartupOutcome::InitializationError;
    }
    // Means only that the initialization went through; Run creates the window later and may still
    // end with LogonRefused.
    return StartupOutcome::MainWindowCreated;
}

StartupOutcome ProgramEntry::Run() {
    foundation::SetStandardDateFormats();

    const CommandLineInfo commandLine = ReadCommandLine(params_);
    state_.commandLine = commandLine.commandLine;
    state_.WatchdogPipeName = commandLine.WatchdogPipeName;

    // Nothing is read from or written to a program folder that another user may have made or change.
    if (const auto refusal = win::ProgramFolderRefusal()) {
        // The log is not configured yet, so the reason goes to stderr as well as to the prompt.
        std::fprintf(stderr, "%s\n", refusal->c_str());
        services_.prompter->Inform(*refusal, win::_("Prompt"));
        return StartupOutcome::ProgramFolderRefused;
    }
    // Sets the settings path that SetPriority and each LoadSettings call below rely on.
    FillProgramState();
    services_.ui.setApplicationTitle(kStartTitle);
    services_.log.configure();
    SetPriority();
    Log("OS Version:" + services_.log.osVersionText());
    Log("Soft Version:" + services_.log.exeVersionText());

    state_.settings = services_.settingsStore ? services_.settingsStore()
                                              : std::make_shared<foundation::KavrinovaSettings>();
    foundation::KavrinovaSettings& settings = *state_.settings;
    // Loaded ahead of the global settings because the delay below already needs them.
    LoadSettings(foundation::LoadAutoStartSettings);
    services_.ui.readDisplayCaps(settings);
    services_.ui.readScrollBarMetrics();

    Log("startup:" + state_.commandLine);
    if (IsAutoRun(commandLine) && settings.gAutoStart) {
        // A negative delay counts as 0: -5 does not wait, 30 waits thirty seconds. A start without
        // "autorun" skips the wait whatever the setting says.
        const int32_t seconds = std::max(settings.gAutoStartDelay, 0);
        services_.clock->SleepFor(std::chrono::seconds(seconds));
        Log("Software delay startup:" + std::to_string(seconds) + " seconds");
    }

    // One player per program folder: the check comes before the settings are read, so that imports
    // killed midway are tidied first; a project put back from its backup is then found in the
    // recent files (the settings keep only files that exist) and opens at start as before.
    const bool anotherInstance = CheckRunningInstance();
    // Skipped when another player holds the folder, since an import it is still running would look
    // like an unfinished one.
    if (!anotherInstance) RecoverInterruptedImports();

    LoadSettings(foundation::LoadGlobalSettings);
    if (!settings.passwordKeyProblem.empty()) {
        Log("password key: " + settings.passwordKeyProblem);
        services_.prompter->Inform(win::_("Stored passwords cannot be opened; they must be entered again.") +
                                       "\n" + settings.passwordKeyProblem,
                                   win::_("Prompt"));
    }
    // Comes before the refusals below so that their prompts appear in the chosen language; this is
    // why a second instance, though already detected, is refused only afterwards.
    services_.ui.selectLanguage(LanguageCatalogCode(settings.LanguageId));

    if (anotherInstance) {
        Log("Already have a software running");
        ShowPrompt(0);
        return StartupOutcome::AnotherInstance;
    }
    // One zero side is enough: 16384 by 0 is refused just like 0 by 0.
    if (settings.displayCaps.maxTextureWidth == 0 || settings.displayCaps.maxTextureHeight == 0) {
        Log(kDriverMissingText);
        ShowPrompt(1);
        return StartupOutcome::DisplayDriverMissing;
    }

    const StartupOutcome initialized = GuardedInitialization();
    if (initialized != StartupOutcome::MainWindowCreated) return initialized;

    // Set only now, so the state handed to the window factory carries the marker while the refused
    // starts above leave it empty.
    state_.playStartMarker = commandLine.playStartMarker;
    state_.activeDisplays = services_.system.enumActiveDisplays();
    services_.ui.setApplicationTitle(kRunTitle);
    services_.system.disableScreenSaver();
    Log("close Screensaver and Screenpower");

    // The logon runs only when UserCheck is set, and a refusal returns before any main window is
    // made.
    if (settings.UserCheck && !RunLogon()) return StartupOutcome::LogonRefused;
    if (services_.createMainWindow) mainWindow_ = services_.createMainWindow(state_);
    // With "playapp" the window exists but stays hidden. Without a factory it is null, and the
    // outcome still lets the event loop run.
    if (mainWindow_ != nullptr && state_.playStartMarker != "playapp") mainWindow_->show();
    return StartupOutcome::MainWindowCreated;
}

int RunKavrinova(int argc, char** argv, MainWindowFactory createMainWindow,
                 const std::function<void(StartupServices&)>& adjust) {
    // Before the application object starts any thread: SIGTERM and SIGINT are then read by the event
    // loop and close the program in order.
    BlockTerminationSignals();
    QApplication application(argc, argv);
    std::vector<std::string> params;
    const QStringList arguments = QCoreApplication::arguments();
    // Starts at 1 to skip the program name. Options that Qt handles itself have already been taken
    // out by the application object.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        params.push_back(arguments[i].toStdString());

    StartupServices services = DefaultStartupServices();
    services.createMainWindow = std::move(createMainWindow);
    // Runs after the defaults and the window factory are in place, so it can replace any of them.
    if (adjust) adjust(services);
    {
        // The block destroys the entry, and the window it owns, while the application object and
        // the log still exist.
        ProgramEntry entry(std::move(params), std::move(services));
        // Declared after entry and so destroyed before it: the handler's reference stays valid for
        // as long as a signal can reach it.
        const TerminationSignals termination([&entry](int signal) { entry.CloseForTermination(signal); });
        // Every other outcome skips the loop and goes straight to the clean-up.
        if (entry.Run() == StartupOutcome::MainWindowCreated) QApplication::exec();
    }
    foundation::ShutdownLogging();
    return 0;
}

}  // namespace kav::app
