/*
 * Drives ProgramEntry through whole start-ups whose outside effects are lambdas writing into one
 * event list, so a test can check both what happened and in which order. Services() builds the
 * lambdas, Run() gives them to a new ProgramEntry, and the test then compares the outcome, the
 * events, the prompts, the state and the window. The fixture's switches choose where a start is
 * refused or fails, and must be set before the start. Settings and work folders are real files in
 * a temporary program folder, so a second start in the same test finds what the first one left
 * there.
 */
#include "player/app/program_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "platform/win/clock.h"
#include "platform/win/ini_file.h"
#include "platform/win/prompt.h"
#include "testing/forked_child.h"
#include "testing/shared_temp_folder.h"
#include "testing/temp_program_folder.h"

namespace kav::app {
namespace {

using namespace std::chrono_literals;
using kav::testing::TempProgramFolder;
using kav::testing::WriteFileText;

// Every outside effect of the start-up, recorded in one ordered list of events.
class EntryFixture : public ::testing::Test {
  protected:
    // The lambdas capture the fixture itself, not copies of its switches, so a switch takes the
    // value it has when the step runs. The clock and the prompter are handed over as pointers,
    // which a test can redirect before it moves the services into a ProgramEntry. settingsStore is
    // left unset here; tests that look at the settings object from outside set it themselves.
    StartupServices Services() {
        StartupServices s;
        s.clock = &clock;
        s.prompter = &prompter;
        s.log.configure = [this] { events.push_back("configure logging"); };
        // Log lines and step markers share one list, so their order can be compared: "load
        // libraries" is pushed by the step below, "load internal dll" arrives here as a log line.
        s.log.info = [this](const std::string& line) { events.push_back(line); };
        s.system.raisePriority = [this] {
            ++priorityAsked;
            return priorityAllowed;
        };
        s.log.osVersionText = [] { return std::string("6.1"); };
        s.log.exeVersionText = [] { return std::string("0.1.0.0"); };
        // Copies the fixture's caps at the time of the call, which lets a test stage a display
        // with a zero texture size.
        s.ui.readDisplayCaps = [this](foundation::KavrinovaSettings& settings) {
            settings.displayCaps = caps;
        };
        s.ui.readScrollBarMetrics = [] {};
        s.ui.selectLanguage = [this](std::string_view code) {
            events.push_back("language " + std::string(code));
        };
        s.ui.setApplicationTitle = [this](const std::string& title) { titles.push_back(title); };
        s.steps.checkRunningInstance = [this](const mainwindow::StartupState&) { return anotherInstance; };
        s.steps.showInforPrompt = [this](int32_t mode) {
            events.push_back("prompt " + std::to_string(mode));
        };
        // Steps with an empty body leave no event of their own; their place in the order shows
        // only through the log lines around them.
        s.system.endConflictingProcesses = [] {};
        s.system.ensureD3DX9Library = [] {};
        s.system.loadPacketCapture = [this] { return packetCapture; };
        s.system.extractMediaLibraries = [this] { events.push_back("extract media libraries"); };
        s.system.bindSetupApi = [] {};
        s.steps.loadInternalLibraries = [this](const mainwindow::StartupState&) {
            events.push_back("load libraries");
            // Two ways to fail: an exception when librariesThrow is set, otherwise a false answer
            // from librariesLoad. The marker is pushed first, so the attempt is visible in both.
            if (librariesThrow) throw std::runtime_error("broken");
            return librariesLoad;
        };
        s.system.enumActiveDisplays = [] { return int32_t{3}; };
        s.system.disableScreenSaver = [] {};
        // Sets the user name on the settings before it answers, as a confirmed logon must;
        // createMainWindow then records the name it finds.
        s.steps.runLogon = [this](foundation::KavrinovaSettings& settings, const std::filesystem::path&) {
            events.push_back("logon");
            if (logonConfirmed) settings.currentUserName = "operator";
            return logonConfirmed;
        };
        // A plain QWidget starts hidden, so a visible window after the start proves that
        // ProgramEntry showed it. The user name is copied here because the test needs its value at
        // the moment of creation, not at the end.
        s.createMainWindow = [this](const mainwindow::StartupState& state) {
            ++windowsCreated;
            userAtCreation = state.settings->currentUserName;
            return std::make_unique<QWidget>();
        };
        return s;
    }

