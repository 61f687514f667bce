/*
 * Drives PlayControl through fakes that append each recorded call to one shared event list, so a
 * test can check what happened, how often and in what order. The fixture's Build wires the
 * screens, the view, the music callbacks and the stop flags into a new PlayControl; a test sets
 * its options first, calls Build, presses buttons, then compares the events with the fake view's
 * state. Page packs normally finish inside the button call, but a test may hold them back and
 * release them later. Parameterised fixtures cover refused and accepted select play, and another
 * covers the urgent mark on programs.
 */
#include "player/mainwindow/play/play_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/mainwindow/play/tests/play_fakes.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

using testing::Events;
using testing::FakeScreen;
using testing::FakeScreenList;
using testing::FakeView;

// Build must run before a test touches control_, which is null until then. Choices that Build or
// PlayControl may read at construction, such as holdPacks_ and settings_, are made before that
// call.
class PlayControlTest : public ::testing::Test {
  protected:
    // `count` screens, each with one program that has an area; the last screen's tab is current.
    void Build(int32_t count, std::vector<std::string> musicFiles = {}) {
        music_ = std::move(musicFiles);
        for (int32_t i = 0; i < count; ++i) {
            auto& screen = screens_.Add(std::make_unique<FakeScreen>(i, events_, flags_));
            screen.AddProgram("P1", kav::model::kNormalProgram, true, factory_);
            // The root starts with the plain screen name, which lets a test see the playing marker
            // being added and later taken off again.
            view_.trees[i].rootText = view_.ScreenName(i);
        }
        view_.current = count - 1;
        // This caption differs by one space from the "Play List" shown while select play runs, so
        // a caption check tells the two states apart.
        view_.buttons[PlayButton::TBtn_PLAYSelect].caption = "Playlist";
        // Lets the fake view put a screen's operation flag into its own events, as in "reselect
        // root 1 op=1", which proves that the flag was up during the view call.
        view_.operationOf = [this](int32_t i) { return screens_.at(i).operation(); };
        control_ = std::make_unique<PlayControl>(PlayControlDeps{
            .screens = screens_,
            .view = view_,
            .settings = settings_,
            .musicList = music_,
            .sendMonitorMessage = [this](const std::string& text) { events_.push_back("watchdog " + text); },
            .showBusy = [this] { events_.push_back("busy show"); },
            .hideBusy = [this] { events_.push_back("busy hide"); },
            .music = {.play =
                          [this](const std::string& file, int32_t volume) {
                              events_.push_back("music play " + file + " " + std::to_string(volume));
                          },
                      .pause = [this] { events_.push_back("music pause"); },
                      .stop = [this] { events_.push_back("music stop"); }},
            .logInfo = [this](const std::string& text) { events_.push_back("log " + text); },
            .logError = [this](const std::string& text) { events_.push_back("error " + text); },
            .stopFlags = flags_,
            .packWriters = {},
            .runAside = holdPacks_ ? [this](std::function<void()> work,
                                            std::function<void()> done) {
                // Nothing runs here: both closures are parked until FinishPacks, so the test can
                // act while the start is still pending. Without holdPacks_ an empty function is
                // passed instead, and the tests then find the screens started as soon as the click
                // returns.
                heldWork_ = std::move(work);
                heldDone_ = std::move(done);
            }
                                   : std::function<void(std::function<void()>, std::function<void()>)>{},
        });
    }

    // With holdPacks_ the page packs of a full start are made only when the test lets them.
    void FinishPacks() {
        // Fails when no start is pending. A fatal assertion leaves only this helper, so the
        // calling test goes on with its next statement.
        ASSERT_TRUE(heldWork_ && heldDone_);
        heldWork_();
        // The follow-up is moved out and both slots are emptied before it runs, so a new job
        // stored during the call would not be wiped afterwards.
        auto done = std::move(heldDone_);
        heldWork_ = {};
        heldDone_ = {};
        done();
    }

