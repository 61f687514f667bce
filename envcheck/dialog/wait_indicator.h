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
#include <cstdint>
#include <memory>
#include <vector>

#include "common/busyframes/busy_animation.h"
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
using TWaitForm = kav::common::BusyAnimation;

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
