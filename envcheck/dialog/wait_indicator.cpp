/*
 * Shows the spinner form and blocks in a nested event loop while the work runs as a posted message
 * inside that loop. The work itself must end the wait through HideBusyWait, which stops the
 * animation thread, hides the form and quits the loop.
 */
#include "envcheck/dialog/wait_indicator.h"

#include "common/busyframes/circle_frames.h"

namespace kav::envcheck {

TFrmwait::TFrmwait(const std::string& caption) {
    setObjectName(QStringLiteral("Frmwait"));
    setWindowTitle(QString::fromStdString(caption));
}

EnvWaitIndicator::EnvWaitIndicator(std::vector<QByteArray> frames, const std::string& caption,
                                   kav::win::Clock& clock)
    : frames_(std::make_shared<const std::vector<QByteArray>>(std::move(frames))),
      clock_(clock),
      form_(std::make_unique<TFrmwait>(caption)) {
    form_->hide();
}

EnvWaitIndicator::~EnvWaitIndicator() {
    HideBusyWait();
}

void EnvWaitIndicator::ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode,
                                    int32_t opcode2) {
    QRect rect;
    if (parent) rect = parent->window()->frameGeometry();
    form_->move(kav::common::BusyFormPosition(rect));
    // A thread still running from an earlier show is kept; HideBusyWait resets the pointer, so the
    // next show starts a fresh one.
    if (!thread_)
        thread_ = std::make_unique<TWaitForm>(*form_, frames_, clock_,
                                              kav::common::BusyAnimationTiming{kWaitTick, 0});
    form_->setWindowModality(Qt::ApplicationModal);
    form_->show();
    if (messageWindow != 0) {
        // Posted and not sent: the handler must run inside the loop below, or its HideBusyWait
        // would find no loop to quit and the wait would never end.
        kav::win::PostMessage(messageWindow, kMsgStartTest, static_cast<kav::win::WParam>(opcode),
                              static_cast<kav::win::LParam>(opcode2));
    }
    QEventLoop run;
    modalRun_ = &run;
    run.exec();
    modalRun_ = nullptr;
}

void EnvWaitIndicator::HideBusyWait() {
    // The thread draws into the form, so it is ended before the form is hidden or destroyed.
    if (thread_) {
        thread_->Terminate();
        thread_.reset();
    }
    form_->hide();
    // Null when no modal run is active, as in the call from the destructor after a finished run.
    if (modalRun_) modalRun_->quit();
}

}  // namespace kav::envcheck
