#pragma once
// One job at a time off the GUI thread: the work runs on a thread of its own and its follow-up is
// queued back to the thread that made the runner, where it runs from the event loop. The main window
// makes the page packs of a full start this way, so that it keeps painting while they are written.
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace kav::mainwindow {

class AsideRunner {
  public:
    AsideRunner() = default;
    // Waits for a running job; its follow-up, queued or not, no longer runs.
    ~AsideRunner();
    AsideRunner(const AsideRunner&) = delete;
    AsideRunner& operator=(const AsideRunner&) = delete;

    // Runs `work` on the job thread and then `done` on the runner's thread. A job still running is
    // waited for first.
    void Run(std::function<void()> work, std::function<void()> done);

  private:
    // Lives on the runner's thread and receives the follow-ups; going with the runner, it drops the
    // ones still queued.
    QObject followUps_;
    // A Qt thread, so that the work may use the toolkit's objects that start timers (text layout);
    // waited for before followUps_ goes.
    std::unique_ptr<QThread> job_;
};

}  // namespace kav::mainwindow
