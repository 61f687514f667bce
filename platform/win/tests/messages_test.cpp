/*
 * Checks message passing between threads through MessageWindow: a post is queued and handled
 * later, while a send holds the sender until the handler's result is back. Handlers run on the
 * thread that owns the window. That is either the test's own thread, which has to pump events for
 * messages from elsewhere to arrive, or an OwnerThread with its own event loop. Windows made on an
 * OwnerThread are also destroyed there, through Run or Queue.
 */
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "testing/pump_until.h"

namespace kav::win {
namespace {

using kav::testing::PumpUntil;

using namespace std::chrono_literals;

// A second thread with a Qt event loop, to own windows in tests.
class OwnerThread {
  public:
    // The move makes functors invoked on context_ run in thread_. Qt lets an object be pushed to
    // another thread only from the one it lives in, so this is done here by the creating thread.
    OwnerThread() {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    // The wait must end before the members go, because Qt aborts when a QThread is destroyed while
    // still running.
    ~OwnerThread() {
        thread_.quit();
        thread_.wait();
    }
    // Returns after f has run, so f may use the caller's locals by reference. Calling it from
    // thread_ itself would deadlock.
    template <typename F>
    void Run(F f) {
        QMetaObject::invokeMethod(&context_, f, Qt::BlockingQueuedConnection);
    }
    // Returns at once, so everything f captures by reference must live until the owner thread gets
    // to it.
    template <typename F>
    void Queue(F f) {
        QMetaObject::invokeMethod(&context_, f, Qt::QueuedConnection);
    }
    QThread* thread() { return &thread_; }

  private:
    QThread thread_;
    QObject context_;
};

TEST(Messages, PostKeepsOrderAcrossThreads) {
    MessageWindow window;
    std::mutex m;
    std::vector<std::pair<int, int>> received;  // (sender, sequence)
    window.Bind(WM_USER + 1, [&](WParam w, LParam l) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        std::lock_guard lock(m);
        received.emplace_back(static_cast<int>(w), static_cast<int>(l));
        return LResult{0};
    });
    constexpr int kSenders = 4, kEach = 200;
    {
        // Leaving this scope joins the senders while nobody pumps, so posting must not wait for
        // the owner. All 800 messages are queued before the first is handled.
        std::vector<std::jthread> senders;
        for (int s = 0; s < kSenders; ++s) {
            senders.emplace_back([&, s] {
                for (int i = 0; i < kEach; ++i)
                    ASSERT_TRUE(PostMessage(window.handle(), WM_USER + 1, s, i));
            });
        }
    }
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard lock(m);
        return received.size() == kSenders * kEach;
    }));
    // Holds the sequence number due next from each sender. Only the order within one sender is
    // checked; different senders may interleave freely.
    std::vector<int> next(kSenders, 0);
    for (auto [sender, seq] : received) {
        EXPECT_EQ(seq, next[sender]) << "messages of one sender arrived out of order";
        next[sender] = seq + 1;
    }
}

TEST(Messages, SendBlocksUntilTheOwnerHandledIt) {
    MessageWindow window;
    std::atomic<bool> handled{false};
    window.Bind(2056, [&](WParam w, LParam l) {
        // The delay gives a send that returned too early time to be caught with handled still
        // false.
        std::this_thread::sleep_for(30ms);
        handled = true;
        return static_cast<LResult>(w + static_cast<WParam>(l));
    });
    // -1 stands for "not back yet"; it differs from the expected 40 + 2 = 42.
    std::atomic<LResult> result{-1};
    std::atomic<bool> handledWhenReturned{false};
    std::jthread sender([&] {
        result = SendMessage(window.handle(), 2056, 40, 2);
        handledWhenReturned = handled.load();
    });
    // This thread owns the window, so it must pump before joining; joining first would leave both
    // threads waiting for each other.
    ASSERT_TRUE(PumpUntil([&] { return result.load() != -1; }));
    // The sender stores result before handledWhenReturned, so the second value can be read only
    // after the join.
    sender.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_TRUE(handledWhenReturned.load());
}