    // The events that start with `prefix`, in order, without the prefix.
    std::vector<std::string> Only(const std::string& prefix) const {
        // rfind with position 0 matches only at the start of the event. Callers end the prefix
        // with a space: "screen1 " turns "screen1 playstop_memu op=0" into "playstop_memu op=0"
        // and would not match a "screen10" event.
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
        return out;
    }
    // Compares whole events, so the flag suffix is part of the match: "screen0 playpause op=0"
    // does not count a call made with op=1.
    size_t Count(const std::string& event) const { return std::count(events_.begin(), events_.end(), event); }
    // An event that is absent yields events_.size(), which is beyond each real index, so in a
    // comparison it ranks as the latest one.
    size_t IndexOf(const std::string& event) const {
        return static_cast<size_t>(std::find(events_.begin(), events_.end(), event) - events_.begin());
    }
    bool Enabled(PlayButton b) const { return view_.ButtonOf(b).enabled; }
    bool Visible(PlayButton b) const { return view_.ButtonOf(b).visible; }

    kav::testing::TempProgramFolder home_;
    // Declaration order matters from here on. The event list and flags are built before the
    // screens and view that are handed them, and control_ comes after the objects it works on, so
    // it is destroyed before them.
    Events events_;
    kav::controllers::PlayStopFlags flags_;
    FakeScreenList screens_;
    FakeView view_{events_};
    kav::foundation::KavrinovaSettings settings_;
    std::vector<std::string> music_;
    kav::model::ElementFactory factory_;
    std::unique_ptr<PlayControl> control_;
    // Build reads this once, when it chooses runAside; changing it later has no effect on a
    // control that already exists.
    bool holdPacks_ = false;
    std::function<void()> heldWork_;
    std::function<void()> heldDone_;
};

// The fields are the code 2, the screen index, the state and the extra text. The comma after the
// state stays when there is no extra, hence "2,3,1,". In the tests below the state is 1 for a
// start, 2 for select play, 4 for pause as well as resume, and 0 for a stop.
TEST(ScreenStateMessageTest, JoinsCodeScreenStateAndExtra) {
    EXPECT_EQ(ScreenStateMessage(3, "1"), "2,3,1,");
    EXPECT_EQ(ScreenStateMessage(0, "2", "5"), "2,0,2,5");
}

// With a single screen the Play button takes the all-screens path, so this test expects playinit
// and playstart rather than playstart_memu.
TEST_F(PlayControlTest, OneScreenPlayRunsAllScreensModeAndKeepsPlayVisible) {
    Build(1);
    control_->TBtn_PLAYClick();

    EXPECT_TRUE(control_->state().allScreens);
    EXPECT_TRUE(control_->state().playing);
    EXPECT_TRUE(Visible(PlayButton::TBtn_PLAY));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAY));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_STOP));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_NEW));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_OPEN));
    EXPECT_FALSE(Visible(PlayButton::TBtn_Edit));
    EXPECT_FALSE(Visible(PlayButton::TBtn_PLAYSelect));
    EXPECT_EQ(view_.ButtonCaption(PlayButton::TBtn_Hidewindow), "Hide");
    EXPECT_EQ(view_.ButtonOf(PlayButton::TBtn_Hidewindow).image, kHideButtonImage);
    EXPECT_FALSE(view_.menuItems.at(PlayMenuItem::S2));
    EXPECT_TRUE(view_.editorHidden);
    EXPECT_EQ(view_.framePage, 1);
    // There is one stop flag per screen, and a start leaves it lowered; a stop raises it again.
    EXPECT_EQ(flags_.Count(), 1);
    EXPECT_FALSE(flags_.IsSet(0));
    // Pre-rendering runs under the busy indicator before any screen starts; the renderer is started
    // with its operation flag raised.
    EXPECT_LT(IndexOf("busy hide"), IndexOf("screen0 foperation=1 op=1"));
    EXPECT_EQ(Only("screen0 "), (std::vector<std::string>{"foperation=1 op=1", "playinit op=1",
                                                          "playstart op=1", "foperation=0 op=0"}));
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,1,"}));
    // The play tool bar stays above the play window, which may cover the desktop.
    EXPECT_EQ(events_.back(), "above");

    // Pause and Stop go through the all-screens paths.
    control_->TBtn_PAUSEClick();
    EXPECT_TRUE(control_->state().allPaused);
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAY));
    control_->TBtn_STOPClick();
    EXPECT_TRUE(control_->state().stopped);
    EXPECT_FALSE(control_->state().allScreens);
    // The list accumulates over the whole test: start 1, pause 4, stop 0.
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,1,", "2,0,4,", "2,0,0,"}));
}

