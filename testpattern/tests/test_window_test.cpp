// The test window's thread, its pause protocol, Escape and its pictures, on a window surface that
// records what it is shown and a clock that does not wait.
#include "testpattern/core/test_window.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

namespace kav::probix {
namespace {

using namespace std::chrono_literals;

// What the window thread did with its surface, shared with the test.
struct SurfaceLog {
    // Guards the fields below that the window thread and the test both touch; `closed`
    // synchronises by itself.
    std::mutex mutex;
    std::condition_variable presented;
    std::vector<std::chrono::steady_clock::time_point> presentedAt;
    std::vector<QImage> pictures;  // consecutive equal pictures kept once
    std::vector<SurfaceEvent> pendingEvents;
    // Can be fulfilled only once, so a log serves a single surface; a second window needs a fresh
    // log.
    std::promise<void> closed;
    bool shown = false;
};

class RecordingSurface final : public WindowSurface {
  public:
    RecordingSurface(std::shared_ptr<SurfaceLog> log, win::Clock& clock)
        : log_(std::move(log)), clock_(clock) {}
    // Destroying the surface is what counts as the window being closed, and it wakes whoever waits
    // on `closed_`.
    ~RecordingSurface() override { log_->closed.set_value(); }
    void Show() override {
        std::lock_guard lock(log_->mutex);
        log_->shown = true;
    }
    void Present(const QImage& picture) override {
        std::lock_guard lock(log_->mutex);
        // Notifying before the push is fine: the lock is held until the end, so a woken waiter
        // already sees the new entry.
        log_->presented.notify_all();
        // Stamps come from the manual clock, so gaps between pictures are exact and do not depend
        // on machine load.
        log_->presentedAt.push_back(clock_.Steady());
        // Each different picture once, in order.
        if (log_->pictures.size() < 64 && (log_->pictures.empty() || log_->pictures.back() != picture))
            log_->pictures.push_back(picture.copy());
    }
    std::vector<SurfaceEvent> PollEvents() override {
        std::lock_guard lock(log_->mutex);
        // Hands over the queued events and leaves the queue empty, so each event is delivered
        // once.
        return std::exchange(log_->pendingEvents, {});
    }

  private:
    std::shared_ptr<SurfaceLog> log_;
    win::Clock& clock_;
};

class TestWindowTest : public ::testing::Test {
  protected:
    TestWindowServices Services() {
        TestWindowServices services;
        services.clock = &clock_;
        // Runs when a window opens and reads `log_` and `failSurface_` at that moment, without a
        // lock; set both before CreateTestWindow.
        services.openSurface = [this](const SurfaceRequest& request,
                                      std::string& error) -> std::unique_ptr<WindowSurface> {
            requests_.push_back(request);
            if (failSurface_) {
                error = "CreateDevice() - FAILED";
                return nullptr;
            }
            return std::make_unique<RecordingSurface>(log_, clock_);
        };
        services.reportFailure = [this](const std::string& text) { failures_.push_back(text); };
        services.translate = [](const std::string& word) { return word; };
        return services;
    }

    // A fresh record for the next window; made before the window thread starts.
    void NewWindowLog() {
        log_ = std::make_shared<SurfaceLog>();
        // A promise gives out its future only once, so log and future are always replaced
        // together.
        closed_ = log_->closed.get_future().share();
    }

    // Waits (bounded) until the surface has shown `count` pictures.
    bool WaitForPictures(std::size_t count) {
        // Counts every Present since the log was made, repeats included, so later phases must add
        // to an earlier count. The limit is real time, unlike the stamps.
        std::unique_lock lock(log_->mutex);
        return log_->presented.wait_for(lock, kav::testing::kWaitLimit,
                                        [&] { return log_->presentedAt.size() >= count; });
    }

    std::vector<std::chrono::steady_clock::time_point> PresentedAt() {
        std::lock_guard lock(log_->mutex);
        return log_->presentedAt;
    }

    win::ManualClock clock_;
    bool failSurface_ = false;
    std::vector<SurfaceRequest> requests_;
    std::vector<std::string> failures_;
    std::shared_ptr<SurfaceLog> log_ = std::make_shared<SurfaceLog>();
    // Must stay declared after `log_`, from which it is initialised.
    std::shared_future<void> closed_ = log_->closed.get_future().share();
};

TEST_F(TestWindowTest, BlackBackgroundEvery30MsUntilTheFirstPattern) {
    TestWindowLibrary library(Services());
    ASSERT_EQ(library.CreateTestWindow(10, 20, 64, 48, false, ""), 1);
    ASSERT_TRUE(WaitForPictures(3));
    // Ends the window before `requests_` is read, as that vector has no lock.
    library.FreeTestWindow();
    EXPECT_FALSE(library.running());
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].x, 10);
    EXPECT_EQ(requests_[0].height, 48);
    // Takes the log's mutex itself, so it has to come before the lock below; the mutex is not
    // recursive.
    const auto at = PresentedAt();
    // The idle millisecond and the 30 ms wait between two pictures.
    EXPECT_EQ(at[2] - at[1], 31ms);
    std::lock_guard lock(log_->mutex);
    EXPECT_TRUE(log_->shown);
    // The far corner of the 64x48 picture, opaque black.
    EXPECT_EQ(log_->pictures[0].pixel(63, 47), 0xFF000000u);
}

