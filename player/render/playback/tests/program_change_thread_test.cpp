/*
 * Runs the program-change thread on a manual clock against a fake renderer whose atomics stand for
 * the play state. The thread polls that state and, once as many areas are over as there are
 * controllers, leaves the areas and posts one change message. The tests let it poll for a span of
 * clock time and then check what was posted, logged and set. Tests and thread run at the same
 * time, so the recorded lists are guarded by a mutex.
 */
#include "player/render/playback/program_change_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "player/render/messages/render_messages.h"

namespace kav::render::playback {
namespace {

using namespace std::chrono_literals;

struct Posted {
    kav::win::WindowHandle window;
    uint32_t message;
    kav::win::WParam wParam;
    kav::win::LParam lParam;
};

// The renderer's side as the thread sees it.
struct FakeRenderer {
    std::atomic<bool> started{true};
    std::atomic<int32_t> controllers{2};
    std::atomic<int32_t> over{0};
    std::atomic<bool> operation{false};
    std::mutex mutex;
    std::vector<Posted> posted;
    std::vector<bool> statics;
    std::vector<std::string> log;

    ProgramChangeHooks Hooks() {
        // The hooks capture this, so the tests declare the renderer before the thread, which makes
        // the thread go first.
        return ProgramChangeHooks{
            .startedPlay = [this] { return started.load(); },
            .controllerCount = [this] { return controllers.load(); },
            .countplayover = [this] { return over.load(); },
            .leaveAreas =
                [this] {
                    // Leaving the areas also ends the started state, so the test can see from the
                    // flags that the hook ran.
                    operation = true;
                    started = false;
                },
            .setplaystatic =
                [this](bool value) {
                    std::lock_guard lock(mutex);
                    statics.push_back(value);
                },
            .log =
                [this](const std::string& line) {
                    std::lock_guard lock(mutex);
                    log.push_back(line);
                },
            .post =
                [this](kav::win::WindowHandle w, uint32_t m, kav::win::WParam wp, kav::win::LParam lp) {
                    std::lock_guard lock(mutex);
                    posted.push_back({w, m, wp, lp});
                },
        };
    }
    size_t PostCount() {
        std::lock_guard lock(mutex);
        return posted.size();
    }
};

// Lets the thread poll until the test clock has run `span` or `done` holds.
template <typename Done>
void RunFor(kav::win::ManualClock& clock, std::chrono::milliseconds span, Done done) {
    // The span is measured in slept clock time and not in real time. The thread's own waits move
    // the clock, so once it has ended the loop ends only through done; where the thread may stop
    // by itself, done has to test Finished().
    const auto start = clock.slept();
    while (clock.slept() - start < span && !done())
        std::this_thread::yield();
}

// The state the thread finds and whether a change message is expected from it.
struct WatchCase {
    const char* name;
    bool started;
    int32_t controllers;
    int32_t over;
    bool stopFlag;
    bool posts;
};

class ProgramChangeWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(ProgramChangeWatchTest, PostsTheChangeOnlyWhenEveryAreaHasFinished) {
    const WatchCase& c = GetParam();
    kav::win::ManualClock clock;
    kav::controllers::PlayStopFlags flags(3);
    // Flag 2 belongs to the screen number given to the thread below.
    flags.Set(2, c.stopFlag);
    FakeRenderer renderer;
    renderer.started = c.started;
    renderer.controllers = c.controllers;
    renderer.over = c.over;
    D3DRender_ProgramChange thread(2, 77, 4, renderer.Hooks(), flags, clock);
    thread.Start();
    // 1500 ms is room for about 100 polls of 15 ms; a case that posts leaves the loop early.
    RunFor(clock, 1500ms, [&] { return renderer.PostCount() > 0 || thread.Finished(); });
    // Keep polling a while: a finished program is reported once.
    RunFor(clock, 300ms, [&] { return thread.Finished(); });
    // The thread must have ended before the results are read, so that no late post can change
    // them.
    thread.TerminateAndWait();

    std::lock_guard lock(renderer.mutex);
    if (!c.posts) {
        EXPECT_TRUE(renderer.posted.empty());
        EXPECT_FALSE(thread.fneedchange.load());
        EXPECT_EQ(renderer.started.load(), c.started);
        return;
    }
    ASSERT_EQ(renderer.posted.size(), 1u);
    EXPECT_EQ(renderer.posted[0].window, 77u);
    EXPECT_EQ(renderer.posted[0].message, kMsgProgramChange);
    // The third constructor argument comes back as the message's wParam.
    EXPECT_EQ(renderer.posted[0].wParam, 4u);
    EXPECT_EQ(renderer.posted[0].lParam, 0);
    EXPECT_TRUE(thread.fneedchange.load());
    EXPECT_TRUE(renderer.operation.load());
    EXPECT_FALSE(renderer.started.load());
    EXPECT_EQ(renderer.statics, (std::vector<bool>{true}));
    EXPECT_EQ(renderer.log, (std::vector<std::string>{"2_send change programe"}));
}

// With no controllers, 0 of 0 areas counts as finished and the change is posted. A raised stop
// flag wins even when both areas are over.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramChangeWatchTest,
                         ::testing::Values(WatchCase{"all_over", true, 2, 2, false, true},
                                           WatchCase{"one_still_playing", true, 2, 1, false, false},
                                           WatchCase{"no_controllers", true, 0, 0, false, true},
                                           WatchCase{"not_started", false, 2, 2, false, false},
                                           WatchCase{"stop_flag_raised", true, 2, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramChangeThreadTest, EndsByItselfWhenTheStopFlagRises) {
    kav::win::ManualClock clock;
    kav::controllers::PlayStopFlags flags(1);
    FakeRenderer renderer;
    D3DRender_ProgramChange thread(0, 1, 0, renderer.Hooks(), flags, clock);
    thread.Start();
    // None of the two areas is over, so the thread keeps polling and does not end by itself.
    RunFor(clock, 100ms, [] { return false; });
    EXPECT_FALSE(thread.Finished());
    flags.Set(0, true);
    while (!thread.Finished())
        std::this_thread::yield();
    EXPECT_EQ(renderer.PostCount(), 0u);
}

TEST(ProgramChangeThreadTest, AsksAgainAfterTheAnswerClearedTheRequest) {
    kav::win::ManualClock clock;
    kav::controllers::PlayStopFlags flags(1);
    FakeRenderer renderer;
    renderer.over = 2;
    D3DRender_ProgramChange thread(0, 1, 0, renderer.Hooks(), flags, clock);
    thread.Start();
    RunFor(clock, 1000ms, [&] { return renderer.PostCount() == 1; });
    ASSERT_EQ(renderer.PostCount(), 1u);
    // The same program plays on: the answer clears play-over and the request.
    renderer.over = 0;
    // The play-over count is cleared before these two are reset. In another order the thread could
    // see a started play with all areas over and post again at once.
    renderer.started = true;
    thread.fneedchange = false;
    // About 20 polls with nothing over must not add a message.
    RunFor(clock, 300ms, [] { return false; });
    EXPECT_EQ(renderer.PostCount(), 1u);
    renderer.over = 2;
    RunFor(clock, 1000ms, [&] { return renderer.PostCount() == 2; });
    EXPECT_EQ(renderer.PostCount(), 2u);
    // The thread polls on the clock every 15 ms.
    EXPECT_GE(clock.slept(), 300ms);
}

}  // namespace
}  // namespace kav::render::playback
