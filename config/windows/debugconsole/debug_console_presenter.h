#pragma once
// What the raw-command console does, apart from its widgets: the command list and data label, the
// keys the data field takes, sending the composed command through the worker, the traffic lines the
// transports log while the console is open, and the colour of its status text.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "config/link/debugsend/debug_text.h"
#include "config/link/guard/link_guard.h"
#include "config/link/worker/communicate_thread.h"
#include "config/windows/statuscolour/status_colour.h"

namespace kav::cfgwin {

class TDebugConsolePresenter {
  public:
    // Installs the traffic log of the serial and raw-Ethernet transports for the console's lifetime.
    TDebugConsolePresenter(link::TLinkGuard& guard, link::TCommunication& link,
                           link::TCommunicateThread& worker);
    ~TDebugConsolePresenter();
    TDebugConsolePresenter(const TDebugConsolePresenter&) = delete;
    TDebugConsolePresenter& operator=(const TDebugConsolePresenter&) = delete;

    static std::vector<std::string> CommandNames();
    // Selects command `index` of the list; the data label for it, when it has one.
    std::optional<std::string> SelectCommand(int index);
    uint8_t Command() const { return fields_.command; }

    // The console's other fields, as the widgets change them.
    void SetControllerClass(int index) { fields_.controllerClass = static_cast<uint8_t>(index); }
    void SetPort(int index) { fields_.port = static_cast<uint8_t>(index); }
    void SetAddressing(int index) { fields_.addressing = static_cast<link::TDebugAddressing>(index); }
    void SetDestination(int value) { fields_.destination = static_cast<uint16_t>(value); }
    void SetData(std::string text) { fields_.data = std::move(text); }
    const link::TDebugConsoleFields& Fields() const { return fields_; }

    static bool AcceptsKey(char32_t key) { return link::IsDebugDataKey(key); }

    // Queues the command with the worker, reporting to `wnd`; false (nothing queued) while the link
    // is busy.
    bool Send(win::WindowHandle wnd);

    // The traffic lines logged since the last call (the transports log from the worker's thread).
    std::vector<std::string> TakeLogLines();

    bool LinkBusy() const { return link_.bBusy; }

  private:
    // Set at construction; the guard and worker are used from the UI thread.
    link::TLinkGuard& guard_;
    link::TCommunication& link_;
    link::TCommunicateThread& worker_;
    link::TDebugConsoleFields fields_;  // the UI thread's
    std::mutex logMutex_;               // guards logLines_ (written by the worker's thread)
    std::vector<std::string> logLines_;
};

}  // namespace kav::cfgwin
