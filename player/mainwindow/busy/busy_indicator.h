#pragma once
// The busy indicator: while the user thread runs a long operation, the program's other windows are
// disabled and a small spinner, animated by its own thread, appears centred over the window that
// started the operation once the operation lasts longer than [Settings] CircleTimers.
//
// Threads: the animation thread (TWaitForm) composes the frames, puts each straight into the form's
// window on the X server (over a display connection of its own) and also posts it to the form with a
// queued call, and posts message 2034. The spinner therefore turns while the GUI thread is blocked by
// the long work it stands for; the GUI thread paints the latest frame again when it returns. Without
// an X server (the offscreen platform of the tests) only the queued frames are painted.
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/busy/wait_form.h"
#include "player/mainwindow/busy/wait_thread.h"

namespace kav::mainwindow {

struct BusyIndicatorConfig {
    // The spinner frames (LoadCircleProgressFrames); with none the spinner shows nothing visible.
    std::vector<QByteArray> frames;
    // CircleTimers is read at each show.
    std::shared_ptr<const kav::foundation::KavrinovaSettings> settings;
    kav::win::Clock* clock = &kav::win::SystemClock();
};

class BusyIndicator {
  public:
    // Creates the wait form, hidden.
    explicit BusyIndicator(BusyIndicatorConfig config);
    // Ends a running show (thread stopped, windows enabled again).
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    // Disables every visible, enabled top-level window but the wait form and remembers them; stores the
    // arguments in the form, shows it over `parent` and starts the animation thread when none runs.
    void ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode, int32_t opcode2);
    // Stops the thread (no frame arrives after it returns), re-enables the remembered windows once and
    // hides the form. A hide without a show changes nothing.
    void HideBusyWait();

    TFrmwait& form() { return *form_; }
    // True between a show and its hide.
    bool IsRunning() const { return thread_ != nullptr; }

  private:
    BusyIndicatorConfig config_;
    std::shared_ptr<const std::vector<QByteArray>> frames_;
    std::unique_ptr<TFrmwait> form_;
    std::vector<QPointer<QWidget>> disabled_;
    std::unique_ptr<TWaitForm> thread_;
};

// The program's one indicator, made by the main window's creation and freed at its end.
void createwaitform(BusyIndicatorConfig config);
void freewaitform();
// The program-wide indicator; null before createwaitform and after freewaitform.
BusyIndicator* WaitForm();
// Show and hide the program-wide indicator; nothing happens while there is none.
void ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode, int32_t opcode2);
void HideBusyWait();

}  // namespace kav::mainwindow
