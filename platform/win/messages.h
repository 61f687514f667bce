#pragma once
// Window handles and message queues on the Qt event loop. A MessageWindow belongs to the thread that
// creates it (which must run a Qt event loop: the main thread or a QThread). Any thread may post a
// message to its handle (queued, handled in order on the owner's thread) or send one (the sender
// blocks until the owner's thread has handled it; a send from the owner's own thread is a direct call).
// Message numbers keep their Windows meaning; each subsystem lists its numbers in one header.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace kav::win {

using WindowHandle = std::uintptr_t;  // 0 is no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using MessageHandler = std::function<LResult(WParam, LParam)>;

inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_USER = 0x0400;

class MessageWindow {
  public:
    MessageWindow();
    // Unregisters the handle; messages still queued for it are dropped, blocked senders get 0.
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle handle() const;

    // Binds the handler of one message number (replacing an earlier one). Unbound messages return 0.
    void Bind(uint32_t message, MessageHandler handler);
    void Unbind(uint32_t message);

    // Windows-style timers on the owner's thread: every `interval` the window receives WM_TIMER with
    // wParam = id. Setting an existing id restarts it with the new interval.
    void SetTimer(uint32_t id, std::chrono::milliseconds interval);
    void KillTimer(uint32_t id);

    // The Qt object that lives on the owner's thread.
    QObject* qobject() const;

    struct Impl;  // shared with the message functions

  private:
    std::shared_ptr<Impl> impl_;
};

// Queues a message for the window; false when the handle names no live window.
bool PostMessage(WindowHandle window, uint32_t message, WParam wParam = 0, LParam lParam = 0);

// Delivers a message and waits for its handler's result; 0 when the handle names no live window.
LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam = 0, LParam lParam = 0);

// Runs `call` on the window's owner thread and waits until it has run (a direct call from the owner's
// own thread); false, without running it, when the handle names no live window or the window goes first.
bool SendCall(WindowHandle window, const std::function<void()>& call);

bool IsWindow(WindowHandle window);

}  // namespace kav::win
