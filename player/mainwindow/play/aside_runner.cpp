#include "player/mainwindow/play/aside_runner.h"

#include <QMetaObject>

#include <utility>

namespace kav::mainwindow {

AsideRunner::~AsideRunner() {
    if (job_.joinable()) job_.join();
}

void AsideRunner::Run(std::function<void()> work, std::function<void()> done) {
    if (job_.joinable()) job_.join();
    job_ = std::jthread([this, work = std::move(work), done = std::move(done)] {
        work();
        QMetaObject::invokeMethod(&followUps_, done, Qt::QueuedConnection);
    });
}

}  // namespace kav::mainwindow