TEST_F(PlayControlTest, SecondPauseAllDoesNothingAndPlayResumesEveryScreenWithPausedState) {
    settings_.BackGroundMusic = true;
    Build(2, {"a.mp3", "b.mp3"});
    control_->PlayAllScreens();
    EXPECT_FALSE(Visible(PlayButton::TBtn_PLAY));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAYALL));

    // playpause is a toggle, so a second pause that got through would set both screens running
    // again. The counts below stay at one because the second click is dropped.
    control_->TBtn_PAUSEClick();
    control_->TBtn_PAUSEClick();
    EXPECT_EQ(Count("screen0 playpause op=0"), 1u);
    EXPECT_EQ(Count("screen1 playpause op=0"), 1u);
    EXPECT_EQ(Count("music pause"), 1u);
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAYALL));

    // While everything is paused, Play means resume: it toggles each screen back instead of
    // starting it.
    control_->TBtn_PLAYClick();
    EXPECT_FALSE(control_->state().allPaused);
    EXPECT_FALSE(screens_.at(0).bpauseplay());
    EXPECT_FALSE(screens_.at(1).bpauseplay());
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAYALL));
    // Resuming neither restarts the screens nor the music.
    EXPECT_EQ(Count("screen0 playstart op=1"), 1u);
    EXPECT_EQ(Only("music play "), (std::vector<std::string>{"a.mp3 100"}));
    // Three rounds over screens 0 and 1: start sends state 1, pause sends 4, and resume sends 4
    // again rather than 1.
    EXPECT_EQ(Only("watchdog "),
              (std::vector<std::string>{"2,0,1,", "2,1,1,", "2,0,4,", "2,1,4,", "2,0,4,", "2,1,4,"}));
}

// Pause and resume must leave the root text alone. Adding the marker again on resume would give
// "Screen2[Playing...][Playing...]", and stop could then fail to get back to "Screen2".
TEST_F(PlayControlTest, PauseAndResumeOfOneScreenKeepsOneMarkerAndStopRestoresTheName) {
    Build(2);
    view_.current = 1;
    control_->TBtn_PLAYClick();
    EXPECT_FALSE(control_->state().allScreens);
    EXPECT_EQ(view_.trees[1].rootText, "Screen2[Playing...]");
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAY));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAYALL));
    EXPECT_FALSE(view_.trees[1].enabled);
    EXPECT_TRUE(view_.editChange.at(1));

    control_->TBtn_PAUSEClick();
    EXPECT_TRUE(screens_.at(1).bpauseplay());
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAY));

    control_->TBtn_PLAYClick();
    EXPECT_FALSE(screens_.at(1).bpauseplay());
    EXPECT_EQ(view_.trees[1].rootText, "Screen2[Playing...]");
    // One-screen play starts through playstart_memu with the operation flag down. The count is
    // still one after the resume, so resuming did not restart the screen.
    EXPECT_EQ(Count("screen1 playstart_memu op=0"), 1u);

    control_->TBtn_STOPClick();
    EXPECT_EQ(view_.trees[1].rootText, "Screen2");
    EXPECT_FALSE(control_->state().playing);
    EXPECT_TRUE(view_.trees[1].enabled);
    EXPECT_FALSE(Enabled(PlayButton::TBtn_STOP));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAYALL));
    EXPECT_FALSE(view_.editChange.at(1));
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,1,1,", "2,1,4,", "2,1,4,", "2,1,0,"}));
    // Screen 0 was never the current tab, so none of the one-screen commands may reach it.
    EXPECT_TRUE(Only("screen0 ").empty());
}

TEST_F(PlayControlTest, StoppingOneScreenKeepsPlayingWhileAnotherScreenPlays) {
    Build(2);
    view_.current = 0;
    control_->TBtn_PLAYClick();
    view_.current = 1;
    control_->TBtn_PLAYClick();
    control_->TBtn_STOPClick();
    // The playing state covers all screens together: screen 0 still runs, so stopping screen 1
    // neither clears it nor enables play-all.
    EXPECT_TRUE(control_->state().playing);
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PLAYALL));
    view_.current = 0;
    control_->TBtn_STOPClick();
    EXPECT_FALSE(control_->state().playing);
    // The main window, with the Stop button, stays above the play windows while either screen plays.
    EXPECT_EQ(Count("above"), 3u);  // each start, and the stop of the first screen
    EXPECT_EQ(Count("not above"), 1u);
    // The window gives up its raised position only after the last playing screen has been stopped.
    EXPECT_GT(IndexOf("not above"), IndexOf("screen0 playstop_memu op=0"));
}

