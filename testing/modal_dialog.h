#pragma once
// Answers the modal dialog the caller's next call opens: tests of forms whose commands open a modal
// editor, picker or question type into it, choose in it and close it from inside its own event loop.
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

#include "testing/wait_until.h"

namespace kav::testing {

// Runs `answer` on the modal dialog of type `Dialog` as soon as it is open (it is to open during the
// caller's next modal call); gives up after the wait limit. The caller notes in `answer` that it ran
// and checks that after its modal call.
template <typename Dialog>
void WhenOpen(std::function<void(Dialog&)> answer) {
    auto* poll = new QTimer;
    auto deadline = std::make_shared<Deadline>();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer = std::move(answer)] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(*dialog);
        } else if (deadline->expired()) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

}  // namespace kav::testing
