#include "platform/win/messages.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <unordered_map>

namespace kav::win {

struct MessageWindow::Impl {
    WindowHandle handle = 0;
    // Guards `receiver` against deletion while another thread queues an event on it.
    std::mutex receiverMutex;
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    std::mutex handlersMutex;
    std::unordered_map<uint32_t, MessageHandler> handlers;
    std::map<uint32_t, std::unique_ptr<QTimer>> timers;

    LResult Dispatch(uint32_t message, WParam wParam, LParam lParam) {
        MessageHandler handler;
        {
            std::lock_guard lock(handlersMutex);
            auto it = handlers.find(message);
            if (it == handlers.end()) return 0;
            handler = it->second;
        }
        return handler(wParam, lParam);
    }
};

namespace {

// The handle table: the one process-wide map from handles to live windows.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<WindowHandle, std::weak_ptr<MessageWindow::Impl>> windows;
    std::atomic<WindowHandle> next{0x10000};
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

std::shared_ptr<MessageWindow::Impl> Lookup(WindowHandle handle) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.windows.find(handle);
    return it == table.windows.end() ? nullptr : it->second.lock();
}

}  // namespace

MessageWindow::MessageWindow() : impl_(std::make_shared<Impl>()) {
    auto& table = Table();
    impl_->handle = table.next.fetch_add(4);
    std::lock_guard lock(table.mutex);
    table.windows[impl_->handle] = impl_;
}

MessageWindow::~MessageWindow() {
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        table.windows.erase(impl_->handle);
    }
    impl_->timers.clear();
    // Deleting the receiver drops its queued messages, which releases any sender blocked on them.
    std::lock_guard lock(impl_->receiverMutex);
    impl_->receiver.reset();
}

WindowHandle MessageWindow::handle() const {
    return impl_->handle;
}

void MessageWindow::Bind(uint32_t message, MessageHandler handler) {
    std::lock_guard lock(impl_->handlersMutex);
    impl_->handlers[message] = std::move(handler);
}

void MessageWindow::Unbind(uint32_t message) {
    std::lock_guard lock(impl_->handlersMutex);
    impl_->handlers.erase(message);
}

void MessageWindow::SetTimer(uint32_t id, std::chrono::milliseconds interval) {
    auto& timer = impl_->timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        std::weak_ptr<Impl> weak = impl_;
        QObject::connect(timer.get(), &QTimer::timeout, impl_->receiver.get(), [weak, id] {
            if (auto impl = weak.lock()) impl->Dispatch(WM_TIMER, id, 0);
        });
    }
    timer->start(static_cast<int>(interval.count()));
}

void MessageWindow::KillTimer(uint32_t id) {
    impl_->timers.erase(id);
}

QObject* MessageWindow::qobject() const {
    return impl_->receiver.get();
}

namespace {

// Completion of one sent message. The queued call holds the only other reference; if the call is
// dropped unrun (its window went away) the guard's destruction still wakes the sender.
struct SendState {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    LResult result = 0;

    void Finish(LResult value) {
        std::lock_guard lock(mutex);
        if (done) return;
        result = value;
        done = true;
        cv.notify_all();
    }
};

struct SendGuard {
    explicit SendGuard(std::shared_ptr<SendState> s) : state(std::move(s)) {}
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;
    ~SendGuard() { state->Finish(0); }
    std::shared_ptr<SendState> state;
};

template <typename Call>
bool QueueOn(MessageWindow::Impl& impl, Call&& call) {
    std::lock_guard lock(impl.receiverMutex);
    if (!impl.receiver) return false;
    return QMetaObject::invokeMethod(impl.receiver.get(), std::forward<Call>(call), Qt::QueuedConnection);
}

}  // namespace

bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    auto impl = Lookup(window);
    if (!impl) return false;
    std::weak_ptr<MessageWindow::Impl> weak = impl;
    return QueueOn(*impl, [weak, message, wParam, lParam] {
        if (auto target = weak.lock()) target->Dispatch(message, wParam, lParam);
    });
}

namespace {

// Runs `work` on the window's owner thread and waits for its result; 0 when the window is gone
// before the work ran.
LResult SendWork(WindowHandle window, const std::function<LResult(MessageWindow::Impl&)>& work) {
    auto impl = Lookup(window);
    if (!impl) return 0;
    bool sameThread = false;
    {
        std::lock_guard lock(impl->receiverMutex);
        if (!impl->receiver) return 0;
        sameThread = impl->receiver->thread() == QThread::currentThread();
    }
    // Sent from the owner's own thread: a direct call, as on Windows.
    if (sameThread) return work(*impl);

    auto state = std::make_shared<SendState>();
    auto guard = std::make_shared<SendGuard>(state);
    std::weak_ptr<MessageWindow::Impl> weak = impl;
    // `work` is borrowed: the sender stays blocked until the queued call has run or been dropped.
    bool queued = QueueOn(*impl, [weak, guard, &work] {
        if (auto target = weak.lock()) guard->state->Finish(work(*target));
    });
    guard.reset();
    impl.reset();  // the blocked sender does not keep the window alive
    if (!queued) return 0;
    std::unique_lock lock(state->mutex);
    state->cv.wait(lock, [&] { return state->done; });
    return state->result;
}

}  // namespace

LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    return SendWork(window,
                    [&](MessageWindow::Impl& target) { return target.Dispatch(message, wParam, lParam); });
}

bool SendCall(WindowHandle window, const std::function<void()>& call) {
    return SendWork(window, [&call](MessageWindow::Impl&) -> LResult {
               call();
               return 1;
           }) != 0;
}

bool IsWindow(WindowHandle window) {
    return Lookup(window) != nullptr;
}

}  // namespace kav::win
