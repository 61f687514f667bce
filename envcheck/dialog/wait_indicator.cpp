#include "envcheck/dialog/wait_indicator.h"

#include "common/busyframes/circle_frames.h"

namespace kav::envcheck {

TFrmwait::TFrmwait(const std::string& caption) {
    setObjectName(QStringLiteral("Frmwait"));
    setWindowTitle(QString::fromStdString(caption));
}

TWaitForm::TWaitForm(TFrmwait& form, std::shared_ptr<const std::vector<QByteArray>> frames,
                     kav::win::Clock& clock)
    : form_(&form), frames_(std::move(frames)), clock_(clock) {
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

TWaitForm::~TWaitForm() {
    Terminate();
}

void TWaitForm::Terminate() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void TWaitForm::Execute(std::stop_token stop) {
    std::this_thread::yield();
    int ticks = 0;
    while (!stop.stop_requested()) {
        if (++ticks % 5 == 0) {
            f_showbk_ = true;
            const int count = frames_ ? static_cast<int>(frames_->size()) : 0;
            if (f_index > count - 1) f_index = 0;
            DrawFrame(f_index);
            ++f_index;
        }
        clock_.SleepFor(kWaitTick, stop);
    }
    f_showbk_ = false;
    DrawFrame(f_index);
    f_over_ = true;
}

void TWaitForm::DrawFrame(int index) {
    const QByteArray* frame = nullptr;
    if (f_showbk_ && frames_ && index >= 0 && index < static_cast<int>(frames_->size()))
        frame = &(*frames_)[static_cast<std::size_t>(index)];
    form_->PostFrame(kav::common::ComposeBusyFrame(frame));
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
    if (!thread_) thread_ = std::make_unique<TWaitForm>(*form_, frames_, clock_);
    form_->setWindowModality(Qt::ApplicationModal);
    form_->show();
    if (messageWindow != 0) {
        kav::win::PostMessage(messageWindow, kMsgStartTest, static_cast<kav::win::WParam>(opcode),
                              static_cast<kav::win::LParam>(opcode2));
    }
    QEventLoop run;
    modalRun_ = &run;
    run.exec();
    modalRun_ = nullptr;
}

void EnvWaitIndicator::HideBusyWait() {
    if (thread_) {
        thread_->Terminate();
        thread_.reset();
    }
    form_->hide();
    if (modalRun_) modalRun_->quit();
}

}  // namespace kav::envcheck
