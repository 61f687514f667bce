#pragma once
// The environment test's wait indicator: a 36 x 36 spinner centred over the dialog, shown modally.
// Showing it posts message 2034 (operation codes 1 and 2) to the message window, whose handler does
// the work inside the modal run and ends it with HideBusyWait.
//
// Threads: the animation thread (TWaitForm) only composes frames and queues them to the form; every
// other step runs on the user thread.
#include <QByteArray>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "common/busyframes/busy_frame_window.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"

namespace kav::envcheck {

// Message 2034 to the dialog: the wait indicator is shown; wParam = operation code 1, lParam = 2.
inline constexpr uint32_t kMsgStartTest = 2034;
inline constexpr std::chrono::milliseconds kWaitTick{15};

// The spinner window (borderless, translucent, 36 x 36, caption "Wait...").
class TFrmwait final : public kav::common::BusyFrameWindow {
  public:
    explicit TFrmwait(const std::string& caption);
};

// The animation thread: every 15 ms tick on the clock it counts; every fifth tick it draws the next
// frame, the circle visible from the first; when ended it draws one last, empty frame.
class TWaitForm {
  public:
    TWaitForm(TFrmwait& form, std::shared_ptr<const std::vector<QByteArray>> frames, kav::win::Clock& clock);
    ~TWaitForm();  // ends the thread and waits for it
    TWaitForm(const TWaitForm&) = delete;
    TWaitForm& operator=(const TWaitForm&) = delete;

    void Terminate();
    bool f_showbk() const { return f_showbk_.load(); }
    bool f_over() const { return f_over_.load(); }

  private:
    void Execute(std::stop_token stop);
    void DrawFrame(int index);

    // Set at construction.
    TFrmwait* form_;  // not owned; outlives the thread
    std::shared_ptr<const std::vector<QByteArray>> frames_;
    kav::win::Clock& clock_;
    // Animation thread.
    int f_index = 0;
    // Written by the animation thread, read anywhere.
    std::atomic<bool> f_showbk_{false};
    std::atomic<bool> f_over_{false};
    std::jthread thread_;
};

class EnvWaitIndicator {
  public:
    // Creates the wait form, hidden (createwaitform); `caption` is the translated "Wait...".
    EnvWaitIndicator(std::vector<QByteArray> frames, const std::string& caption,
                     kav::win::Clock& clock = kav::win::SystemClock());
    ~EnvWaitIndicator();  // freewaitform
    EnvWaitIndicator(const EnvWaitIndicator&) = delete;
    EnvWaitIndicator& operator=(const EnvWaitIndicator&) = delete;

    // Centres the form over `parent`, starts the animation thread when none runs, posts 2034 to
    // `messageWindow` (when set) and runs the form modally until HideBusyWait.
    void ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode, int32_t opcode2);
    // Ends the animation thread, then closes the form, which ends the modal run.
    void HideBusyWait();

    TFrmwait& form() { return *form_; }
    const TWaitForm* thread() const { return thread_.get(); }

  private:
    // User thread.
    std::shared_ptr<const std::vector<QByteArray>> frames_;
    kav::win::Clock& clock_;
    std::unique_ptr<TFrmwait> form_;
    std::unique_ptr<TWaitForm> thread_;
    QPointer<QEventLoop> modalRun_;
};

}  // namespace kav::envcheck
