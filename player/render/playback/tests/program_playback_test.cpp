/*
 * Plays whole programs through ProgramPlayback with fake controllers and a manual clock, and
 * checks the order of what happens. The fixture builds programs of picture areas, and Make()
 * connects the host's hooks to a journal, a log and a queue of posted messages. The change thread
 * really runs: FinishAllAreas() makes it post, and DeliverChange() takes the message from the
 * queue and calls onprogramchange on the test's own thread. The journal has its own lock, while
 * the log and queue share mutex_. Timers do not fire here; the tests call their handlers directly.
 */
#include "player/render/playback/program_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/controllers/contract/tests/null_area_controller.h"
#include "player/model/picture/picture_element.h"
#include "player/render/messages/render_messages.h"
#include "testing/temp_program_folder.h"

namespace kav::render::playback {
namespace {

using namespace std::chrono_literals;
using kav::controllers::ControllerOpenArgs;

// What the fake controllers did, in order.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    // Empties the journal while reading it, so each check sees just the lines added since the last
    // one. Tests also call it to drop the lines of a start they are not interested in.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
};

// Writes each call to the journal under the controller's caption, which is the area's id, such as
// "A0" for the first area of program A.
class FakeController final : public kav::controllers::testing::NullAreaController {
  public:
    FakeController(std::string kind, Journal& journal, kav::controllers::PlayStopFlags& flags)
        : NullAreaController(std::move(kind)), journal_(journal), flags_(flags) {}
    // Noting the destruction lets a test check that a controller is stopped before it is freed,
    // and in which order the controllers go.
    ~FakeController() override { journal_.Add("free " + identity_.fcaption); }

    void Open(const ControllerOpenArgs&) override { journal_.Add("open " + identity_.fcaption); }
    void play() override { journal_.Add("play " + identity_.fcaption); }
    void pause() override { journal_.Add("pause " + identity_.fcaption); }
    // Reads the screen's stop flag at the moment of the call, which shows whether the flag was
    // raised before the controllers were stopped.
    void Stop_new() override {
        journal_.Add("stop " + identity_.fcaption +
                     (flags_.IsSet(identity_.Formid) ? " flag up" : " flag down"));
    }

  private:
    Journal& journal_;
    kav::controllers::PlayStopFlags& flags_;
};

class PlaybackTest : public ::testing::Test {
  protected:
    PlaybackTest() {
        factory_.Register("picture", [] { return std::make_unique<kav::model::TMPicText>(); });
    }

    // Adds a program whose areas get the ids name + number. With areas = 0 the program has nothing
    // to show and is left out of the available programs.
    kav::model::TPlayD3DBillList& AddProgram(const std::string& name, int areas,
                                             int kind = kav::model::kNormalProgram) {
        auto p = std::make_unique<kav::model::TPlayD3DBillList>(name, kind, clock_);
        p->FPlayUniqustr = name;
        // By default a program ends when its areas finish; a test that needs the play timer sets
        // kPlayFixedTime itself.
        p->FPlayMode = kav::model::kPlayThrough;
        for (int i = 0; i < areas; ++i) {
            auto area = std::make_unique<kav::model::TElementContainer>("picture", i, i, name, name, "a",
                                                                        i * 64, 0, 64 + i, 32, factory_);
            area->SetECuniqulid(name + std::to_string(i));
            auto* e = dynamic_cast<kav::model::TMPicText*>(area->AddItem("m", "picture", "", ""));
            e->FRealFileName = name + ".png";  // the widths differ, so no area repeats another
            p->fPlayAreaList.push_back(std::move(area));
        }
        programs_.push_back(std::move(p));
        return *programs_.back();
    }