TEST_F(PlayControlTest, StopAllRaisesFlagsFirstLogsEachScreenAndRunsOnlyOnce) {
    settings_.BackGroundMusic = true;
    Build(2, {"a.mp3"});
    control_->TBtn_PLAYALLClick();
    // Drops the events of the start, so the list below can be compared as the complete trace of
    // the stop.
    events_.clear();

    control_->TBtn_STOPClick();
    EXPECT_EQ(flags_.Count(), 2);
    EXPECT_TRUE(flags_.IsSet(0));
    EXPECT_TRUE(flags_.IsSet(1));
    // The order is the contract. Each screen goes to mode 4 before playstop, and flag=1 shows its
    // stop flag was already raised by then. Screens stop in ascending order, but their trees are
    // reselected from the last to the first, each under a raised operation flag. The tab, the
    // window restore and the normal stacking come last.
    const std::vector<std::string> expected{
        "screen0 fplaymode=4 op=0",
        "screen0 playstop flag=1 op=0",
        "watchdog 2,0,0,",
        "log Screen0:STOP file",
        "screen1 fplaymode=4 op=0",
        "screen1 playstop flag=1 op=0",
        "watchdog 2,1,0,",
        "log Screen1:STOP file",
        "log safe stop",
        "log RETURN MAINFORM",
        "menu images",
        "music stop",
        "screen1 foperation=1 op=1",
        "reselect root 1 op=1",
        "screen1 foperation=0 op=0",
        "screen0 foperation=1 op=1",
        "reselect root 0 op=1",
        "screen0 foperation=0 op=0",
        "tab 0",
        "restore",
        "not above",
    };
    EXPECT_EQ(events_, expected);
    EXPECT_FALSE(control_->state().playing);
    EXPECT_FALSE(control_->state().allScreens);
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAY));
    EXPECT_TRUE(Visible(PlayButton::TBtn_PLAY));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAYALL));
    EXPECT_TRUE(Visible(PlayButton::TBtn_PLAYSelect));
    EXPECT_EQ(view_.ButtonCaption(PlayButton::TBtn_PLAYSelect), "Playlist");
    EXPECT_FALSE(view_.editorHidden);
    EXPECT_TRUE(view_.menuItems.at(PlayMenuItem::S2));
    EXPECT_TRUE(view_.menuItems.at(PlayMenuItem::N2G1));
    EXPECT_TRUE(view_.panelMiddle);
    EXPECT_FALSE(view_.hourglass);

    // The full stop has run: a second press does nothing until the next play-all.
    events_.clear();
    control_->TBtn_STOPClick();
    EXPECT_TRUE(events_.empty());

    control_->TBtn_PLAYALLClick();
    EXPECT_FALSE(control_->state().stopped);
    // Play-all has to lower the flags left raised by the previous stop.
    EXPECT_FALSE(flags_.IsSet(0));
    control_->TBtn_STOPClick();
    // The list was cleared before the ignored press, so the single entry belongs to the stop of
    // this second run.
    EXPECT_EQ(Count("log safe stop"), 1u);
}

TEST_F(PlayControlTest, PlayAllRefusedByItsDisabledButtonLeavesOneScreenPlayAlone) {
    Build(2);
    view_.current = 1;
    control_->TBtn_PLAYClick();  // one-screen play disables AllPlay
    ASSERT_FALSE(Enabled(PlayButton::TBtn_PLAYALL));
    events_.clear();

    // Called directly rather than through the button, so the refusal has to come from
    // PlayAllScreens checking the button's enabled state itself.
    control_->PlayAllScreens();
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(control_->state().allScreens);
    EXPECT_TRUE(Visible(PlayButton::TBtn_PLAY));

    // Stop still acts on the one playing screen only.
    control_->TBtn_STOPClick();
    // Because the refused call left allScreens false, Stop takes the one-screen path and reports
    // screen 1 alone.
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,1,0,"}));
    EXPECT_TRUE(Only("screen0 ").empty());
}

