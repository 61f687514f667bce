/*
 * Keeps the console's fields, queues them as one request with the worker, and buffers traffic
 * lines under a mutex until the UI collects them.
 */
#include "config/windows/debugconsole/debug_console_presenter.h"

#include "config/link/debugsend/debug_sender.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TDebugConsolePresenter::TDebugConsolePresenter(link::TLinkGuard& guard, link::TCommunication& link,
                                               link::TCommunicateThread& worker)
    : guard_(guard), link_(link), worker_(worker) {
    // Runs on the logging thread, so it only appends under the lock and leaves display to
    // TakeLogLines.
    guard_.SetRawConsoleLog([this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        logLines_.push_back(line);
    });
}

TDebugConsolePresenter::~TDebugConsolePresenter() {
    // The callback captures this, so it must be gone before the object is.
    guard_.SetRawConsoleLog({});
}

std::vector<std::string> TDebugConsolePresenter::CommandNames() {
    std::vector<std::string> names;
    for (const auto& command : link::kDebugCommands)
        names.emplace_back(command.name);
    return names;
}

std::optional<std::string> TDebugConsolePresenter::SelectCommand(int index) {
    // An empty combo box reports -1; the selected command then stays.
    if (index < 0 || index >= static_cast<int>(link::kDebugCommands.size())) return std::nullopt;
    fields_.command = link::kDebugCommands[static_cast<std::size_t>(index)].code;
    return link::DebugDataLabel(fields_.command);
}

bool TDebugConsolePresenter::Send(win::WindowHandle wnd) {
    if (guard_.IsLinkBusy(link_, wnd) == link::AcquireResult::Busy) return false;
    link_.SendType = cfg::SendType_Debug;
    worker_.SendCommand(link_, win::_("发送调试命令"), wnd, link::TDebugRequest{fields_});
    return true;
}

std::vector<std::string> TDebugConsolePresenter::TakeLogLines() {
    std::lock_guard lock(logMutex_);
    // Reads and empties the buffer under one lock, so no line is lost or returned twice.
    return std::exchange(logLines_, {});
}

}  // namespace kav::cfgwin
