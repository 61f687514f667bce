#pragma once
// The gigabit output as the main window drives it: starting, pausing, resuming and stopping the frame
// sender, the round reset after each transmitted cycle (2056), the hand-over of the adapter to the
// configuration library (2057, 2058), and the desktop capture that replaces the rendered frames while
// the play windows are hidden for another application. The renderers hand it their frames from their
// play-window threads for as long as it lives; Close() ends that for good.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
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
    // Stops the desktop capture and the sender; from then on the output is inactive and starts no more,
    // and no call touches its deps: what they point at may go while the renderers still run.
    void Close();

    // What the renderers ask, from any thread.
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
    // The capture thread's frame, for the sender of the moment.
    void PutCapturedFrame(const BgraFrame& frame);

    GigabitOutputDeps deps_;
    kav::foundation::HostState& host_;
    // sender_ and closed_ are written on the main thread under an exclusive lock and read there without
    // one; the renderers' and the capture thread's calls read them under a shared lock, so a sender
    // is never freed while a frame is being handed to it.
    mutable std::shared_mutex feedMutex_;
    std::unique_ptr<GigabitSender> sender_;
    bool closed_ = false;
    // Main thread only.
    std::unique_ptr<DesktopCaptureThread> capture_;
    // Written on the main thread, read by the renderers' threads.
    std::atomic<bool> rendererFeed_{false};
};

}  // namespace kav::output
