#pragma once
// The busy indicator's animation thread. Every 25 ms tick on the injected clock it counts; every fifth
// tick it composes the next 36 x 36 frame (nearly transparent black, plus the spinner once visible)
// and hands it to the form with TFrmwait::PostFrame. The spinner becomes visible at the first fifth
// tick after CircleTimers / 25 ticks; at that moment message 2034 (opcode, opcode2) is posted once to
// the message window, unless the opcode is -1. On stop it sends one last, empty frame.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "common/busyframes/busy_animation.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/mainwindow/busy/wait_form.h"

namespace kav::mainwindow {

inline constexpr std::chrono::milliseconds kBusyTick{25};

using kav::common::ComposeBusyFrame;

struct WaitThreadSettings {
    QRect f_showrect;                            // the parent's screen rectangle at show time
    kav::win::WindowHandle f_messagehandle = 0;  // receiver of message 2034
    int32_t opcode = -1;
    int32_t opcode2 = 0;
    int32_t circleTimers = 500;  // [Settings] CircleTimers, milliseconds
};

class TWaitForm {
  public:
    // Starts the thread at once.
    TWaitForm(TFrmwait& form, WaitThreadSettings settings,
              std::shared_ptr<const std::vector<QByteArray>> frames, kav::win::Clock& clock);

    // Asks the thread to end and waits until it has drawn its last frame (also done when it goes).
    void Terminate() { animation_.Terminate(); }

    bool f_showbk() const { return animation_.f_showbk(); }
    bool f_over() const { return animation_.f_over(); }

  private:
    kav::common::BusyAnimation animation_;
};

}  // namespace kav::mainwindow
