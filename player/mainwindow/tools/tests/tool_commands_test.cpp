/*
 * Checks ToolCommands through hooks: outside actions such as starting a program, closing the main
 * window, hiding windows or shutting down are lambdas that record what was asked. The fixture
 * fills the shared ones and provides a temporary program folder. A test adds or replaces hooks in
 * `deps` first, then calls Make, clicks, and compares the recorded steps. Flags like `playing` are
 * read when a hook runs, so they can change after Make.
 */
#include "player/mainwindow/tools/tool_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

class ToolCommandsTest : public ::testing::Test {
  protected:
    ToolCommandsTest() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::filesystem::create_directories(folder.path() / "package");
        deps.settings = &settings;
        deps.clock = &clock;
        deps.prompter = &prompter;
        deps.programFolder = folder.path();
        deps.programPath = folder.path() / "kavrinova";
        deps.playing = [this] { return playing; };
        // Notes the bare file name and the first argument, so "plazor 10" means that the language
        // went along; at(0) throws when no argument is passed.
        deps.launch = [this](const std::filesystem::path& p, const std::vector<std::string>& args) {
            launched.push_back(p.filename().string() + " " + args.at(0));
            return true;
        };
        deps.processRunning = [this](const std::string&) { return fencelRunning; };
        deps.saveProject = [this] { events.push_back("save"); };
        deps.closeMainWindow = [this] { events.push_back("close"); };
        deps.shutdownComputer = [this] {
            ++shutdowns;
            return true;
        };
        deps.shutdownTimer = [this](bool start) { timerRunning = start; };
        deps.log = [this](const std::string& text) { logged.push_back(text); };
        settings.LanguageId = 10;
    }
    ToolCommands Make() { return ToolCommands(deps); }

    kav::testing::TempProgramFolder folder;
    kav::foundation::KavrinovaSettings settings;
    kav::win::ManualClock clock;
    kav::win::ScriptedPrompter prompter;
    ToolDeps deps;
    bool playing = false;
    bool fencelRunning = false;
    // Starts as true so that a stop by the shutdown timer is visible.
    bool timerRunning = true;
    int shutdowns = 0;
    std::vector<std::string> launched, events, logged;
};

TEST_F(ToolCommandsTest, CompanionsStartWithTheLanguageExceptWhilePlaying) {
    ToolCommands tools = Make();
    EXPECT_TRUE(tools.StartCompanion("plazor"));
    EXPECT_EQ(launched, std::vector<std::string>{"plazor 10"});
    playing = true;
    EXPECT_FALSE(tools.StartCompanion("plazor"));
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(ToolCommandsTest, ACompanionThatDoesNotStartIsNamedToTheOperator) {
    // "Check Color" names a program no installation carries: its item must not look dead.
    deps.launch = [](const std::filesystem::path&, const std::vector<std::string>&) { return false; };
    ToolCommands tools = Make();
    EXPECT_FALSE(tools.StartCompanion("tintor"));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text,
              "The program could not be started:\n" + (folder.path() / "tintor").string());

    // The capture sender is looked for before the question that closes the window.
    tools.G1Click();
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[1].text,
              "The program could not be started:\n" + (folder.path() / "fencel").string());
    EXPECT_TRUE(events.empty());
}