TEST_F(PlayControlTest, PlayAllStartsTheScreensWhenPreRenderingFails) {
    Build(2);
    // Makes the pack preparation fail with "programs gone". The error is logged, the busy
    // indicator is still hidden exactly once, and both screens start regardless.
    screens_.at(1).failPrograms = true;
    control_->PlayAllScreens();
    EXPECT_EQ(Only("error "), (std::vector<std::string>{"Prepare page packs failed: programs gone"}));
    EXPECT_EQ(Count("busy hide"), 1u);
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,1,", "2,1,1,"}));
    EXPECT_EQ(screens_.at(1).fplaymode(), kPlayModePlaying);
}

TEST_F(PlayControlTest, PlayAllStartsTheScreensOnlyOnceTheirPacksAreMade) {
    holdPacks_ = true;
    Build(2);
    control_->TBtn_PLAYALLClick();
    // preparing is true from the click until the follow-up runs. In that span the busy indicator
    // is up, no screen has been touched and no start has been reported.
    EXPECT_TRUE(control_->state().preparing);
    EXPECT_EQ(Count("busy show"), 1u);
    EXPECT_EQ(Count("busy hide"), 0u);
    EXPECT_TRUE(Only("watchdog ").empty());
    EXPECT_TRUE(Only("screen0 ").empty());

    // A second start while the packs are made does not start anything twice.
    control_->PlayAllScreens();
    EXPECT_EQ(Count("busy show"), 1u);

    FinishPacks();
    EXPECT_FALSE(control_->state().preparing);
    EXPECT_LT(IndexOf("busy hide"), IndexOf("screen0 foperation=1 op=1"));
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,1,", "2,1,1,"}));
    EXPECT_EQ(screens_.at(1).fplaymode(), kPlayModePlaying);
    EXPECT_TRUE(Enabled(PlayButton::TBtn_STOP));
}

TEST_F(PlayControlTest, StopWhileThePacksAreMadeDropsTheStart) {
    holdPacks_ = true;
    Build(2);
    control_->TBtn_PLAYALLClick();
    // No screen plays yet, so this stop can only cancel the pending start. The held follow-up
    // still runs afterwards: it must hide the busy indicator but start nothing.
    control_->TBtn_STOPClick();
    FinishPacks();

    EXPECT_EQ(Count("busy hide"), 1u);
    EXPECT_TRUE(Only("watchdog ").empty());
    EXPECT_TRUE(Only("screen0 ").empty());
    EXPECT_FALSE(control_->state().playing);
    EXPECT_FALSE(control_->state().allScreens);
    EXPECT_TRUE(Visible(PlayButton::TBtn_PLAY));

    // The next start goes ahead as usual.
    control_->TBtn_PLAYALLClick();
    // The new start handed over a fresh pair of closures, and the earlier cancellation must not
    // carry over to it.
    FinishPacks();
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,1,", "2,1,1,"}));
}

TEST_F(PlayControlTest, StopPlayStillReselectsTreesWhenTheToolBarBlockFails) {
    Build(1);
    control_->PlayAllScreens();
    // Makes the editor call of the stop throw. The failure is logged, and the steps after it still
    // have to run: the root is reselected, the operation flag ends at 0 and the hourglass is gone.
    view_.throwOnEditor = true;
    events_.clear();
    control_->stopplay();
    EXPECT_EQ(Only("error "), (std::vector<std::string>{"MAINFORM ERROR editor gone"}));
    EXPECT_EQ(Count("reselect root 0 op=1"), 1u);
    EXPECT_EQ(screens_.at(0).operation(), 0);
    EXPECT_FALSE(view_.hourglass);
}

// One refused selection: the kind and areas of the screen's only program, and the message expected
// for it. The name becomes the test's suffix.
struct RefusalCase {
    const char* name;
    bool urgent;
    bool withAreas;
    const char* text;
};

class SelectPlayRefusalTest : public PlayControlTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SelectPlayRefusalTest, ShowsTheReasonAndChangesNothing) {
    const RefusalCase& c = GetParam();
    Build(1);
    auto& screen = screens_.at(0);
    // Removes the program Build added, so that the program described by the case is the only one.
    screen.fPlayBillList().clear();
    screen.AddProgram("P", c.urgent ? kav::model::kUrgentProgram : kav::model::kNormalProgram, c.withAreas,
                      factory_);

    control_->TBtn_PLAYSelectClick();