    // Replaces the entry of an earlier start, so a window or state taken from the old entry must
    // not be used afterwards. Events, titles, prompts and counters are not reset; a test with
    // several starts clears what it compares or counts over all of them.
    StartupOutcome Run(std::vector<std::string> params) {
        entry = std::make_unique<ProgramEntry>(std::move(params), Services());
        return entry->Run();
    }

    // Position of a line in the events; fails the test when it is missing.
    std::ptrdiff_t IndexOf(const std::string& line) const {
        // A missing line does not stop the test: the result is then events.size(), one past the
        // last position, and the failure is already recorded.
        auto found = std::find(events.begin(), events.end(), line);
        EXPECT_NE(found, events.end()) << line;
        return found - events.begin();
    }
    // Compares whole lines, so "startup:" does not match "startup:autorun". Unlike IndexOf it
    // records no failure, which makes it fit for checking that a line is absent.
    bool Has(const std::string& line) const {
        return std::find(events.begin(), events.end(), line) != events.end();
    }

    void WriteSettings(const std::string& text) { WriteFileText(home / "KavrinovaConfig.ini", text); }

    TempProgramFolder home;
    win::ManualClock clock;
    win::ScriptedPrompter prompter;
    std::vector<std::string> events;
    std::vector<std::string> titles;
    // The first four values return in the "maxwh:" line of a normal start: 4096X2048, color format
    // 22 and refresh rate 60.
    foundation::DisplayCaps caps{4096, 2048, 22, 60, 17};
    // With the defaults of these switches a start runs through to the main window; a refusal or
    // failure test changes just the one it is about.
    bool priorityAllowed = true;
    // Counts the requests, granted or not, so a refused request can be told from one that was not
    // made.
    int priorityAsked = 0;
    bool anotherInstance = false;
    bool packetCapture = true;
    bool librariesLoad = true;
    bool librariesThrow = false;
    bool logonConfirmed = true;
    int windowsCreated = 0;
    std::string userAtCreation;
    // As the last member it is destroyed first, while the clock, the prompter, the event list and
    // the folder that its services refer to still exist.
    std::unique_ptr<ProgramEntry> entry;
};

TEST_F(EntryFixture, NormalStartLogsEveryStepInOrderAndShowsTheMainWindow) {
    ASSERT_EQ(Run({}), StartupOutcome::MainWindowCreated);
    // The list is compared as a whole, so an extra, missing or moved event fails the test.
    // "startup:" has nothing after it because no parameters were given.
    const std::vector<std::string> expected = {
        "configure logging",
        "OS Version:6.1",
        "Soft Version:0.1.0.0",
        "startup:",
        "language ",
        "initialization start",
        "close other application",
        "load wpcap dll ok",
        "extract media libraries",
        "check dll integrity",
        "load SetupApi",
        "load libraries",
        "load internal dll",
        "load inifile",
        "maxwh:4096X2048 screen colorformat:22 screen RefreshRate:60",
        "initialization complete",
        "close Screensaver and Screenpower",
    };
    EXPECT_EQ(events, expected);
    // The title is set exactly twice, first for the start and then for the running program.
    EXPECT_EQ(titles, (std::vector<std::string>{kStartTitle, kRunTitle}));
    EXPECT_EQ(windowsCreated, 1);
    ASSERT_NE(entry->mainWindow(), nullptr);
    EXPECT_TRUE(entry->mainWindow()->isVisible());
    EXPECT_EQ(priorityAsked, 0);  // real-time scheduling is off unless the setting asks for it
    EXPECT_EQ(clock.slept(), 0ns);

    const mainwindow::StartupState& state = entry->state();
    EXPECT_EQ(state.activeDisplays, 3);
    EXPECT_TRUE(state.packetCapture);
    EXPECT_EQ(state.programFolder, home.path());
    EXPECT_EQ(state.settingsIni, home / "KavrinovaConfig.ini");
    EXPECT_EQ(state.monitorIni, home / "KavrinovaMonitor.ini");
    ASSERT_NE(state.settings, nullptr);
    EXPECT_EQ(state.settings->displayCaps.maxTextureWidth, 4096);
    // The notification settings were read (and written back) during the initialization.
    win::IniFile ini(state.settingsIni);
    EXPECT_TRUE(ini.SectionExists("Notification"));
    // The first-start file begins [Settings] with the auto-start keys and gets no priority key.
    EXPECT_FALSE(ini.ValueExists("Settings", kRealTimePriorityKey));
    const std::vector<std::string> keys = ini.ReadSection("Settings");
    // Stops the test before the two index accesses below when the section holds fewer keys.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], "gAutoStartDelay");
    EXPECT_EQ(keys[1], "gAutoStart");
}

TEST_F(EntryFixture, WorkFoldersAreCreatedBesideTheProgramEvenWhenTheStartIsRefused) {
    anotherInstance = true;
    ASSERT_EQ(Run({}), StartupOutcome::AnotherInstance);
    const mainwindow::StartupState& state = entry->state();
    // Pairs each state field with the folder name it must have. As the names all differ, two
    // swapped fields would be noticed, which a check for existing folders alone would miss.
    const std::pair<std::filesystem::path, const char*> folders[] = {
        {state.folders.log, "Log"},   {state.folders.lib, "lib"},       {state.folders.project, "Project"},
        {state.folders.temp, "temp"}, {state.folders.caches, "caches"}, {state.folders.package, "package"},
    };
    for (const auto& [path, name] : folders) {
        EXPECT_EQ(path, home / name);
        EXPECT_TRUE(std::filesystem::is_directory(home / name)) << name;
    }
}

// One start and what it must leave in the state. Parameters are joined without a separator:
// "kavrinova:" and "12345" become "kavrinova:12345". When shown is false the window is still
// created but stays hidden.
struct CommandLineCase {
    std::vector<std::string> params;
    std::string commandLine;
    std::string pipeName;
    std::string playMarker;
    bool shown;
};

TEST_F(EntryFixture, CommandLineSetsPipeNameAndPlayStart) {
    // "autorun" reaches the command line but sets neither the pipe name nor the play marker, while
    // "playapp" sets both and keeps the window hidden.
    const CommandLineCase cases[] = {
        {{}, "", "", "", true},
        {{"autorun"}, "autorun", "", "", true},
        {{"kavrinova:", "12345"}, "kavrinova:12345", "kavrinova:12345", "", true},
        {{"playapp"}, "playapp", "playapp", "playapp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        events.clear();
        ASSERT_EQ(Run(c.params), StartupOutcome::MainWindowCreated);
        EXPECT_TRUE(Has("startup:" + c.commandLine));
        EXPECT_EQ(entry->state().commandLine, c.commandLine);
        EXPECT_EQ(entry->state().WatchdogPipeName, c.pipeName);
        EXPECT_EQ(entry->state().playStartMarker, c.playMarker);
        ASSERT_NE(entry->mainWindow(), nullptr);
        EXPECT_EQ(entry->mainWindow()->isVisible(), c.shown);
    }
}

// One start with the full text of its settings file. slept is the total time the clock must have
// been asked to wait.
struct DelayCase {
    std::vector<std::string> params;
    const char* settings;
    std::chrono::seconds slept;
    const char* line;  // nullptr: no delay line
};

TEST_F(EntryFixture, AutoStartDelayOnlyForAutorunWithAutoStartOn) {
    // The delay needs both the exact word "autorun" and gAutoStart=1; "Autorun" with a capital
    // does not count. A negative delay is taken as zero but still logged: -5 gives no sleep and
    // the line "0 seconds".
    const DelayCase cases[] = {
        {{"autorun"},
         "[Settings]\ngAutoStart=1\ngAutoStartDelay=8\n",
         8s,
         "Software delay startup:8 seconds"},
        {{"autorun"}, "[Settings]\ngAutoStart=0\ngAutoStartDelay=8\n", 0s, nullptr},
        {{}, "[Settings]\ngAutoStart=1\ngAutoStartDelay=8\n", 0s, nullptr},
        {{"Autorun"}, "[Settings]\ngAutoStart=1\ngAutoStartDelay=8\n", 0s, nullptr},
        {{"autorun"},
         "[Settings]\ngAutoStart=1\ngAutoStartDelay=-5\n",
         0s,
         "Software delay startup:0 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        events.clear();
        WriteSettings(c.settings);
        // A clock of its own for each case keeps the 8 seconds of the first case out of the totals
        // of the later ones.
        win::ManualClock fresh;
        StartupServices services = Services();
        services.clock = &fresh;
        entry = std::make_unique<ProgramEntry>(c.params, std::move(services));
        ASSERT_EQ(entry->Run(), StartupOutcome::MainWindowCreated);
        EXPECT_EQ(fresh.slept(), std::chrono::duration_cast<win::Clock::Duration>(c.slept));
        if (c.line == nullptr) {
            // Looks for the beginning of the line, so a delay line with any number of seconds
            // fails the case.
            EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                                     [](const std::string& e) { return e.starts_with("Software delay"); }));
        } else {
            // After the command line is logged and before the full settings pick the language.
            EXPECT_LT(IndexOf("startup:" + entry->state().commandLine), IndexOf(c.line));
            EXPECT_LT(IndexOf(c.line), IndexOf("language "));
        }
    }
}

TEST_F(EntryFixture, SettingsAreReadIntoTheGivenStoreAndPickTheLanguage) {
    WriteSettings("[Settings]\nLanguageId=2\n");
    auto store = std::make_shared<foundation::KavrinovaSettings>();
    StartupServices services = Services();
    // The lambda holds its own shared pointer, and the test keeps another, so the test can read
    // the settings directly after the start.
    services.settingsStore = [store] { return store; };
    entry = std::make_unique<ProgramEntry>(std::vector<std::string>{}, std::move(services));
    ASSERT_EQ(entry->Run(), StartupOutcome::MainWindowCreated);
    // Compares the pointers: the state must use the very object it was given, not a copy with
    // equal values.
    EXPECT_EQ(entry->state().settings, store);
    EXPECT_EQ(store->LanguageId, 2);
    EXPECT_EQ(store->displayCaps.maxTextureWidth, 4096);
    EXPECT_TRUE(Has("language zh_cn"));
}

// A password key file that holds no key: the start goes on, the reason is shown, and the sealed
// password reads as unopenable.
TEST_F(EntryFixture, DamagedPasswordKeyIsReportedAndTheStartGoesOn) {
    WriteFileText(home / "kavrinova.key", "short");
    // UserCheck=0 leaves the logon out, so the stored password is met while the settings are read
    // and not in a logon.
    WriteSettings("[User]\nUserCheck=0\nNumb=1\nUserName0=Admin\nUserPass0=$sealed1$AAAA\n");
    auto store = std::make_shared<foundation::KavrinovaSettings>();
    StartupServices services = Services();
    services.settingsStore = [store] { return store; };
    entry = std::make_unique<ProgramEntry>(std::vector<std::string>{}, std::move(services));
    ASSERT_EQ(entry->Run(), StartupOutcome::MainWindowCreated);
    // nullopt differs from an empty string, so a password that cannot be opened is not confused
    // with a blank one.
    EXPECT_EQ(store->currentUserPassword, std::nullopt);
    EXPECT_FALSE(store->passwordKeyProblem.empty());
    // Exactly one prompt: the problem is reported and not repeated. The assertion also guards the
    // index access on the next line.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("Stored passwords cannot be opened"), std::string::npos);
    EXPECT_EQ(kav::testing::ReadFileText(home / "kavrinova.key"), "short");  // kept for recovery
}

// A package import killed between its two renames left the project only as its backup, and its
// staging folder. A start refused because another player runs leaves both to that player; the start
// that holds the program folder puts the project back before it reads the settings, so the project
// is still the first recent file and opens at start.
TEST_F(EntryFixture, AProjectAnImportMovedAsideIsPutBackAndStaysTheRecentFile) {
    const std::string id = "{6D3A0C51-7E42-4B8E-9F1A-2C5D8E7B4A10}";
    const std::filesystem::path project = home / "Project" / id / "backup.qy";
    const std::filesystem::path backup = home / "Project" / (id + ".bak");
    // The staging folder carries another id than the backup, so putting back and removing are
    // checked on two unrelated folders.
    const std::filesystem::path staging = home / "Project" / ".{0D4C2B1A-1111-4222-8333-944445555666}.part";
    std::filesystem::create_directories(backup);
    std::filesystem::create_directories(staging);
    WriteFileText(backup / "backup.qy", "{}");
    WriteFileText(staging / "backup.qy", "{}");
    // The recent file points to a path that does not exist yet; it appears only when the backup
    // folder gets its own name back.
    WriteSettings("[Settings]\nAutoloadFile=1\nfilename1=" + project.string() + "\n");

    // The refused start comes first, on the same folders, so the second start also proves that the
    // first left something to tidy.
    anotherInstance = true;
    ASSERT_EQ(Run({}), StartupOutcome::AnotherInstance);
    EXPECT_TRUE(std::filesystem::exists(backup / "backup.qy"));
    EXPECT_TRUE(std::filesystem::exists(staging / "backup.qy"));
    EXPECT_FALSE(std::filesystem::exists(project));

    anotherInstance = false;
    events.clear();
    auto store = std::make_shared<foundation::KavrinovaSettings>();
    StartupServices services = Services();
    services.settingsStore = [store] { return store; };
    entry = std::make_unique<ProgramEntry>(std::vector<std::string>{}, std::move(services));
    ASSERT_EQ(entry->Run(), StartupOutcome::MainWindowCreated);
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(Has("Put back 1 project folder(s) that an unfinished package import had moved aside"));
    EXPECT_TRUE(Has("Removed 1 unfinished package import(s)"));
    // The file counts recent files from 1 and the array from 0, so filename1 is read into
    // filename[0].
    EXPECT_EQ(store->filename[0], project.string());
}

// Settings that cannot be written back (here a folder stands where the file would be renamed to):
// the reason is shown once and the main window still comes up.
TEST_F(EntryFixture, UnwritableSettingsAreReportedAndTheStartGoesOn) {
    std::filesystem::create_directories(home / "KavrinovaConfig.ini" / "blocked");
    EXPECT_EQ(Run({}), StartupOutcome::MainWindowCreated);
    EXPECT_EQ(windowsCreated, 1);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("The settings cannot be saved."), std::string::npos);
}

TEST_F(EntryFixture, RealTimePriorityOnlyWhenTheSettingAsksAndTheSystemAllows) {
    // asked and logged differ in the last case: the request is made but refused, so "SetPriority
    // ok" is missing and the start still goes on to the main window.
    struct Case {
        const char* settings;
        bool allowed;
        int asked;
        bool logged;
    } cases[] = {
        {"", true, 0, false},
        {"[Settings]\nRealTimePriority=1\n", true, 1, true},
        {"[Settings]\nRealTimePriority=1\n", false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        events.clear();
        priorityAsked = 0;
        priorityAllowed = c.allowed;
        // A start writes its settings back, so each case writes its own text again before it runs.
        WriteSettings(c.settings);
        ASSERT_EQ(Run({}), StartupOutcome::MainWindowCreated);
        EXPECT_EQ(priorityAsked, c.asked);
        EXPECT_EQ(Has("SetPriority ok"), c.logged);
        if (c.logged) {
            // The priority setting must therefore be read before the version lines are logged,
            // well ahead of the "load inifile" step.
            EXPECT_LT(IndexOf("SetPriority ok"), IndexOf("OS Version:6.1"));
        }
    }
}

TEST_F(EntryFixture, AnotherInstanceShowsPromptModeZeroAndStops) {
    anotherInstance = true;
    EXPECT_EQ(Run({}), StartupOutcome::AnotherInstance);
    // The prompt is the very last event and the log line comes just before it, so no recorded step
    // runs after the refusal.
    EXPECT_EQ(events.back(), "prompt 0");
    EXPECT_EQ(events[events.size() - 2], "Already have a software running");
    EXPECT_FALSE(Has("initialization start"));
    EXPECT_EQ(windowsCreated, 0);
}

TEST_F(EntryFixture, DisplayDriverRefusalWhenTheLargestTextureIsZero) {
    // One zero side is enough for a refusal: 0 by 2048 and 4096 by 0 are both tried, each with the
    // other side valid.
    for (auto [width, height] : {std::pair{0, 2048}, std::pair{4096, 0}}) {
        events.clear();
        caps.maxTextureWidth = width;
        caps.maxTextureHeight = height;
        EXPECT_EQ(Run({}), StartupOutcome::DisplayDriverMissing);
        // Mode 1 stands for the display driver here, where a second instance gets mode 0.
        EXPECT_EQ(events.back(), "prompt 1");
        EXPECT_EQ(events[events.size() - 2],
                  "Display driver is not installed or abnormal, please reinstall the graphics driver");
        EXPECT_FALSE(Has("initialization start"));
    }
    EXPECT_EQ(windowsCreated, 0);
}

TEST_F(EntryFixture, MissingPacketCaptureStopsBeforeTheLibraries) {
    packetCapture = false;
    EXPECT_EQ(Run({}), StartupOutcome::PacketCaptureMissing);
    // The message box goes through the prompter and leaves no event, so the log line is the last
    // one recorded.
    EXPECT_EQ(events.back(), "load wpcap dll error");
    EXPECT_FALSE(Has("extract media libraries"));
    EXPECT_FALSE(Has("load libraries"));
    const auto asked = prompter.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Winpcap initialization failed,Please reinstall!");
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(asked[0].icon, win::PromptIcon::Information);
    EXPECT_FALSE(entry->state().packetCapture);
    EXPECT_EQ(windowsCreated, 0);
}

TEST_F(EntryFixture, FailureInTheInitializationTakesTheErrorPath) {
    // First round: the step answers false. Second round: it throws before it reaches its answer,
    // so the true in librariesLoad plays no part. Both must end in the same outcome, log lines and
    // message box.
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws);
        events.clear();
        librariesLoad = throws;  // either a refused chain or an exception
        librariesThrow = throws;
        // A prompter for each round lets the count below stay at one box instead of growing with
        // the rounds.
        win::ScriptedPrompter boxes;
        StartupServices services = Services();
        services.prompter = &boxes;
        entry = std::make_unique<ProgramEntry>(std::vector<std::string>{}, std::move(services));
        EXPECT_EQ(entry->Run(), StartupOutcome::InitializationError);
        // Takes the last three events, which shows that nothing was recorded between the failed
        // step and the error lines, nor after them.
        const std::vector<std::string> tail(events.end() - 3, events.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"load libraries", "initialization error!",
                                                  "force exit application"}));
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "Software initialization error!");
        EXPECT_EQ(boxes.asked()[0].caption, "Prompt");
    }
    // The counter is not reset between the rounds, so this covers both failures.
    EXPECT_EQ(windowsCreated, 0);
}

