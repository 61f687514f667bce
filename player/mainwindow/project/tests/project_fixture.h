/*
 * Replaces the screens and the user interface with plain objects, so that a ProjectFile runs
 * without windows. A test sets the answers first (queued paths, the lost file answer, the package
 * outcome), then lets the editor act, then reads what the fakes recorded. The ProjectTest
 * constructor makes the folders and two screens; the editor follows at the first call of Project()
 * and works on these same objects through pointers. The fixture must therefore outlive an editor
 * made from it.
 */
#pragma once
// Screens over plain vectors, a scripted user interface and a program folder with its work folders,
// for the project file tests.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/project/project_file.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_factory.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"
#include "player/model/timer/timer_element.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow::testing {

// Keeps its state in public members, so a test can prepare a screen as well as read what the
// editor did to it. Name and size are fixed at construction.
class FakeScreen : public ProjectScreen {
  public:
    FakeScreen(std::string name, int32_t width, int32_t height)
        : name_(std::move(name)), width_(width), height_(height) {}

    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& Programs() override { return programs; }
    int32_t fPlayCount() const override { return playCount; }
    void set_fPlayCount(int32_t value) override { playCount = value; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    std::string Name() const override { return name_; }
    ProgramTree& Tree() override { return tree; }
    // Records the sequence as well as the last value: a flag that goes to true and back to false
    // would leave no trace in `operation` alone.
    void set_foperation(bool value) override {
        operation = value;
        operationLog.push_back(value);
    }
    // Empties the programs just as clearallproject does, but without raising clearCalls, so the
    // counter tells the two apart. Neither touches the tree or playCount.
    void freeproject() override { programs.clear(); }
    void clearallproject() override {
        programs.clear();
        ++clearCalls;
    }
    void ResetSelection() override { ++selectionResets; }

    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
    int32_t playCount = 0;
    ProgramTree tree;
    bool operation = false;
    std::vector<bool> operationLog;
    int clearCalls = 0;
    int selectionResets = 0;

  private:
    std::string name_;
    int32_t width_;
    int32_t height_;
};

class FakeUi : public ProjectUi {
  public:
    kav::win::Prompter& prompter() override { return prompts; }
    std::optional<std::filesystem::path> OpenFileDialog(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return Next(openAnswers);
    }
    std::optional<std::filesystem::path> SaveFileDialog(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return Next(saveAnswers);
    }
    // Copies the lists out of the span, which is only a view of the caller's data, so a test can
    // still read them after the load.
    int ShowLostFiles(const std::filesystem::path& projet,
                      std::span<const std::vector<std::string>> showmslist) override {
        lostProject = projet;
        lostShown.assign(showmslist.begin(), showmslist.end());
        return lostAnswer;
    }
    // Fills `status` whatever the outcome is, so a test that sets packageOutcome sets
    // packageStatus to match.
    PackageDialogOutcome RunPackageDialog(int opmode, const std::filesystem::path& bakfilename,
                                          timportfile_status& status) override {
        packageCalls.push_back({opmode, bakfilename});
        status = packageStatus;
        return packageOutcome;
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void ShowPropertyPage(int page) override { pages.push_back(page); }
    void SetCurrentScreen(int index) override { currentScreen = index; }
    void ShowScreenTab(int index) override { tabs.push_back(index); }
    void RunScreenSelection(int screen, TreeNode& node) override {
        selections.push_back({screen, node.text});
    }
    void RefreshRecentMenu(const std::array<std::string, 6>& entries) override { recentMenu = entries; }

    kav::win::ScriptedPrompter prompts;
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    // A load that finds lost files is cancelled by default; a test that wants it to go on sets
    // another answer first.
    int lostAnswer = kLostCancel;
    std::filesystem::path lostProject;
    std::vector<std::vector<std::string>> lostShown;
    PackageDialogOutcome packageOutcome = PackageDialogOutcome::NotAvailable;
    timportfile_status packageStatus;
    std::vector<std::pair<int, std::filesystem::path>> packageCalls;
    std::string caption;
    std::vector<int> pages;
    int currentScreen = -1;
    std::vector<int> tabs;
    std::vector<std::pair<int, std::string>> selections;
    std::array<std::string, 6> recentMenu{};

  private:
    // Hands out the queued answers in order, one for each call. An empty queue gives no path, the
    // same as a queued nullopt, so a dialog the test did not plan for ends without a choice.
    static std::optional<std::filesystem::path> Next(
        std::deque<std::optional<std::filesystem::path>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Two screens of 128 x 64 and 96 x 32 in a fresh program folder.
class ProjectTest : public ::testing::Test {
  protected:
    ProjectTest() {
        // The constructor runs anew for each test, so these registrations are repeated when one
        // process runs several tests.
        auto& factory = kav::model::ProgramElementFactory();
        kav::model::RegisterTextKind(factory);
        kav::model::RegisterPictureKind(factory);
        kav::model::RegisterClockKind(factory);
        kav::model::RegisterTimerKind(factory);
        folders.project = home / "Project";
        folders.temp = home / "temp";
        std::filesystem::create_directories(folders.project);
        std::filesystem::create_directories(folders.temp);
        // Has to agree with the number of screens FreshScreens makes.
        settings.WndRectCount = 2;
        screens = FreshScreens();
    }

    // A project editor over `over` with this fixture's settings, folders, interface and clock.
    std::unique_ptr<ProjectFile> MakeProject(const std::vector<std::unique_ptr<FakeScreen>>& over) {
        // The environment gets raw pointers to the screens, settings, interface and clock, and
        // lambdas that capture the fixture. `over` keeps ownership, so its screens must live as
        // long as the editor returned here.
        ProjectEnvironment env;
        for (auto& screen : over)
            env.screens.push_back(screen.get());
        env.settings = &settings;
        env.settingsFile = home / "KavrinovaConfig.ini";
        env.folders = folders;
        env.ui = &ui;
        // Reads the member at each call, so a test can change `playing` after the editor has been
        // made.
        env.playing = [this] { return playing; };
        // The load test looks for this same number as the OwnerHandle of a loaded area.
        env.mainWindowHandle = 77;
        env.clock = &clock;
        env.logError = [this](const std::string& line) { logged.push_back(line); };
        return std::make_unique<ProjectFile>(std::move(env));
    }

    // Makes the editor on first use and returns the same one from then on. `folders` is copied
    // into it at that moment, so a test that changes the folders must do so before the first call.
    ProjectFile& Project() {
        if (!project) project = MakeProject(screens);
        return *project;
    }

    // Two fresh screens like the fixture's, for a second editor.
    static std::vector<std::unique_ptr<FakeScreen>> FreshScreens() {
        std::vector<std::unique_ptr<FakeScreen>> fresh;
        fresh.push_back(std::make_unique<FakeScreen>("Screen A", 128, 64));
        fresh.push_back(std::make_unique<FakeScreen>("Screen B", 96, 32));
        return fresh;
    }

    FakeScreen& Screen(size_t i) { return *screens[i]; }

    kav::testing::TempProgramFolder home;
    WorkFolders folders;
    kav::foundation::KavrinovaSettings settings;
    std::vector<std::unique_ptr<FakeScreen>> screens;
    FakeUi ui;
    kav::win::ManualClock clock;
    bool playing = false;
    std::vector<std::string> logged;  // the error lines written to the log
    // Declared last so that it is destroyed first, while the screens, interface, clock and
    // settings it points to still exist.
    std::unique_ptr<ProjectFile> project;
};

}  // namespace kav::mainwindow::testing