    const auto asked = view_.prompter.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, c.text);
    EXPECT_EQ(asked[0].caption, "Kavrinova 2017 RARI Rivod Odever");
    EXPECT_EQ(asked[0].buttons, kav::win::PromptButtons::Ok);
    EXPECT_FALSE(control_->state().playing);
    EXPECT_EQ(screen.fplaymode(), kPlayModeEdit);
    EXPECT_TRUE(Only("screen0 ").empty());
    EXPECT_TRUE(Only("watchdog ").empty());
}

// Each case breaks one condition only: the urgent program has areas, and the program without areas
// is not urgent. The names are letters and underscores because googletest allows no other
// punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SelectPlayRefusalTest,
    ::testing::Values(
        RefusalCase{
            "urgent", true, true,
            "The program contains emergency spots,if using select play,please cancel the emergency spots!"},
        RefusalCase{"no_areas", false, false,
                    "The screen does not contain a valid program, please edit the program!"}),
    [](const auto& info) { return std::string(info.param.name); });

// `program` is the zero-based index expected at the renderer, whereas tree nodes carry one-based
// program numbers.
struct SelectionCase {
    const char* name;
    std::optional<PlayTreeNode> selected;
    int32_t program;
};

class SelectPlayProgramTest : public PlayControlTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectPlayProgramTest, PlaysTheProgramOfTheSelection) {
    const SelectionCase& c = GetParam();
    Build(2);
    view_.current = 1;
    auto& screen = screens_.at(1);
    screen.AddProgram("P2", kav::model::kNormalProgram, true, factory_);
    screen.AddProgram("P3", kav::model::kNormalProgram, false, factory_);
    view_.trees[1].selected = c.selected;
    // The fake tree gets its program nodes only when the selection is itself a program.
    if (c.selected && c.selected->level == 1)
        view_.trees[1].programs = {PlayTreeNode{1, 1, 1, true, "P1"}, PlayTreeNode{1, 2, 2, true, "P2"},
                                   PlayTreeNode{1, 3, 3, false, "P3"}};

    control_->TBtn_PLAYSelectClick();

    EXPECT_EQ(Only("screen1 playstart_memu_select "),
              (std::vector<std::string>{std::to_string(c.program) + " op=0"}));
    // State 2 marks select play and the extra field carries the program index, for example
    // "2,1,2,1" for the second program on screen 1.
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,1,2," + std::to_string(c.program)}));
    EXPECT_TRUE(control_->state().playing);
    // The refresh shows select play running.
    EXPECT_EQ(view_.ButtonCaption(PlayButton::TBtn_PLAYSelect), "Play List");
    EXPECT_FALSE(Visible(PlayButton::TBtn_PLAY));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_STOP));
}

// Program node 2 has areas and gives index 2 - 1 = 1. Node 3 has none, so play falls back to index
// 0, as it does for the root or no selection. The area case has data 1 but programData 2: the
// expected 1 comes from its program, as its own number would give 0.
INSTANTIATE_TEST_SUITE_P(
    Selections, SelectPlayProgramTest,
    ::testing::Values(SelectionCase{"nothing", std::nullopt, 0},
                      SelectionCase{"root", PlayTreeNode{0, 0, 0, true, "Screen2"}, 0},
                      SelectionCase{"program_with_areas", PlayTreeNode{1, 2, 2, true, "P2"}, 1},
                      SelectionCase{"program_without_areas", PlayTreeNode{1, 3, 3, false, "P3"}, 0},
                      SelectionCase{"area", PlayTreeNode{2, 1, 2, false, "area"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayControlTest, SelectPlayWhileRunningPopsUpTheMenuAndPauseUsesTheSelectToggle) {
    Build(1);
    control_->TBtn_PLAYSelectClick();
    events_.clear();

    control_->TBtn_PLAYSelectClick();
    // The popup is the only event, so a second click while select play runs neither restarts the
    // screen nor sends a message.
    EXPECT_EQ(events_, (std::vector<std::string>{"popup 0 at 100,34"}));

    control_->TBtn_PAUSEClick();
    // A screen in select play is paused through playselectpause, not through the playpause used in
    // all-screens play.
    EXPECT_EQ(Only("screen0 "), (std::vector<std::string>{"playselectpause op=0"}));
    EXPECT_EQ(Only("watchdog "), (std::vector<std::string>{"2,0,4,"}));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PAUSE));

    // A program chosen in the menu (message 2061) refreshes that screen's buttons.
    screens_.at(0).playselectpause();
    control_->OnSelectPlayChosen(0);
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PAUSE));
}