TEST_F(EntryFixture, LogonDecidesWhetherTheMainWindowIsCreated) {
    WriteSettings("[User]\nUserCheck=1\nNumb=1\nUserName0=Admin\nUserPass0=\n");
    logonConfirmed = false;
    EXPECT_EQ(Run({}), StartupOutcome::LogonRefused);
    // Nothing is recorded after the refused logon, so the start ends right there.
    EXPECT_EQ(events.back(), "logon");
    EXPECT_EQ(windowsCreated, 0);
    EXPECT_EQ(entry->mainWindow(), nullptr);

    logonConfirmed = true;
    EXPECT_EQ(Run({}), StartupOutcome::MainWindowCreated);
    // Counts over both starts: one window in total confirms again that the refused start made
    // none.
    EXPECT_EQ(windowsCreated, 1);
    // The name was set by the logon step, so the window is created after the logon and can rely on
    // the current user.
    EXPECT_EQ(userAtCreation, "operator");
}

TEST_F(EntryFixture, NoLogonWhenUserCheckIsOff) {
    // No settings file is written first, so this checks what happens when the file does not set
    // UserCheck.
    ASSERT_EQ(Run({}), StartupOutcome::MainWindowCreated);
    EXPECT_FALSE(Has("logon"));
}

TEST_F(EntryFixture, RaiseRequestRestoresAShownMainWindowOnly) {
    ASSERT_EQ(Run({}), StartupOutcome::MainWindowCreated);
    QWidget* window = entry->mainWindow();
    // Minimizing a window that has been shown leaves it visible to Qt, so the window state is what
    // tells whether the raise worked.
    window->setWindowState(Qt::WindowMinimized);
    entry->RaiseMainWindow();
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isVisible());

    // The second start replaces the entry, so the window is fetched anew below. A start with
    // "playapp" keeps its window hidden, and a raise request must not bring it up.
    ASSERT_EQ(Run({"playapp"}), StartupOutcome::MainWindowCreated);
    entry->RaiseMainWindow();
    EXPECT_FALSE(entry->mainWindow()->isVisible());
}