    ProgramPlayback& Make(bool proOneRewind = false) {
        PlaybackHost host;
        host.createController = [this](std::string_view kind) {
            return std::make_unique<FakeController>(std::string(kind), journal_, flags_);
        };
        host.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        // The change thread calls this from its own side, so the message is queued under the lock
        // and the waiting test is woken.
        host.postToSelf = [this](uint32_t m, kav::win::WParam wp, kav::win::LParam lp) {
            std::lock_guard lock(mutex_);
            posted_.push_back({m, wp, lp});
            cv_.notify_all();
        };
        // Moves the test clock on at once instead of really waiting.
        host.waitpumping = [this](std::chrono::milliseconds ms) { clock_.SleepFor(ms); };
        host.proOneRewind = proOneRewind;
        host.music.play = [this](const std::string& file, int32_t volume) {
            journal_.Add("music " + file + " " + std::to_string(volume));
        };
        host.music.pause = [this] { journal_.Add("music pause"); };
        host.music.resume = [this] { journal_.Add("music resume"); };
        host.music.stop = [this] { journal_.Add("music stop"); };
        host.music.backgroundListEmpty = [] { return false; };
        host.music.pauseBackground = [this] { journal_.Add("background pause"); };
        host.music.resumeBackground = [this] { journal_.Add("background resume"); };
        host.music.backGroundMusic = true;
        // The journal line holds the message number and wParam; lParam is dropped.
        host.postToMain = [this](uint32_t m, kav::win::WParam wp, kav::win::LParam) {
            journal_.Add("main " + std::to_string(m) + " " + std::to_string(wp));
        };
        host.convertPlayFiles = [this] { journal_.Add("convert"); };
        host.playinit = [this] { journal_.Add("playinit"); };
        host.systemInPlayState = [this] { return inPlayState_.load(); };
        playback_ = std::make_unique<ProgramPlayback>(kScreen, 9, programs_, std::move(host), flags_, clock_);
        return *playback_;
    }

    // Waits for the change thread's message and hands it to the handler, as the message window does.
    void DeliverChange() {
        // Blocks until a message is there, so a test must first bring about the condition that
        // makes one be posted.
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !posted_.empty(); });
        const Posted p = posted_.front();
        posted_.pop_front();
        // The handler writes to the log and its hooks take the same mutex, which is not recursive,
        // so holding it during the call would deadlock.
        lock.unlock();
        ASSERT_EQ(p.message, kMsgProgramChange);
        playback_->onprogramchange(static_cast<int32_t>(p.wParam), static_cast<int32_t>(p.lParam));
    }

    // Marks each controller as over, which makes the finished count equal the controller count,
    // the condition the change thread waits for.
    void FinishAllAreas() {
        for (size_t i = 0; i < playback_->ControllerCount(); ++i)
            playback_->ControllerAt(i)->set_playover(true);
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(mutex_);
        return std::exchange(log_, {});
    }

    struct Posted {
        uint32_t message;
        kav::win::WParam wParam;
        kav::win::LParam lParam;
    };

    // Screen 1 needs the second of the two stop flags, and its number is also the prefix of the
    // log lines.
    static constexpr int32_t kScreen = 1;
    kav::testing::TempProgramFolder home_;
    kav::win::ManualClock clock_;
    kav::controllers::PlayStopFlags flags_{2};
    kav::model::ElementFactory factory_;
    Journal journal_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Posted> posted_;
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs_;
    std::atomic<bool> inPlayState_{false};
    // Declared last and so destroyed first, while the journal, clock, flags and programs it refers
    // to still exist.
    std::unique_ptr<ProgramPlayback> playback_;
};

TEST_F(PlaybackTest, TwoProgramsAlternateWhenAllAreasFinish) {
    AddProgram("A", 1);
    AddProgram("B", 2);
    auto& playback = Make();
    playback.playstart();
    EXPECT_EQ(playback.fplaymode, 1);
    EXPECT_EQ(playback.currentMode, kStartScheduled);
    EXPECT_EQ(playback.curPlayListIndex, 0);
    ASSERT_EQ(playback.ControllerCount(), 1u);
    // In scheduled play each controller is told the number of available programs, here 2.
    EXPECT_EQ(playback.ControllerAt(0)->Identity().ProCount, 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"1_Start play program:A"}));

    FinishAllAreas();
    DeliverChange();
    EXPECT_EQ(playback.curPlayListIndex, 1);
    ASSERT_EQ(playback.ControllerCount(), 2u);
    // The first line comes from the change thread and the rest from the handler. A is stopped
    // completely before B starts.
    EXPECT_EQ(Log(), (std::vector<std::string>{"1_send change programe", "1_change program!",
                                               "1_Stop play program start:A", "1_Stop play program end:A",
                                               "1_change ok!", "1_Start play program:B"}));

    FinishAllAreas();
    DeliverChange();
    // After the last program the schedule wraps round to index 0.
    EXPECT_EQ(playback.curPlayListIndex, 0);
    EXPECT_EQ(playback.ControllerCount(), 1u);
    // Changing programs raises the flag to stop the old controllers. It has to be down again
    // afterwards, because a raised flag would end the new change thread.
    EXPECT_FALSE(flags_.IsSet(kScreen));
    EXPECT_TRUE(playback.bstartplay.load());
}

