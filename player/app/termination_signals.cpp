/*
 * Turns SIGTERM and SIGINT into calls of a handler; one signal set serves both the blocking mask
 * and the signalfd, so the signals blocked are exactly those read.
 */
#include "player/app/termination_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace kav::app {
namespace {

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

void BlockTerminationSignals() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t set = TerminationSet();
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) return;  // the signals keep their default action
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
}

TerminationSignals::~TerminationSignals() {
    // The notifier goes before its descriptor is closed, so that the event loop does not watch a
    // closed or reused number.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void TerminationSignals::Read() {
    signalfd_siginfo info{};
    // The descriptor is non-blocking: the loop drains what is pending and ends when a read fails.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (onSignal_) onSignal_(static_cast<int>(info.ssi_signo));
    }
}

}  // namespace kav::app