TEST_F(EntryFixture, RealLibraryBindingGoesOnWithoutTheConfigurationLibrary) {
    StartupServices services = Services();
    // Without this step ProgramEntry does the binding itself, and entry->binding() gives access to
    // it. The other services remain the fixture's.
    services.steps.loadInternalLibraries = nullptr;
    entry = std::make_unique<ProgramEntry>(std::vector<std::string>{}, std::move(services));
    ASSERT_EQ(entry->Run(), StartupOutcome::MainWindowCreated);
    ASSERT_NE(entry->binding(), nullptr);
    EXPECT_TRUE(Has("load internal dll"));
}

// Started without HOME, the player's program folder is found in the shared temporary folder, where
// another user made it first: the start says so, naming the folder, and ends before it reads or
// writes anything there.
TEST_F(EntryFixture, AProgramFolderAnotherUserMadeEndsTheStartWithItsName) {
    namespace fs = std::filesystem;
    kav::testing::TestUser op;
    if (!op.available()) GTEST_SKIP() << op.why();
    const kav::testing::SharedTempFolder shared;
    // The name ends in the operator's user id, so for id 1000 the folder would be
    // "kavrinova-1000".
    const fs::path folder = shared / ("kavrinova-" + std::to_string(op.identity().uid));
    fs::create_directories(folder);
    // Set explicitly because the umask may take bits away when the folder is created. With 0777
    // the operator could write there, so the refusal must come from the owner and not from missing
    // access.
    fs::permissions(folder, fs::perms(0777));  // root's, open to all: not the operator's

    // The start runs in a forked child under the operator's identity, whose memory the parent does
    // not see. The child therefore reports by exit code: 1 wrong outcome, 2 wrong prompt, 3
    // something written to the folder, 4 an event recorded, 0 all as expected.
    const auto end = kav::testing::RunForked(
        [&] {
            // Must come before Run, which looks up the program folder from the environment.
            shared.StartWithoutHome();
            if (Run({}) != StartupOutcome::ProgramFolderRefused) return 1;
            const auto asked = prompter.asked();
            if (asked.size() != 1 || asked[0].text.find("\"" + folder.string() + "\"") == std::string::npos)
                return 2;
            if (!fs::is_empty(folder)) return 3;
            // An empty list means that not even the logging was configured before the refusal.
            return events.empty() ? 0 : 4;
        },
        op.identity());
    EXPECT_TRUE(end.exited && end.code == 0) << end.code;
}

}  // namespace
}  // namespace kav::app
