/*
 * Runs each job on a fresh QThread; both Run and the destructor wait for the previous one, since a
 * QThread must not be destroyed while running.
 */
#include "player/mainwindow/play/aside_runner.h"

#include <QMetaObject>

#include <utility>

namespace kav::mainwindow {

AsideRunner::~AsideRunner() {
    if (job_) job_->wait();
}

void AsideRunner::Run(std::function<void()> work, std::function<void()> done) {
    if (job_) job_->wait();
    job_.reset(QThread::create([this, work = std::move(work), done = std::move(done)] {
        work();
        QMetaObject::invokeMethod(&followUps_, done, Qt::QueuedConnection);
    }));
    job_->start();
}

}  // namespace kav::mainwindow