// Starts with three programs, the second one urgent. Its kind, the "-[Urgent]" suffix and the node
// image must agree, as the commands change all three together.
class UrgentProgramTest : public PlayControlTest {
  protected:
    void SetUp() override {
        Build(1);
        auto& screen = screens_.at(0);
        screen.fPlayBillList().clear();
        screen.AddProgram("A", kav::model::kNormalProgram, true, factory_);
        screen.AddProgram("B", kav::model::kUrgentProgram, true, factory_);
        screen.AddProgram("C-[v2]", kav::model::kNormalProgram, true, factory_);
        view_.trees[0].programs = {PlayTreeNode{1, 1, 1, true, "A"},
                                   PlayTreeNode{1, 2, 2, true, "B-[Urgent]"},
                                   PlayTreeNode{1, 3, 3, true, "C-[v2]"}};
        view_.trees[0].images = {{1, 0}, {2, kUrgentNodeImage}, {3, 0}};
    }
    // The selected node has empty text, so the names the tests expect cannot have come from the
    // selection.
    void Select(int32_t program) { view_.trees[0].selected = PlayTreeNode{1, program, program, true, ""}; }
    std::string Text(int32_t program) {
        return view_.trees[0].programs.at(static_cast<size_t>(program - 1)).text;
    }
    int32_t Kind(int32_t program) {
        // The list counts from 0 and tree nodes from 1, so node 3 is entry 2.
        return screens_.at(0).fPlayBillList().at(static_cast<size_t>(program - 1))->FPlayKind;
    }
    int32_t Image(int32_t program) { return view_.trees[0].images.at(program); }
};

TEST_F(UrgentProgramTest, SettingAnotherProgramMovesTheMark) {
    // The answer is queued before the command, since the prompt is answered while SetUrgentProgram
    // runs.
    view_.prompter.Queue(kav::win::PromptResult::Yes);
    Select(3);
    control_->SetUrgentProgram();

    const auto asked = view_.prompter.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, kav::win::PromptButtons::YesNo);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(asked[0].text, "The current program set as urgent state,screen not play other programs,OK?");
    EXPECT_EQ(Text(1), "A");
    EXPECT_EQ(Text(2), "B");
    EXPECT_EQ(Text(3), "C-[v2]-[Urgent]");
    EXPECT_EQ(Kind(2), kav::model::kNormalProgram);
    EXPECT_EQ(Kind(3), kav::model::kUrgentProgram);
    EXPECT_EQ(Image(2), kProgramNodeImage);
    EXPECT_EQ(Image(3), kUrgentNodeImage);
    EXPECT_TRUE(screens_.at(0).hasspotpro());

    // Cancel removes only the last suffix of a name that itself contains "-[".
    control_->CancelUrgentProgram();
    // Cutting at the first "-[" would leave "C"; cutting at the last one turns "C-[v2]-[Urgent]"
    // back into "C-[v2]".
    EXPECT_EQ(Text(3), "C-[v2]");
    EXPECT_EQ(Kind(3), kav::model::kNormalProgram);
    EXPECT_EQ(Image(3), kProgramNodeImage);
    EXPECT_FALSE(screens_.at(0).hasspotpro());
}

TEST_F(UrgentProgramTest, SettingTheMarkedProgramAgainKeepsOneSuffix) {
    view_.prompter.Queue(kav::win::PromptResult::Yes);
    Select(2);
    control_->SetUrgentProgram();
    // Appending without removing the old mark first would give "B-[Urgent]-[Urgent]".
    EXPECT_EQ(Text(2), "B-[Urgent]");
    EXPECT_EQ(Kind(2), kav::model::kUrgentProgram);
}

TEST_F(UrgentProgramTest, NoOrNoProgramSelectedChangesNothing) {
    view_.prompter.Queue(kav::win::PromptResult::No);
    Select(1);
    control_->SetUrgentProgram();
    view_.trees[0].selected = PlayTreeNode{2, 1, 1, false, "area"};
    control_->SetUrgentProgram();
    control_->CancelUrgentProgram();
    // Only the first command asked. With an area selected, setting and cancelling both end before
    // any prompt, so the single queued No is enough.
    EXPECT_EQ(view_.prompter.asked().size(), 1u);
    EXPECT_EQ(Text(1), "A");
    EXPECT_EQ(Text(2), "B-[Urgent]");
    EXPECT_EQ(Kind(1), kav::model::kNormalProgram);
    EXPECT_EQ(Kind(2), kav::model::kUrgentProgram);
}