TEST(Messages, SendFromOwnerThreadIsDirect) {
    MessageWindow window;
    window.Bind(4030, [](WParam w, LParam) { return static_cast<LResult>(w * 2); });
    // Nothing pumps here, so the handler has to run inside the call itself.
    EXPECT_EQ(SendMessage(window.handle(), 4030, 21), 42);
    EXPECT_EQ(SendMessage(window.handle(), 4031), 0) << "unbound messages return 0";
}

TEST(Messages, HandlerRunsOnTheOwnersThread) {
    OwnerThread owner;
    std::unique_ptr<MessageWindow> window;
    owner.Run([&] {
        window = std::make_unique<MessageWindow>();
        window->Bind(1124, [](WParam, LParam) {
            return static_cast<LResult>(reinterpret_cast<std::uintptr_t>(QThread::currentThread()));
        });
    });
    auto handlerThread = reinterpret_cast<QThread*>(SendMessage(window->handle(), 1124));
    EXPECT_EQ(handlerThread, owner.thread());
    // Without this reset the unique_ptr would destroy the window on the test's thread.
    owner.Run([&] { window.reset(); });
}

TEST(Messages, SentCallRunsOnTheOwnersThreadBeforeTheSenderGoesOn) {
    OwnerThread owner;
    std::unique_ptr<MessageWindow> window;
    owner.Run([&] { window = std::make_unique<MessageWindow>(); });
    QThread* ranOn = nullptr;
    EXPECT_TRUE(SendCall(window->handle(), [&] { ranOn = QThread::currentThread(); }));
    EXPECT_EQ(ranOn, owner.thread());
    const WindowHandle gone = window->handle();
    owner.Run([&] { window.reset(); });
    bool ran = false;
    EXPECT_FALSE(SendCall(gone, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(Messages, DeadWindowsRefuseAndDropQueuedMessages) {
    WindowHandle handle;
    std::atomic<int> calls{0};
    {
        MessageWindow window;
        handle = window.handle();
        window.Bind(WM_USER, [&](WParam, LParam) { return LResult{++calls}; });
        // Nothing pumps before the scope ends, so this message is still pending when the window
        // dies. The processEvents call below must not deliver it.
        EXPECT_TRUE(PostMessage(handle, WM_USER));
        EXPECT_TRUE(IsWindow(handle));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_USER));
    EXPECT_EQ(SendMessage(handle, WM_USER), 0);
}

TEST(Messages, BlockedSenderIsReleasedWhenTheWindowGoes) {
    OwnerThread owner;
    std::unique_ptr<MessageWindow> window;
    owner.Run([&] { window = std::make_unique<MessageWindow>(); });
    WindowHandle handle = window->handle();
    // Keep the owner busy, queue a send behind it, then destroy the window before the send is handled.
    Event ownerBusy(true), release(true);
    owner.Queue([&] {
        ownerBusy.Set();
        release.Wait(10s);
        window.reset();
    });
    // Once this wait succeeds the owner is held inside the queued functor and cannot handle the
    // coming send.
    ASSERT_TRUE(ownerBusy.Wait(10s));
    std::atomic<bool> returned{false};
    std::jthread sender([&] {
        EXPECT_EQ(SendMessage(handle, WM_USER), 0);
        returned = true;
    });
    // Gives the sender time to block inside SendMessage before the owner is let go to destroy the
    // window.
    std::this_thread::sleep_for(20ms);
    release.Set();
    sender.join();
    EXPECT_TRUE(returned.load());
}

TEST(Messages, TimerDeliversWmTimerWithItsId) {
    MessageWindow window;
    std::vector<WParam> ids;
    window.Bind(WM_TIMER, [&](WParam id, LParam) {
        ids.push_back(id);
        if (ids.size() == 3) window.KillTimer(7);
        return LResult{0};
    });
    window.SetTimer(7, 5ms);
    ASSERT_TRUE(PumpUntil([&] { return ids.size() >= 3; }));
    QCoreApplication::processEvents();
    // Six timer intervals pass here, so a timer that survived KillTimer would add a fourth id.
    std::this_thread::sleep_for(30ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(ids, (std::vector<WParam>{7, 7, 7}));
}

}  // namespace
}  // namespace kav::win
