#pragma once
// The test window's library state and its window thread. The host thread calls the operations behind
// the exports; the window thread owns the window and renders one picture after another. A pattern
// change is wrapped in two blocking messages, pause (2044) and resume (2043), which the window thread
// handles only between pictures, so the change never meets a picture in progress.
#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/win/clock.h"
#include "testpattern/core/raw_output.h"
#include "testpattern/core/test_patterns.h"
#include "testpattern/core/window_surface.h"

namespace kav::probix {

// Window messages of the test window.
inline constexpr std::uint32_t kMessageResume = 2043;
inline constexpr std::uint32_t kMessagePause = 2044;

// Milliseconds per picture of the colour mode per unit of speed, and the wait added at use.
inline constexpr int kColorSpeedUnitMs = 74;
inline constexpr int kColorDelayExtraMs = 16;
// Wait per picture before the first pattern and of the gradient mode.
inline constexpr int kStillPictureWaitMs = 30;

struct TestWindowServices {
    SurfaceFactory openSurface = OpenX11Surface;
    // Tells the user that the window could not be made; must not wait for the host thread.
    std::function<void(const std::string& text)> reportFailure;
    // The label words in the shown language.
    std::function<std::string(const std::string& word)> translate;
    win::Clock* clock = &win::SystemClock();
};

class TestWindowLibrary {
  public:
    explicit TestWindowLibrary(TestWindowServices services = {});
    // Closes a window that is still open.
    ~TestWindowLibrary();
    TestWindowLibrary(const TestWindowLibrary&) = delete;
    TestWindowLibrary& operator=(const TestWindowLibrary&) = delete;

    std::int32_t CreateTestWindow(int x, int y, int width, int height, bool rawOutput,
                                  std::string adapterName);
    void FreeTestWindow();
    std::int32_t ShowLineMode(const ProbixLineRecord& record);
    std::int32_t ShowColorSpeed(std::int32_t speed);
    std::int32_t ShowColorMode(std::int32_t mode, std::uint8_t value, std::uint8_t red, std::uint8_t green,
                               std::uint8_t blue);
    void ShowGradientMode(std::int32_t type, std::uint32_t kind);

    bool running() const { return running_; }
    bool paused() const { return paused_; }
    // Milliseconds the colour mode waits per picture.
    int colorWaitMs() const { return colorDelayMs_ + kColorDelayExtraMs; }
    // Pictures rendered since the library was made (for tests and diagnostics).
    std::uint64_t picturesRendered() const { return picturesRendered_; }

  private:
    enum class Message : std::uint32_t { Resume = kMessageResume, Pause = kMessagePause, Quit = 0x0012 };
    struct Pending {
        Message message;
        bool blocking;
        std::uint64_t serial;
    };

    // Message queue of the window thread.
    std::intptr_t SendToWindow(Message message);
    void PostToWindow(Message message);
    bool TakeMessage(Pending& out);
    void CompleteMessage(const Pending& pending);
    void CloseQueue();

    void WindowThread(std::stop_token stop);
    void HandleMessage(Message message);
    void HandleSurfaceEvents(WindowSurface& surface);
    void RenderTestFrame(WindowSurface& surface, std::stop_token stop);
    bool Wait(int milliseconds, std::stop_token stop);

    const TestWindowServices services_;

    // Window arguments: written by the host thread before the window thread starts.
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool rawOutput_ = false;
    std::string adapterName_;

    // Pattern state: written by the host thread only while rendering is paused or no window runs,
    // read by the window thread while it renders.
    DrawMode drawMode_ = DrawMode::None;
    std::uint32_t background_ = 0xFF000000;
    LineGridState lines_;
    ColorModeState colors_;
    QImage gradientTile_;  // the tile of the last gradient chosen
    QImage gradient_;      // the tile over the window's size

    // Flags shared by both threads.
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> escaped_{false};
    std::atomic<int> colorDelayMs_{0};
    std::atomic<std::uint64_t> picturesRendered_{0};

    // The message queue; guarded by queueMutex_.
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::deque<Pending> queue_;
    bool queueOpen_ = false;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t lastCompleted_ = 0;  // serials complete in order
    std::stop_source quitRequested_;

    // Owned by the window thread while it runs.
    RawOutput raw_;
    QImage picture_;

    // Owned by the host thread.
    std::jthread thread_;
};

}  // namespace kav::probix
