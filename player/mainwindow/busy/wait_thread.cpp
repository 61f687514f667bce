/*
 * Wires form, frames and clock into a BusyAnimation, with a callback that posts the busy message.
 */
#include "player/mainwindow/busy/wait_thread.h"

#include "player/mainwindow/busy/busy_messages.h"

namespace kav::mainwindow {

// A circleTimers of 500 gives 500 / 25 = 20 ticks; the division truncates, so 510 gives 20 too.
// The callback keeps its own copy of the settings because the parameter ends with the constructor.
TWaitForm::TWaitForm(TFrmwait& form, WaitThreadSettings settings,
                     std::shared_ptr<const std::vector<QByteArray>> frames, kav::win::Clock& clock)
    : animation_(form, std::move(frames), clock, {kBusyTick, settings.circleTimers / 25}, [settings] {
          if (settings.opcode == -1) return;
          // Fails quietly when the window is gone.
          kav::win::PostMessage(settings.f_messagehandle, kav::foundation::kMsgBusyVisible,
                                static_cast<kav::win::WParam>(settings.opcode),
                                static_cast<kav::win::LParam>(settings.opcode2));
      }) {}

}  // namespace kav::mainwindow