TEST_F(UrgentProgramTest, CancelOnAProgramWithoutSuffixOnlyClearsTheKind) {
    Select(1);
    // Makes the program urgent without marking its node, so cancelling has no suffix to remove and
    // must leave the text whole.
    screens_.at(0).fPlayBillList()[0]->FPlayKind = kav::model::kUrgentProgram;
    control_->CancelUrgentProgram();
    EXPECT_EQ(Text(1), "A");
    EXPECT_EQ(Kind(1), kav::model::kNormalProgram);
}

TEST_F(PlayControlTest, UrgentCommandsOnAScreenWithoutProgramsDoNothing) {
    Build(1);
    screens_.at(0).fPlayBillList().clear();
    // The tree still shows a node while the program list is empty, so using its number as an index
    // would run past the end of the list.
    view_.trees[0].programs = {PlayTreeNode{1, 1, 1, false, "ghost"}};
    view_.trees[0].selected = PlayTreeNode{1, 1, 1, false, ""};
    view_.prompter.Queue(kav::win::PromptResult::Yes);
    control_->SetUrgentProgram();
    control_->CancelUrgentProgram();
    EXPECT_TRUE(view_.prompter.asked().empty());
    EXPECT_EQ(view_.trees[0].programs[0].text, "ghost");
}

TEST_F(PlayControlTest, BackgroundMusicWrapsAfterTheLastFile) {
    settings_.BackGroundMusic = true;
    settings_.BackGroundMusicVolue = 40;
    Build(2, {"a.mp3", "b.mp3", "c.mp3"});
    control_->PlayAllScreens();
    EXPECT_EQ(control_->state().all_curPlayMp3count, 3);
    // Play-all starts file 0; the four ends then select 1, 2, 0 and 1. The index wraps at the
    // count of 3, which leaves all_curPlayMp3id at 1.
    for (int i = 0; i < 4; ++i)
        control_->OnBackgroundMusicEnded();
    EXPECT_EQ(Only("music play "),
              (std::vector<std::string>{"a.mp3 40", "b.mp3 40", "c.mp3 40", "a.mp3 40", "b.mp3 40"}));
    EXPECT_EQ(control_->state().all_curPlayMp3id, 1);

    // An end reported after the full stop starts nothing.
    control_->TBtn_STOPClick();
    control_->OnBackgroundMusicEnded();
    EXPECT_EQ(Only("music play ").size(), 5u);
    EXPECT_EQ(Count("music stop"), 1u);
}

TEST_F(PlayControlTest, MusicStaysSilentWhenSwitchedOffOrTheListIsEmpty) {
    // BackGroundMusic keeps its default here, and a file in the list is not enough: starting,
    // pausing, a reported end and stopping must all leave the player alone.
    Build(2, {"a.mp3"});
    control_->PlayAllScreens();
    control_->PauseAllScreens();
    control_->OnBackgroundMusicEnded();
    control_->TBtn_STOPClick();
    EXPECT_TRUE(Only("music ").empty());
}

TEST_F(PlayControlTest, MinimizesTheMainWindowWhenSetToPlayMinimized) {
    settings_.PlayMainMinimized = true;
    Build(1);
    control_->PlayAllScreens();
    EXPECT_EQ(Count("minimize"), 1u);
}

TEST_F(PlayControlTest, RefreshWhileEditingEnablesTheTreeAndAreaButtons) {
    Build(1);
    view_.closing = true;
    // Starts from a greyed tree, so the checks below can pass only if the refresh itself enables
    // it.
    view_.trees[0].enabled = false;
    control_->RefreshPlayState(0);
    EXPECT_TRUE(view_.trees[0].enabled);
    EXPECT_TRUE(view_.trees[0].selected.has_value());
    // The area buttons are refreshed for the node that is selected once the tree is usable, not
    // for the no-node case.
    EXPECT_EQ(Only("areaenable "), (std::vector<std::string>{"0 selected"}));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_PAUSE));
    EXPECT_FALSE(Enabled(PlayButton::TBtn_STOP));
    EXPECT_TRUE(Enabled(PlayButton::TBtn_PLAYSelect));
}

}  // namespace
}  // namespace kav::mainwindow
