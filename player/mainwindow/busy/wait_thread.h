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
    // Stops the thread and waits for it.
    ~TWaitForm();
    TWaitForm(const TWaitForm&) = delete;
    TWaitForm& operator=(const TWaitForm&) = delete;

    // Asks the thread to end and waits until it has drawn its last frame.
    void Terminate();

    bool f_showbk() const { return f_showbk_.load(); }
    bool f_over() const { return f_over_.load(); }

  private:
    void Execute(std::stop_token stop);
    void NextBusyFrame();
    void DrawBusyFrame(int index);

    TFrmwait* fwaitform;  // not owned; the form's owner joins this thread before the form goes
    WaitThreadSettings settings_;
    std::shared_ptr<const std::vector<QByteArray>> frames_;
    kav::win::Clock& clock_;
    int f_index = 0;
    std::atomic<bool> f_showbk_{false};
    std::atomic<bool> f_over_{false};
    std::jthread thread_;
};

}  // namespace kav::mainwindow