// Make() leaves proOneRewind off, so a single program plays in scheduled mode with a change
// thread. When its areas finish, the handler finds the same program next and lets the controllers
// play on.
TEST_F(PlaybackTest, OneProgramInScheduledPlayContinuesWithoutRestart) {
    AddProgram("A", 2);
    auto& playback = Make();
    playback.playstart();
    journal_.Take();
    FinishAllAreas();
    DeliverChange();
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});  // nothing stopped, nothing opened again
    // The count and the request must both be cleared: a remaining count would bring the next
    // request at once, and a remaining request would block later ones.
    EXPECT_EQ(playback.countplayover(), 0);
    EXPECT_FALSE(playback.D3D_Prochange_THREAD()->fneedchange.load());
    EXPECT_TRUE(playback.bstartplay.load());
    EXPECT_FALSE(playback.foperation.load());
}

TEST_F(PlaybackTest, StopRaisesTheFlagFirstAndFreesControllersLastToFirst) {
    AddProgram("A", 3);
    auto& playback = Make();
    playback.playstart();
    journal_.Take();
    playback.playstop_memu();
    // The flag is already up at the first stop, and each controller is freed before the next one
    // is stopped.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"stop A2 flag up", "free A2", "stop A1 flag up",
                                                         "free A1", "stop A0 flag up", "free A0"}));
    EXPECT_EQ(playback.fplaymode, 0);
    EXPECT_EQ(playback.ControllerCount(), 0u);
    EXPECT_TRUE(playback.playelements().empty());
    EXPECT_EQ(playback.D3D_Prochange_THREAD(), nullptr);
    // A second stop does nothing.
    playback.stop_Normalfile(0);
    EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(PlaybackTest, PauseAndResumeReArmThePlayTimer) {
    auto& a = AddProgram("A", 2);
    a.FPlayMode = kav::model::kPlayFixedTime;
    // Given in seconds, while the timer's interval is in milliseconds: 30 becomes 30000 ms.
    a.FPlayTime = 30;
    AddProgram("B", 1);
    auto& playback = Make();
    playback.playstart();
    EXPECT_TRUE(playback.Timer_Play.enabled);
    EXPECT_EQ(playback.Timer_Play.interval, 30000ms);
    journal_.Take();

    playback.playpause();
    EXPECT_TRUE(playback.bpauseplay);
    EXPECT_FALSE(playback.Timer_Play.enabled);
    EXPECT_FALSE(playback.Timer_Project.enabled);
    // Pausing goes from the last controller to the first, and resuming from the first to the last.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"pause A1", "pause A0"}));

    playback.playpause();
    EXPECT_FALSE(playback.bpauseplay);
    EXPECT_TRUE(playback.Timer_Play.enabled);
    // Without program music the background music is resumed.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"play A0", "play A1", "background resume"}));
}

TEST_F(PlaybackTest, PlayTimerMovesToTheNextProgram) {
    auto& a = AddProgram("A", 1);
    a.FPlayMode = kav::model::kPlayFixedTime;
    AddProgram("B", 1);
    auto& playback = Make();
    playback.playstart();
    // Calls the handler directly, as the running timer would when A's time is up.
    playback.Timer_PlayTimer();
    EXPECT_EQ(playback.curPlayListIndex, 1);
    EXPECT_FALSE(playback.Timer_Play.enabled);  // B ends when its areas finish
    // A mark left set here would make the playback ignore later change requests.
    EXPECT_FALSE(playback.recevie_needchange);
    EXPECT_FALSE(playback.foperation.load());
}

