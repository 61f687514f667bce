#pragma once
// The gigabit output as the main window drives it: starting, pausing, resuming and stopping the frame
// sender, the round reset after each transmitted cycle (2056), the hand-over of the adapter to the
// configuration library (2057, 2058), and the desktop capture that replaces the rendered frames while
// the play windows are hidden for another application.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/foundation/binding/host_state.h"
#include "player/output/gigabit/desktop_capture_thread.h"
#include "player/output/gigabit/gigabit_feed.h"
#include "player/output/gigabit/gigabit_sender.h"
#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output {

struct GigabitOutputDeps {
    kav::foundation::HostState* host = nullptr;
    GigabitTransport* transport = nullptr;
    kav::win::WindowHandle mainWindow = 0;  // receives 2056
    kav::win::Clock* clock = nullptr;
    // The play windows' sizes and the first screen's desktop rectangle, read at each start.
    std::function<std::vector<GigabitScreenSize>()> screenSizes;
    std::function<DesktopRect()> firstScreenRect;
    // [Settings] GigabitMaxPacket and GigabitMinPacket.
    std::function<std::pair<int32_t, int32_t>()> packetSizes;
    // The test-pattern flag: the desktop capture pauses while a test pattern shows.
    std::function<bool()> testRunning;
    // Makes the desktop grabber of the capture thread; null: the X server's screen.
    DesktopCaptureThread::GrabberFactory grabberFactory;
    // One information line of the program's log; may be empty. The sender tells it when frames start
    // to be dropped and when they go again.
    std::function<void(const std::string&)> log;
};

class GigabitOutput final : public GigabitFeed {
  public:
    explicit GigabitOutput(GigabitOutputDeps deps);
    ~GigabitOutput() override;
    GigabitOutput(const GigabitOutput&) = delete;
    GigabitOutput& operator=(const GigabitOutput&) = delete;

    // Start or resume the rendered-frame output (Software and Screen Options).
    void startgibitsend();
    // The deferred start-up's start, with the start frame.
    void StartAtProgramStart();
    void stopgibitsend();
    // 2056: the sender transmitted a round; the next frames may be taken.
    void WMGigabitRoundSent();
    // 2057 and 2058: the configuration library takes and gives back the adapter.
    void WMGigabitPause();
    void WMGigabitResume();
    // The connection report: the sender's run flag follows the link.
    void SetRun(bool run);
    // Single screen only: desktop capture while the play windows are hidden, rendered frames otherwise.
    void gibitcapdestop_hide(bool playWindowsHidden, int32_t screenCount);
    // Hand the output to another application (test patterns, presentations) and back.
    void PauseForOtherOutput(bool startCapture);
    void ResumeAfterOtherOutput(bool stopCapture);

    // What the renderers ask.
    bool RendererFeed() const { return rendererFeed_; }
    bool Active() const override;
    void PutScreenFrame(int32_t screen, const BgraFrame& frame) override;
    void RepeatScreenFrame(int32_t screen) override;
    bool NeedsComposedFrame(int32_t screen) const override;

    GigabitSender* Sender() { return sender_.get(); }
    bool Capturing() const { return capture_ != nullptr; }

  private:
    bool Usable() const;
    // Opens the adapter, plans, starts the thread and sets the renderer feed; false when the adapter
    // cannot be opened or the plan is impossible.
    bool StartCommon();
    void StartCapture();
    void StopCapture();

    GigabitOutputDeps deps_;
    kav::foundation::HostState& host_;
    // Main thread only.
    std::unique_ptr<GigabitSender> sender_;
    std::unique_ptr<DesktopCaptureThread> capture_;
    // Written on the main thread, read by the renderers' threads.
    std::atomic<bool> rendererFeed_{false};
};

}  // namespace kav::output
