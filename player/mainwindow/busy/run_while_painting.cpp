#include "player/mainwindow/busy/run_while_painting.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

namespace kav::mainwindow {

void RunWhilePainting(const std::function<void()>& call) {
    QEventLoop loop;
    std::exception_ptr failure;
    {
        std::jthread worker([&] {
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued: when the call ends before the loop runs, the loop ends as soon as it starts.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }  // joined here
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kav::mainwindow