TEST_F(PlaybackTest, PlayListChoicePlaysInModeOneWithoutTimerOrChangeThread) {
    auto& a = AddProgram("A", 1);
    a.FPlayMode = kav::model::kPlayFixedTime;
    auto& b = AddProgram("B", 1);
    b.FPlayMode = kav::model::kPlayFixedTime;
    auto& playback = Make();
    playback.playstart();
    // The timer must be running first, so that finding it off later shows that the change switched
    // it off.
    ASSERT_TRUE(playback.Timer_Play.enabled);
    // The first argument is the change code, where 1 stands for a choice from the play list, and
    // the second is the program's index.
    playback.onprogramchange(1, 1);
    EXPECT_EQ(playback.curPlayListIndex, 1);
    EXPECT_EQ(playback.currentMode, kStartLoopOne);
    // B has a fixed play time too, but the timer is armed only in scheduled mode.
    EXPECT_FALSE(playback.Timer_Play.enabled);
    EXPECT_EQ(playback.D3D_Prochange_THREAD(), nullptr);
    EXPECT_EQ(playback.ControllerAt(0)->Identity().fcaption, "B0");
    EXPECT_FALSE(playback.recevie_needchange);
}

TEST_F(PlaybackTest, ChangeRequestDuringAnotherChangeIsIgnored) {
    AddProgram("A", 1);
    AddProgram("B", 1);
    auto& playback = Make();
    playback.playstart();
    // Sets the mark by hand, since a change in progress cannot be held open from a test.
    playback.recevie_needchange = true;  // a timer-driven change is under way
    journal_.Take();
    playback.onprogramchange(1, 1);
    EXPECT_TRUE(journal_.Take().empty());
    EXPECT_EQ(playback.curPlayListIndex, 0);
}

// A change the play's own thread or timer asked for before a stop, handled once the stop has begun
// or ended, starts nothing and leaves the screen's stop flag raised.
TEST_F(PlaybackTest, ChangeRequestArrivingAfterTheStopIsIgnored) {
    auto& a = AddProgram("A", 1);
    a.FPlayMode = kav::model::kPlayFixedTime;
    AddProgram("B", 1);
    auto& playback = Make();
    playback.playstart();
    playback.playstop_memu();
    journal_.Take();
    // These are the five StartMode values, so no kind of request can restart a stopped screen.
    for (int code : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(code);
        playback.onprogramchange(code, 1);
        EXPECT_TRUE(journal_.Take().empty());
        EXPECT_EQ(playback.ControllerCount(), 0u);
        // If the late request had lowered the flag, the stopped state would be lost for whoever
        // still watches it.
        EXPECT_TRUE(flags_.IsSet(kScreen));
    }
}

TEST_F(PlaybackTest, StoppingTheUrgentProgramStopsItsControllersAndKeepsTheSchedule) {
    AddProgram("A", 1);
    AddProgram("S", 2, kav::model::kUrgentProgram);
    auto& playback = Make();
    playback.playstart();
    ASSERT_TRUE(playback.bspotplay);
    journal_.Take();
    playback.playstop_memu();
    EXPECT_EQ(journal_.Take(),
              (std::vector<std::string>{"stop S1 flag up", "free S1", "stop S0 flag up", "free S0"}));
    EXPECT_FALSE(playback.bspotplay);
    // The urgent program is not part of the play list, so the list holds just A, and the index
    // still points to it after the stop.
    EXPECT_EQ(playback.schedule().gplaylistinfo().size(), 1u);
    EXPECT_EQ(playback.curPlayListIndex, 0);
}