TEST_F(TestWindowTest, ColourSpeedThreeWaits238MsPerPicture) {
    TestWindowLibrary library(Services());
    EXPECT_EQ(library.ShowColorSpeed(3), 222);
    EXPECT_EQ(library.colorWaitMs(), 238);
    library.CreateTestWindow(0, 0, 32, 32, false, "");
    EXPECT_EQ(library.ShowColorMode(1, 200, 0, 1, 0), 0);
    EXPECT_FALSE(library.paused());
    // With 2 pictures so far, the test waits for 5 and compares stamps 3 and 4, both taken after
    // the colour was set.
    const std::size_t before = PresentedAt().size();
    ASSERT_TRUE(WaitForPictures(before + 3));
    library.FreeTestWindow();
    const auto at = PresentedAt();
    EXPECT_EQ(at[before + 2] - at[before + 1], 239ms);
    std::lock_guard lock(log_->mutex);
    EXPECT_EQ(log_->pictures.back().pixel(5, 5), qRgb(0, 200, 0));
}

TEST_F(TestWindowTest, PatternChangedBeforeTheWindowIsUsedByTheNextWindow) {
    TestWindowLibrary library(Services());
    library.ShowGradientMode(1, 0);  // no window: nothing waits
    library.CreateTestWindow(0, 0, 4, 4, false, "");
    ASSERT_TRUE(WaitForPictures(2));
    library.FreeTestWindow();
    std::lock_guard lock(log_->mutex);
    // A new window starts from the black background, before any pattern of its own.
    EXPECT_EQ(log_->pictures[0].pixel(1, 0), 0xFF000000u);
}

TEST_F(TestWindowTest, LinePatternShowsTheGridWithTheRecordsBackground) {
    TestWindowLibrary library(Services());
    library.CreateTestWindow(0, 0, 20, 4, false, "");
    ProbixLineRecord record{};
    // Red sits in the low byte: 0x00FFFF is red 255, green 255, blue 0.
    record.color1 = 0x00FFFF;  // yellow
    record.colorCount = 1;
    // A gap of 9 plus a line of 1 repeats every 10 pixels, hence lines at x = 0 and x = 10.
    record.spacing = 9;
    record.lineWidth = 1;
    record.families = PROBIX_LINES_VERTICAL;
    record.backBlue = 255;
    record.frameDelay = 5;
    library.ShowLineMode(record);
    const std::size_t before = PresentedAt().size();
    ASSERT_TRUE(WaitForPictures(before + 2));
    library.FreeTestWindow();
    std::lock_guard lock(log_->mutex);
    // Black pictures (when the thread drew any before the pattern), then the grid on the record's
    // background, moving one pixel per picture.
    std::size_t i = 0;
    // In a grid picture this pixel is blue or yellow, never black, so the loop stops at the first
    // grid picture.
    while (i < log_->pictures.size() && log_->pictures[i].pixel(3, 2) == qRgb(0, 0, 0))
        ++i;
    ASSERT_GE(log_->pictures.size(), i + 2);
    const QImage& first = log_->pictures[i];
    EXPECT_EQ(first.pixel(0, 2), qRgb(255, 255, 0));
    EXPECT_EQ(first.pixel(10, 2), qRgb(255, 255, 0));
    EXPECT_EQ(first.pixel(1, 2), qRgb(0, 0, 255));
    // One step on, the line from x = 0 is at x = 1 and the background shows where it was.
    EXPECT_EQ(log_->pictures[i + 1].pixel(1, 2), qRgb(255, 255, 0));
    EXPECT_EQ(log_->pictures[i + 1].pixel(0, 2), qRgb(0, 0, 255));
}

TEST_F(TestWindowTest, EscapeClosesTheWindowOnceAndTheNextWindowAgain) {
    TestWindowLibrary library(Services());
    for (int window = 0; window < 2; ++window) {
        NewWindowLog();
        library.CreateTestWindow(0, 0, 8, 8, false, "");
        ASSERT_TRUE(WaitForPictures(1));
        {
            // The inner scope frees the mutex before the wait below; otherwise the window thread
            // would block in PollEvents and never close.
            std::lock_guard lock(log_->mutex);
            // Two presses in one batch: the extra one must neither disturb the closing nor carry
            // over to the next window.
            log_->pendingEvents = {SurfaceEvent::EscapePressed, SurfaceEvent::EscapePressed};
        }
        // Waiting before FreeTestWindow shows that Escape alone closed the window.
        ASSERT_EQ(closed_.wait_for(10s), std::future_status::ready) << "window " << window;
        library.FreeTestWindow();
        EXPECT_FALSE(library.running());
    }
    EXPECT_EQ(requests_.size(), 2u);
}

TEST_F(TestWindowTest, FailedWindowIsReportedAndFreeReturnsAtOnce) {
    failSurface_ = true;
    TestWindowLibrary library(Services());
    // The result is 1 even though the surface fails; the failure arrives only through
    // `reportFailure`.
    EXPECT_EQ(library.CreateTestWindow(0, 0, 8, 8, false, ""), 1);
    library.FreeTestWindow();
    EXPECT_FALSE(library.running());
    EXPECT_EQ(failures_, (std::vector<std::string>{"CreateDevice() - FAILED"}));
    // Pattern calls without a window do not wait for one.
    EXPECT_EQ(library.ShowColorMode(0, 0, 1, 1, 1), 0);
    // Freeing again with no window left must return too.
    library.FreeTestWindow();
}

}  // namespace
}  // namespace kav::probix