TEST_F(ToolCommandsTest, CaptureSenderSavesStartsAndClosesWithoutTheExitQuestion) {
    // An empty file is enough for the lookup; without it G1Click would stop at the message the
    // previous test expects.
    kav::testing::WriteFileText(folder.path() / "package" / "fencel", "");
    settings.ExitYesNo = true;
    prompter.Queue(kav::win::PromptResult::No);
    ToolCommands tools = Make();
    tools.G1Click();
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(tools.LeavingForCapture());

    prompter.Queue(kav::win::PromptResult::Yes);
    tools.G1Click();
    EXPECT_TRUE(tools.LeavingForCapture());
    EXPECT_EQ(events, (std::vector<std::string>{"save", "close"}));
    EXPECT_EQ(launched, std::vector<std::string>{"fencel 10"});
    // Cleared by the command, so closing the window asks no second question.
    EXPECT_FALSE(settings.ExitYesNo);

    fencelRunning = true;
    tools.G1Click();
    EXPECT_EQ(prompter.asked().back().text, "Gigabit Network screenshot tool is running!");
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(ToolCommandsTest, EnvironmentCheckIsCentredOnTheMainWindow) {
    std::vector<int32_t> shown;
    deps.showEnvironmentForm = [&](int32_t id, int32_t left, int32_t top) { shown = {id, left, top}; };
    ToolCommands tools = Make();
    // The bounds are left, top, width and height; the form counts as 446 by 411. The origin is 100
    // + 104 = 204 and 50 + 18 = 68, half of 209 being cut to 104.
    tools.EnvironmentCheckClick({100, 50, 655, 447});
    EXPECT_EQ(shown, (std::vector<int32_t>{10, 100 + (655 - 446) / 2, 50 + (447 - 411) / 2}));
    tools.EnvironmentCheckClick({0, 0, 300, 300});  // negative origins become 0
    EXPECT_EQ(shown, (std::vector<int32_t>{10, 0, 0}));
}

TEST(SideWindowOriginTest, AboveTheRightEdgeWhilePlayingElseCentred) {
    // While playing, the window ends at the right edge, 600 + 655 - 516 = 739, and its top is 600
    // - 462 - 16 = 122. In the second case both results are negative and become 0.
    EXPECT_EQ(SideWindowOrigin({600, 600, 655, 447}, 516, 462, true),
              (std::pair<int32_t, int32_t>{739, 122}));
    EXPECT_EQ(SideWindowOrigin({0, 100, 300, 447}, 516, 462, true), (std::pair<int32_t, int32_t>{0, 0}));
    // (447 - 462) / 2 truncates to -7.
    EXPECT_EQ(SideWindowOrigin({600, 600, 655, 447}, 516, 462, false),
              (std::pair<int32_t, int32_t>{669, 593}));
}

TEST_F(ToolCommandsTest, TestPatternRunsBetweenHidingAndShowingTheWindows) {
    kav::foundation::HostState host;
    deps.host = &host;
    settings.screens.push_back({});
    settings.screens[0].ileft = 10;
    settings.screens[0].iwidth = 320;
    std::vector<std::string> steps;
    deps.hideWindows = [&](bool hide) { steps.push_back(hide ? "hide" : "show"); };
    deps.createTestWindow = [&](int32_t x, int32_t, int32_t w, int32_t, bool gigabit, const std::string&) {
        steps.push_back("create " + std::to_string(x) + " " + std::to_string(w) + (gigabit ? " gige" : ""));
        return 1;
    };
    deps.freeTestWindow = [&] { steps.push_back("free"); };
    // The dialog hook needs the object that is built from these hooks, so it reaches it through a
    // pointer filled in after Make and before the click.
    ToolCommands* self = nullptr;
    deps.runTestDialog = [&](const std::string& caption) {
        steps.push_back(caption + (self->TestRunning() ? " running" : ""));
    };
    ToolCommands tools = Make();
    self = &tools;
    tools.TestPatternClick("Grid Test");
    // TestRunning has to hold while the dialog is up and end with the click. The windows come back
    // before the test window is freed.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"hide", "create 10 320", "Grid Test running", "show", "free"}));
    EXPECT_FALSE(tools.TestRunning());
}

TEST_F(ToolCommandsTest, PresentationWindowRunsWhileTheWindowsAreHidden) {
    std::vector<std::string> steps;
    deps.hideWindows = [&](bool hide) { steps.push_back(hide ? "hide" : "show"); };
    deps.runPresentationWindow = [&] { steps.push_back("presentation"); };
    playing = true;
    ToolCommands tools = Make();
    tools.PresentationPlayClick();
    EXPECT_TRUE(steps.empty()) << "nothing while a screen plays";
    playing = false;
    // One object serves both clicks: the playing state is asked at each click and not kept from
    // construction.
    tools.PresentationPlayClick();
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "presentation", "show"}));
}

TEST_F(ToolCommandsTest, ShutdownAtTheSetTimeOnceAndTheTimerStaysStopped) {
    settings.ShutdownTime = "23:00:00";
    clock.SetNow(std::chrono::system_clock::from_time_t(1797462000 - 2));  // 22:59:58 UTC
    ToolCommands tools = Make();
    // The ticks at 22:59:58 and 22:59:59 must leave the timer running; the second advance then
    // reaches 23:00:00.
    for (int i = 0; i < 2; ++i) {
        tools.Tm_shutdownTimer();
        EXPECT_TRUE(timerRunning);
        clock.Advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(LongTimeText(clock), "23:00:00");
    tools.Tm_shutdownTimer();
    EXPECT_EQ(shutdowns, 1);
    EXPECT_FALSE(timerRunning);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("asked by"), std::string::npos);

    settings.ShutdownTime = "23:0:5";  // a text the long time format never produces
    timerRunning = true;
    // Ten ticks run from 23:00:00 to 23:00:09 and so pass 23:00:05, yet the texts "23:00:05" and
    // "23:0:5" differ and the count stays at 1.
    for (int i = 0; i < 10; ++i) {
        tools.Tm_shutdownTimer();
        clock.Advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(shutdowns, 1);
}

}  // namespace
}  // namespace kav::mainwindow