TEST_F(PlaybackTest, ScheduleTimerLeavesATimedProgramWhenItsWindowEnds) {
    // Fixes the local time to UTC so that the window's hours match the clock value set below on
    // any machine.
    setenv("TZ", "UTC0", 1);
    tzset();
    clock_.SetNow(std::chrono::system_clock::from_time_t(1797422400));  // 2026-12-16 12:00:00 UTC
    AddProgram("A", 1);
    auto& t = AddProgram("T", 1);
    t.ftime_Period = true;
    t.ftime_Period_startHour = 11;
    // The change thread's polls move the test clock on, so the window reaches far past now.
    t.ftime_Period_endHour = 23;
    auto& playback = Make();
    playback.playstart();
    // At 12:00 T is inside its window from 11 to 23, so it goes before A although A was added
    // first. Being the only eligible program of the group with priority, it plays in
    // kStartOnlyEligible.
    EXPECT_EQ(playback.curPlayListIndex, 1);
    EXPECT_EQ(playback.currentMode, kStartOnlyEligible);
    EXPECT_TRUE(playback.Timer_Project.enabled);
    // Inside the window the handler changes nothing and leaves the timer running.
    playback.Timer_ProjectTimer();
    EXPECT_EQ(playback.curPlayListIndex, 1);  // still in its window
    EXPECT_TRUE(playback.Timer_Project.enabled);
    // 12:00 plus 11 hours is exactly the window's end, and that second already counts as outside,
    // so A takes over.
    clock_.SetNow(std::chrono::system_clock::from_time_t(1797422400 + 11 * 3600));  // 23:00, the end second
    playback.Timer_ProjectTimer();
    EXPECT_EQ(playback.curPlayListIndex, 0);
    EXPECT_EQ(playback.ControllerAt(0)->Identity().fcaption, "A0");
    EXPECT_TRUE(playback.Timer_Project.enabled);
}

// The program has content but is not eligible on any day, so the schedule gives index -1 and the
// free-time state. ChooseStart falls through to scheduled mode, which is why the change thread
// exists although no controller was opened.
TEST_F(PlaybackTest, StoppingInFreeTimeOnlyEndsTheChangeThread) {
    auto& t = AddProgram("T", 1);
    t.Fweek_Period = true;
    t.Fweek_Periodint = 1;  // bit 0 alone never plays
    auto& playback = Make();
    playback.playstart();
    EXPECT_EQ(playback.curPlayListIndex, -1);
    EXPECT_TRUE(playback.gshowfreepro);
    ASSERT_NE(playback.D3D_Prochange_THREAD(), nullptr);
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"convert", "background resume"}));
    playback.playstop_memu();
    EXPECT_EQ(playback.D3D_Prochange_THREAD(), nullptr);
    // No controller exists, so the stop writes nothing to the journal.
    EXPECT_TRUE(journal_.Take().empty());
    EXPECT_EQ(playback.fplaymode, 0);
}

TEST_F(PlaybackTest, ProgramMusicFollowsThePlayingProgram) {
    auto& a = AddProgram("A", 1);
    a.FBackMusicList = {"one.mp3", "two.mp3"};
    a.FBackMusicvol = 40;
    auto& b = AddProgram("B", 1);
    b.FBackMusicList = {"three.mp3"};
    b.FBackMusicvol = 0;  // no program music: the background music plays on
    auto& playback = Make();
    playback.playstart();
    // Takes the whole journal but keeps just the music lines, so open, play and stop lines of the
    // controllers do not disturb the comparison.
    auto music = [&] {
        std::vector<std::string> lines;
        for (auto& line : journal_.Take()) {
            if (line.starts_with("music") || line.starts_with("background")) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(music(), (std::vector<std::string>{"background pause", "music one.mp3 40"}));
    // From the first track the first call moves to the second, and the second call wraps round to
    // the first.
    playback.playnextmusic();
    playback.playnextmusic();
    EXPECT_EQ(music(), (std::vector<std::string>{"music two.mp3 40", "music one.mp3 40"}));
    playback.playpause();
    playback.playpause();
    EXPECT_EQ(music(), (std::vector<std::string>{"music pause", "music resume"}));

    FinishAllAreas();
    DeliverChange();
    EXPECT_EQ(playback.curPlayListIndex, 1);
    // A's music must stop before the background music comes back, because B's volume of 0 means it
    // plays no music of its own.
    EXPECT_EQ(music(), (std::vector<std::string>{"music stop", "background resume"}));
    playback.playpause();
    playback.playpause();
    // B lists a track but has no volume: only the background music is resumed.
    EXPECT_EQ(music(), (std::vector<std::string>{"music pause", "background resume"}));
}

TEST_F(PlaybackTest, StartConvertsTheContentOnlyOutsideThePlayState) {
    AddProgram("A", 1);
    auto& playback = Make();
    playback.playstart_memu();
    auto lines = journal_.Take();
    ASSERT_GE(lines.size(), 3u);
    // The menu start runs playinit before converting, and converts the files before the first
    // controller opens them.
    EXPECT_EQ(lines[0], "playinit");
    EXPECT_EQ(lines[1], "convert");
    EXPECT_EQ(lines[2], "open A0");
    EXPECT_FALSE(playback.foperation.load());
    EXPECT_EQ(playback.fplaymode, 1);

    playback.playstop();
    // While the system is in the play state the files are taken as converted already, so the
    // second start must not do it again.
    inPlayState_ = true;
    playback.playstart();
    lines = journal_.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "convert"), 0);
}

TEST_F(PlaybackTest, PlayListMenuListsTheAvailablePrograms) {
    AddProgram("A", 1);
    AddProgram("empty", 0);
    AddProgram("B", 1);
    auto& playback = Make();
    // The argument is the program's index in the full list, not its position in the menu.
    playback.playstart_memu_select(2);
    // The program without areas is skipped, and B keeps its own index 2 although it is the second
    // item; the last value is the check mark.
    EXPECT_EQ(playback.playListMenu, (std::vector<PlayListItem>{{"A", 0, false}, {"B", 2, true}}));
    EXPECT_EQ(playback.curPlayListIndex, 2);
    EXPECT_EQ(playback.currentMode, kStartLoopOne);
    EXPECT_EQ(playback.fplaymode_style, 1);
    EXPECT_TRUE(playback.bselectplayinit);
    EXPECT_EQ(playback.D3D_Prochange_THREAD(), nullptr);
    const auto lines = journal_.Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "playinit");
    EXPECT_EQ(lines[1], "convert");
}

TEST_F(PlaybackTest, ClickingAnotherItemPostsOneChangeAndTheCheckedItemOnlyResumes) {
    AddProgram("A", 1);
    AddProgram("B", 1);
    auto& playback = Make();
    playback.playstart_memu_select(0);
    journal_.Take();

    // The item is already checked and playing, so the click just notifies the main window and
    // queues no change.
    playback.playlistmenuclick(0);  // the checked item while playing
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"main 2061 1"}));
    {
        std::lock_guard lock(mutex_);
        EXPECT_TRUE(posted_.empty());
    }

    playback.playlistmenuclick(1);
    // The check mark moves at the click, before the queued change has been handled.
    EXPECT_TRUE(playback.playListMenu[1].checked);
    EXPECT_FALSE(playback.playListMenu[0].checked);
    DeliverChange();
    EXPECT_EQ(playback.curPlayListIndex, 1);
    EXPECT_EQ(playback.currentMode, kStartLoopOne);
    EXPECT_FALSE(playback.Timer_Play.enabled);
    EXPECT_EQ(playback.D3D_Prochange_THREAD(), nullptr);
    journal_.Take();

    playback.playselectpause();
    EXPECT_TRUE(playback.bpauseplay);
    // The same click on the checked item now ends the pause. The controller goes on with play and
    // is not opened again.
    playback.playlistmenuclick(1);  // the checked item while paused
    EXPECT_FALSE(playback.bpauseplay);
    EXPECT_EQ(journal_.Take(),
              (std::vector<std::string>{"pause B0", "play B0", "background resume", "main 2061 1"}));
}

TEST_F(PlaybackTest, StartingAgainStopsTheRunningControllersBeforeFreeingThem) {
    AddProgram("A", 2);
    auto& playback = Make();
    playback.playstart();
    journal_.Take();
    // The old controllers must be stopped with the flag up before they are freed, just as in a
    // normal stop. Conversion comes first, while they still exist.
    playback.playstart();  // no stop in between
    EXPECT_EQ(journal_.Take(),
              (std::vector<std::string>{"convert", "stop A1 flag up", "free A1", "stop A0 flag up", "free A0",
                                        "open A0", "play A0", "open A1", "play A1", "background resume"}));
    EXPECT_EQ(playback.ControllerCount(), 2u);
    // The flag raised for the old controllers has to be lowered again for the new ones.
    EXPECT_FALSE(flags_.IsSet(kScreen));
}

TEST_F(PlaybackTest, ResumeOfAChosenProgramLeavesThePlayTimerOff) {
    auto& a = AddProgram("A", 1);
    a.FPlayMode = kav::model::kPlayFixedTime;
    AddProgram("B", 1);
    auto& playback = Make();
    // A program chosen from the list plays in kStartLoopOne. The resume has to look at the mode as
    // well as at the program's fixed play time, or it would start the timer here.
    playback.playstart_memu_select(0);
    playback.playselectpause();
    playback.playselectpause();
    EXPECT_FALSE(playback.bpauseplay);
    EXPECT_FALSE(playback.Timer_Play.enabled);  // a chosen program loops; no timer ends it
}

TEST_F(PlaybackTest, StartWhilePausedResumes) {
    AddProgram("A", 1);
    auto& playback = Make();
    playback.playstart();
    playback.playpause();
    journal_.Take();
    playback.playstart();
    EXPECT_FALSE(playback.bpauseplay);
    // Starting ends the pause and nothing more: no conversion, no stop and no newly opened
    // controller.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"play A0", "background resume"}));
}

// The only program has no areas, so the menu stays empty and the start leaves the index, the
// controllers and the play mode as they were.
TEST_F(PlaybackTest, PlayListWithoutProgramsDoesNothing) {
    AddProgram("empty", 0);
    auto& playback = Make();
    playback.playstart_memu_select(0);
    EXPECT_TRUE(playback.playListMenu.empty());
    EXPECT_EQ(playback.curPlayListIndex, -1);
    EXPECT_EQ(playback.ControllerCount(), 0u);
    EXPECT_EQ(playback.fplaymode, 0);
}

// The programs and settings of one start, with the mode expected from them and whether a change
// thread should run.
struct ModeCase {
    const char* name;
    int programs;
    bool spot;
    bool rewind;
    bool period;
    int32_t mode;
    bool changeThread;
};

class PlaybackStartTest : public PlaybackTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlaybackStartTest, StartModeDecidesTheThreadsAndCounts) {
    const ModeCase& c = GetParam();
    for (int i = 0; i < c.programs; ++i) {
        auto& p = AddProgram(std::string(1, static_cast<char>('A' + i)), 1);
        if (c.period) {
            p.Fweek_Period = true;
            // 0xFE sets bits 1 to 7 and leaves out bit 0, which plays on no day, so the program is
            // eligible on each day of the week.
            p.Fweek_Periodint = 0xFE;
        }
    }
    // Added after the normal programs, so its start shows that the urgent kind counts and not the
    // position in the list.
    if (c.spot) AddProgram("S", 1, kav::model::kUrgentProgram);
    auto& playback = Make(c.rewind);
    playback.playstart();
    EXPECT_EQ(playback.currentMode, c.mode);
    EXPECT_EQ(playback.D3D_Prochange_THREAD() != nullptr, c.changeThread);
    // The null program opens no controllers, so the checks of the first controller below cannot
    // apply.
    if (c.mode == kStartNullProgram) {
        EXPECT_EQ(Log(), (std::vector<std::string>{"1Start play null program"}));
        EXPECT_EQ(playback.ControllerCount(), 0u);
        return;
    }
    ASSERT_GE(playback.ControllerCount(), 1u);
    // Only scheduled play passes on the number of available programs, 2 in the case with two
    // programs; the other modes give 1.
    EXPECT_EQ(playback.ControllerAt(0)->Identity().ProCount,
              c.mode == kStartScheduled ? static_cast<int32_t>(playback.favailplaylist.size()) : 1);
    if (c.spot) {
        EXPECT_EQ(playback.ControllerAt(0)->Identity().fcaption, "S0");
    }
}

// One program with rewind loops in mode 1, but with a period in use that rule is passed over and
// the single eligible program gives mode 4. With two programs the rewind setting has no effect,
// which leaves mode 0. An urgent program gives 2 before the others are looked at, and an empty
// list gives 3. The change thread exists in modes 0 and 4.
INSTANTIATE_TEST_SUITE_P(Modes, PlaybackStartTest,
                         ::testing::Values(ModeCase{"one_program_rewinds", 1, false, true, false, 1, false},
                                           ModeCase{"one_program_with_period", 1, false, true, true, 4, true},
                                           ModeCase{"two_programs", 2, false, true, false, 0, true},
                                           ModeCase{"urgent", 2, true, false, false, 2, false},
                                           ModeCase{"nothing_to_play", 0, false, false, false, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::render::playback
